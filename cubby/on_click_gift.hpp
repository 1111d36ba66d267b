#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "model/characters.hpp"
#include "model/gifts.hpp"

namespace cubby {

// The cubby's dress-up: draws the selected character in its outfit (plain, riding a vehicle or
// wearing a prop) with the matching states, shadows, voice object and effects, marks the worn item
// in its panel, and stores the outfit when the child taps an owned gift. The home page, the
// episodes and the walk-out read the outfit from the store.
class OnClickGift final : public engine::Behaviour {
public:
  // Outfit pictures per gift number, position = gift number - 1.
  using PictureSet = std::array<engine::SpriteRef, 6>;
  // The images of a panel's six items, in gift-number order.
  using PanelItems = std::array<engine::Handle<engine::Image>, 6>;

  engine::Handle<engine::GameObject> Character;             // its image shows the plain character
  engine::Handle<engine::GameObject> VehicleOrPropChanger;  // image and animator of the outfit
  engine::SpriteRef vechOrPropSprite;                       // the picture tapped last in this run
  PictureSet KivVehicles;
  PictureSet KivProps;
  PictureSet TobuVehicles;
  PictureSet TobuProps;
  PictureSet MipaVehicles;
  PictureSet MpiaProps;
  PictureSet DrumloVehicles;
  PictureSet DrumloProps;
  PanelItems VehicleObjs;
  PanelItems PropObjs;
  std::string characterName;
  std::string vechicleOrPropName;
  // Each panel carries a voice-clip player and an audio source.
  engine::Handle<engine::GameObject> vehiclesPanelObject;
  engine::Handle<engine::GameObject> propPanelObject;
  engine::Handle<engine::GameObject> vehicleTweeko;
  engine::Handle<engine::GameObject> propTweeko;
  engine::Handle<engine::GameObject> bigShadow;
  engine::Handle<engine::GameObject> smallShadow;
  engine::Handle<engine::GameObject> smallShadow_Tobu;
  engine::Handle<engine::GameObject> smallShadowOfVehicles;
  engine::Handle<engine::Animator> shadowsAnimation;
  engine::Handle<engine::GameObject> fireWings;
  engine::Handle<engine::GameObject> bubbles;
  engine::Handle<engine::GameObject> rocketFire;
  std::array<engine::SpriteRef, 4> charSprite;  // plain pictures by character index
  engine::Handle<engine::GameObject> backBtn;
  engine::Handle<engine::GameObject> shadowsAll;
  engine::Handle<engine::GameObject> planeFire;
  std::array<engine::Handle<engine::GameObject>, 3> Astro_Thrust;
  engine::Handle<engine::GameObject> WandEffect;
  std::int32_t number = 0;
  // Sounds on the tapped item's own audio source as the outfit goes on; empty plays nothing.
  engine::AudioClipRef tryOnSound;

  // Redraws the character in the stored outfit (after storing the tapped one, once the child has
  // tapped a gift since the character was chosen).
  void ChangeCharacterSprite();
  // A tap on a panel item; `img` is the tapped item's button.
  void changeVehicle(engine::Button& img);
  void AlphaSetting(engine::Image& vorhImage);
  // The worn mark.
  void PropUpdateInPanel(engine::Image& vorh);

  // One row of the outfit pictures: who, in what kind of outfit, from which set.
  struct OutfitRow;

protected:
  void onCreate() override;
  void onEnable() override;

private:
  void hideOutfitEffects();
  void rememberTappedOutfit();
  void showRidingLook();
  void showWearingLook(std::optional<model::Character> character);
  void placeJetFire(std::optional<model::Character> character);
  void drawOutfitPicture(const OutfitRow& row);
  void playOutfitStates(model::Character character, bool riding, model::GiftNumber gift);
  void drawPlainCharacter(std::optional<model::Character> character);
  void showTobuPropShadow();
  void sayPanelVoice(const engine::Handle<engine::GameObject>& panel, std::string_view what);
};

}  // namespace cubby

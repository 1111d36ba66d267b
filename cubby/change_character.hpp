#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cubby/which_tweeko_needs.hpp"
#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/sprite.hpp"

namespace cubby {

// The episode's character presenter (on the object named "CakeColorChecker"): it makes the
// character beside the items agree with the stored outfit: pose state, standing sprite, effect
// objects and mouths. It refreshes when created, on every activation, and when the gift receiver
// calls `getCharacter` after the cubby closes.
class ChangeCharacter final : public engine::Behaviour {
public:
  // Standing sprites per gift number, position = gift number - 1.
  using PoseSprites = std::array<engine::SpriteRef, 6>;

  std::array<engine::SpriteRef, 4> charSprite;  // without outfit, by character index
  engine::Handle<engine::Animator> characterAnimation;
  engine::Handle<engine::SpriteRenderer> standingCharacter;
  std::int32_t characterValue = 0;
  PoseSprites KivVehicles;
  PoseSprites KivProps;
  PoseSprites TobuVehicles;
  PoseSprites TobuProps;
  PoseSprites MipaVehicles;
  PoseSprites MipaProps;
  PoseSprites DrumloVehicles;
  PoseSprites DrumloProps;
  engine::Handle<WhichTweekoNeeds> vehicleOrPropTweeko;
  std::string whichCategory;  // ends every outfit pose state of this scene
  engine::Handle<engine::GameObject> Wings_Kiv;
  engine::Handle<engine::GameObject> Wings_DL;
  engine::Handle<engine::GameObject> Wings_Mipa;
  engine::Handle<engine::GameObject> Wings_Tobu;
  engine::Handle<engine::GameObject> Wings_Main;
  engine::Handle<engine::GameObject> fireEffect;
  engine::Handle<engine::GameObject> magicStick;
  engine::Handle<engine::GameObject> bubbleEffect;
  engine::Handle<engine::GameObject> tweeko;
  engine::Handle<engine::GameObject> tweeko_New;
  engine::Handle<engine::GameObject> jetFire;
  engine::Handle<engine::GameObject> jetFire2;
  engine::Handle<engine::GameObject> jetFire3;

  // The refresh, recomputed from the progress store each time.
  void getCharacter();
  // For a button or an animation event of the scene.
  void characterFromCubby();
  void FireEnableOrDisable();
  void updateStandingPose(engine::SpriteRef sprite);

protected:
  void onCreate() override;
  void onEnable() override;

private:
  void setStandingSprite(engine::SpriteRef sprite);
  void playPose(std::string_view state);
};

}  // namespace cubby

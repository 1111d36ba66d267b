/*
 * Rebuilds the look of the character in the scene from what the progress store holds, keeping no
 * outfit of its own between calls. The lifecycle hooks and the scene's button call all lead to
 * getCharacter, which sets a plain sprite, lets FireEnableOrDisable reset the effects, and then
 * looks for a pose. When there is one, it plays it and replaces the plain sprite with the
 * outfit's, after which the mouths are chosen. The member-pointer tables replace a branch per
 * character, so their row order has to match model::characterIndex.
 */
#include "cubby/change_character.hpp"

#include <cassert>
#include <optional>
#include <utility>

#include "cubby/scene_parts.hpp"
#include "engine/progress_store.hpp"
#include "model/character_states.hpp"
#include "model/characters.hpp"
#include "model/outfit.hpp"
#include "model/store_keys.hpp"

namespace cubby {
namespace {

using Sprites = ChangeCharacter::PoseSprites ChangeCharacter::*;
using Objects = engine::Handle<engine::GameObject> ChangeCharacter::*;

// Holds pointers to members, not values: they are resolved against `this` at use, so the table can
// be constexpr while the scene fills the fields. A new character needs a row at its own index, or
// it would borrow another's sprites and wings.
struct CharacterLooks {
  Sprites vehicles;
  Sprites props;
  Objects wings;
  const char* wingsName;
};

// By character index.
constexpr std::array<CharacterLooks, 4> kLooks{{
    {&ChangeCharacter::DrumloVehicles, &ChangeCharacter::DrumloProps, &ChangeCharacter::Wings_DL,
     "ChangeCharacter.Wings_DL"},
    {&ChangeCharacter::TobuVehicles, &ChangeCharacter::TobuProps, &ChangeCharacter::Wings_Tobu,
     "ChangeCharacter.Wings_Tobu"},
    {&ChangeCharacter::MipaVehicles, &ChangeCharacter::MipaProps, &ChangeCharacter::Wings_Mipa,
     "ChangeCharacter.Wings_Mipa"},
    {&ChangeCharacter::KivVehicles, &ChangeCharacter::KivProps, &ChangeCharacter::Wings_Kiv,
     "ChangeCharacter.Wings_Kiv"},
}};

// The name travels with the handle so that setShown can be told which field it is working on.
struct Effect {
  Objects object;
  const char* name;
};

// Hidden in this order before the outfit's own effects show.
constexpr std::array<Effect, 11> kAllEffects{{
    {&ChangeCharacter::magicStick, "ChangeCharacter.magicStick"},
    {&ChangeCharacter::fireEffect, "ChangeCharacter.fireEffect"},
    {&ChangeCharacter::jetFire, "ChangeCharacter.jetFire"},
    {&ChangeCharacter::jetFire2, "ChangeCharacter.jetFire2"},
    {&ChangeCharacter::jetFire3, "ChangeCharacter.jetFire3"},
    {&ChangeCharacter::bubbleEffect, "ChangeCharacter.bubbleEffect"},
    {&ChangeCharacter::Wings_Kiv, "ChangeCharacter.Wings_Kiv"},
    {&ChangeCharacter::Wings_DL, "ChangeCharacter.Wings_DL"},
    {&ChangeCharacter::Wings_Mipa, "ChangeCharacter.Wings_Mipa"},
    {&ChangeCharacter::Wings_Tobu, "ChangeCharacter.Wings_Tobu"},
    {&ChangeCharacter::Wings_Main, "ChangeCharacter.Wings_Main"},
}};

// Prop 2's jets: the first for everyone, the other two are Tobu's extra ones.
constexpr std::array<Effect, 3> kJetFires{{
    {&ChangeCharacter::jetFire, "ChangeCharacter.jetFire"},
    {&ChangeCharacter::jetFire2, "ChangeCharacter.jetFire2"},
    {&ChangeCharacter::jetFire3, "ChangeCharacter.jetFire3"},
}};

// Empty when the stored text is no known code. The two callers treat that differently:
// getCharacter falls back to DL, FireEnableOrDisable leaves out the character's own wings.
std::optional<model::Character> selectedCharacter(const engine::ProgressStore& store) {
  return model::characterFromCode(store.getString(model::keys::SelectedCharacter));
}

model::Outfit storedOutfit(const engine::ProgressStore& store) {
  return model::Outfit::fromStored(store.getString(model::keys::VORPNAME),
                                   store.getInt(model::keys::VechicleOrPropNumber));
}

}  // namespace

void ChangeCharacter::onCreate() { getCharacter(); }

void ChangeCharacter::onEnable() { getCharacter(); }

void ChangeCharacter::characterFromCubby() { getCharacter(); }

void ChangeCharacter::getCharacter() {
  // Without a known character the presenter shows DL walking, whatever the outfit.
  const std::optional<model::Character> character = selectedCharacter(store());
  const model::Character shown = character.value_or(model::Character::DL);
  const std::size_t index = model::characterIndex(shown);
  setStandingSprite(charSprite[index]);
  // Runs before the early return below, so an outfit without a pose still has the effects of the
  // previous one cleared. The plain sprite is set beforehand for the same reason.
  FireEnableOrDisable();
  setShown(tweeko, true, "ChangeCharacter.tweeko");
  setShown(tweeko_New, false, "ChangeCharacter.tweeko_New");

  characterValue = static_cast<std::int32_t>(index);
  // The fallback DL is given no outfit, so the stored one cannot pick a pose for him.
  // FireEnableOrDisable reads the store itself and does not depend on this value.
  const model::Outfit outfit = character ? storedOutfit(store()) : model::Outfit::none();

  // A broken outfit (a number outside 1 to 6) plays no pose and keeps the plain standing sprite.
  const std::optional<std::string> pose = model::presenterPoseState(shown, outfit, whichCategory);
  if (!pose) return;
  playPose(*pose);

  const CharacterLooks& looks = kLooks[index];
  // The index is the gift number less one: vehicle 3 takes slot 2 of the character's vehicle
  // sprites. With no outfit both lines are skipped and the sprite from charSprite stays.
  if (const auto number = outfit.vehicle()) updateStandingPose((this->*looks.vehicles)[number->index()]);
  if (const auto number = outfit.prop()) updateStandingPose((this->*looks.props)[number->index()]);
}

// Starts by hiding everything and then switches on what the outfit calls for, so no caller has to
// know which effects were showing before.
void ChangeCharacter::FireEnableOrDisable() {
  const model::Outfit outfit = storedOutfit(store());
  for (const Effect& effect : kAllEffects) setShown(this->*effect.object, false, effect.name);

  using model::EffectScene;
  using model::OutfitEffect;
  if (model::showsEffect(EffectScene::Presenter, outfit, OutfitEffect::Fire)) {
    setShown(fireEffect, true, "ChangeCharacter.fireEffect");
  }
  if (model::showsEffect(EffectScene::Presenter, outfit, OutfitEffect::Bubbles)) {
    setShown(bubbleEffect, true, "ChangeCharacter.bubbleEffect");
  }
  if (model::showsEffect(EffectScene::Presenter, outfit, OutfitEffect::MagicWand)) {
    setShown(magicStick, true, "ChangeCharacter.magicStick");
  }
  const std::optional<model::Character> character = selectedCharacter(store());
  if (model::showsEffect(EffectScene::Presenter, outfit, OutfitEffect::Wings)) {
    setShown(Wings_Main, true, "ChangeCharacter.Wings_Main");
    // Wings_Main belongs to any winged outfit, while the second pair depends on who wears it; with
    // an unknown character Wings_Main appears alone.
    if (character) {
      const CharacterLooks& looks = kLooks[model::characterIndex(*character)];
      setShown(this->*looks.wings, true, looks.wingsName);
    }
  }
  if (model::showsEffect(EffectScene::Presenter, outfit, OutfitEffect::JetFire)) {
    // The count is used as an index bound into kJetFires, hence the assert. A count of 1 shows
    // jetFire alone; 3 shows jetFire, jetFire2 and jetFire3.
    const int jets = model::jetFireCount(character);
    assert(jets >= 1 && static_cast<std::size_t>(jets) <= kJetFires.size() && "prop 2 shows one to three jets");
    for (int jet = 0; jet < jets; ++jet) {
      const Effect& fire = kJetFires[static_cast<std::size_t>(jet)];
      setShown(this->*fire.object, true, fire.name);
    }
  }
}

// Used for outfit sprites, with the sprite in place before whichMouth runs. The plain sprite goes
// straight to setStandingSprite and so does not trigger a choice of mouths.
void ChangeCharacter::updateStandingPose(engine::SpriteRef sprite) {
  setStandingSprite(std::move(sprite));
  if (WhichTweekoNeeds* mouths = vehicleOrPropTweeko.require("ChangeCharacter.vehicleOrPropTweeko")) {
    mouths->whichMouth();
  }
}

void ChangeCharacter::setStandingSprite(engine::SpriteRef sprite) {
  if (engine::SpriteRenderer* renderer = standingCharacter.require("ChangeCharacter.standingCharacter")) {
    renderer->sprite = std::move(sprite);
  }
}

void ChangeCharacter::playPose(std::string_view state) {
  if (engine::Animator* animator = characterAnimation.require("ChangeCharacter.characterAnimation")) {
    animator->play(state);
  }
}

}  // namespace cubby

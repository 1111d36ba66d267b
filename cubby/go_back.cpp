/*
 * Plays the character's exit from the cubby and schedules its closing. Each activation copies the
 * character and outfit from the store into fields, lines up the exit shadows, clears old effects,
 * and takes one of three branches: riding, wearing or plain. Each branch shows its shadow and
 * effects and ends in playWalkOut if the character is known. Whatever the branch, two delayed
 * calls follow, one to handOver here and one to the receiver, so the cubby closes even when no
 * animation could be played.
 */
#include "cubby/go_back.hpp"

#include <cassert>

#include "cubby/cubby_vocabulary.hpp"
#include "cubby/scene_parts.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "model/character_states.hpp"
#include "model/store_keys.hpp"

namespace cubby {
namespace {

// Used both to register the call and to invoke it; the two must agree or the delayed call would
// find nothing to run.
constexpr const char* kHandOverCall = "handOver";

// Couples a shadow pair with the names of its two halves, so that placing and hiding can loop over
// all four pairs.
struct ShadowSlot {
  GoBack::Shadow GoBack::*shadow;
  const char* marker;
  const char* shown;
};

constexpr std::array<ShadowSlot, 4> kShadows{{
    {&GoBack::BigShadow, "GoBack.BigShadow[0]", "GoBack.BigShadow[1]"},
    {&GoBack::smallShadow, "GoBack.smallShadow[0]", "GoBack.smallShadow[1]"},
    {&GoBack::propShadowTobu, "GoBack.propShadowTobu[0]", "GoBack.propShadowTobu[1]"},
    {&GoBack::smallShadowForVehicles, "GoBack.smallShadowForVehicles[0]", "GoBack.smallShadowForVehicles[1]"},
}};

constexpr std::array<const char*, 3> kAstroThrustNames{"GoBack.Astro_Thrust[0]", "GoBack.Astro_Thrust[1]",
                                                       "GoBack.Astro_Thrust[2]"};

bool walkOutShows(const model::Outfit& outfit, model::OutfitEffect effect) {
  return model::showsEffect(model::EffectScene::WalkOut, outfit, effect);
}

}  // namespace

// Registered at construction, ahead of any activation, because startWalkOut refers to the
// operation by name.
GoBack::GoBack() { registerCall(kHandOverCall, [this] { handOver(); }); }

void GoBack::onEnable() { startWalkOut(); }

void GoBack::startWalkOut() {
  store().setString(model::keys::SomeThingHappend, model::values::YES);
  for (const auto& object : gameObjs) setShown(object, false, "GoBack.gameObjs");
  // Enabled here, ahead of the branches, since playWalkOut asks this same animator to play the
  // chosen state.
  if (engine::Animator* animator = GoOutAnimations.require("GoBack.GoOutAnimations")) animator->setEnabled(true);

  // These fields are what rideOut and wearOut build the outfit from, so they must be filled before
  // the branch below. Later changes to the store do not affect an exit already under way.
  characterName = store().getString(model::keys::SelectedCharacter);
  vechicleOrPropName = store().getString(model::keys::VORPNAME);
  number = store().getInt(model::keys::VechicleOrPropNumber);

  // The walking shadows start where the cubby's shadows stand.
  for (const ShadowSlot& slot : kShadows) {
    // Local coordinates are copied, so marker and shadow line up when their parents do. If the
    // marker is missing, the shadow keeps its former place and can still be shown.
    const engine::GameObject* marker = (this->*slot.shadow)[0].require(slot.marker);
    if (marker) placeLocally((this->*slot.shadow)[1], marker->transform().localPosition(), slot.shown);
  }
  // The object can be activated again with another outfit, and the branches mostly switch things
  // on; without this, the last exit's wings or jets would reappear.
  hideWalkOutObjects();

  // An unknown character walks out plain whatever it wears.
  const std::optional<model::Character> character = model::characterFromCode(characterName);
  const model::OutfitKind kind = model::outfitKindFromText(vechicleOrPropName);
  if (character && kind == model::OutfitKind::Vehicle) {
    rideOut(*character);
  } else if (character && kind == model::OutfitKind::Prop) {
    wearOut(*character);
  } else {
    walkOutPlain(character);
  }

  // Timed calls rather than a routine: the hand-over must come even if the walk-out object is
  // switched off meanwhile, once per start. The receiver's closing is its own operation by name,
  // due in the same frame right after the canvas hides.
  invoke(kHandOverCall, kHandOverSeconds);
  // An empty receiver is passed over here without a word; handOver reports it when the delay is
  // over.
  if (engine::Behaviour* receiver = gftRecvrBx.get()) receiver->invoke(kCubbyClosedCall, kHandOverSeconds);
}

void GoBack::hideWalkOutObjects() {
  for (const ShadowSlot& slot : kShadows) setShown((this->*slot.shadow)[1], false, slot.shown);
  setShown(wings, false, "GoBack.wings");
  setShown(planeFire, false, "GoBack.planeFire");
  for (std::size_t jet = 0; jet < Astro_Thrust.size(); ++jet) setShown(Astro_Thrust[jet], false, kAstroThrustNames[jet]);
  setShown(bubbles, false, "GoBack.bubbles");
  setShown(magicWandEffect, false, "GoBack.magicWandEffect");
}

// Starts from the big shadow and exchanges it for the small vehicle shadow if the outfit asks for
// that, which leaves one shadow showing.
void GoBack::rideOut(model::Character character) {
  setShown(BigShadow[1], true, "GoBack.BigShadow[1]");
  const model::Outfit outfit = model::Outfit::fromStored(vechicleOrPropName, number);
  if (walkOutShows(outfit, model::OutfitEffect::SmallVehicleShadow)) {
    setShown(smallShadowForVehicles[1], true, "GoBack.smallShadowForVehicles[1]");
    setShown(BigShadow[1], false, "GoBack.BigShadow[1]");
  }
  if (walkOutShows(outfit, model::OutfitEffect::Bubbles)) setShown(bubbles, true, "GoBack.bubbles");
  if (walkOutShows(outfit, model::OutfitEffect::Fire)) setShown(planeFire, true, "GoBack.planeFire");
  playWalkOut(character, outfit);
}

void GoBack::wearOut(model::Character character) {
  // The prop shadow depends on the wearer and not on the prop, so it is settled before the outfit
  // is even built.
  if (character == model::Character::Tobu) {
    setShown(propShadowTobu[1], true, "GoBack.propShadowTobu[1]");
  } else {
    setShown(smallShadow[1], true, "GoBack.smallShadow[1]");
  }
  const model::Outfit outfit = model::Outfit::fromStored(vechicleOrPropName, number);
  if (walkOutShows(outfit, model::OutfitEffect::JetFire)) {
    // Bounds the index into Astro_Thrust: a count of 1 lights entry 0, a count of 3 lights entries
    // 0 to 2.
    const auto jets = static_cast<std::size_t>(model::jetFireCount(character));
    assert(jets >= 1 && jets <= Astro_Thrust.size() && "prop 2 burns one to three jets");
    for (std::size_t jet = 0; jet < jets; ++jet) setShown(Astro_Thrust[jet], true, kAstroThrustNames[jet]);
  }
  if (walkOutShows(outfit, model::OutfitEffect::Wings)) setShown(wings, true, "GoBack.wings");
  if (walkOutShows(outfit, model::OutfitEffect::MagicWand)) setShown(magicWandEffect, true, "GoBack.magicWandEffect");
  playWalkOut(character, outfit);
}

// Also taken by a known character whose stored kind is neither vehicle nor prop. The small shadow
// comes first so that an unknown character has one too; Tobu then exchanges it for his own.
void GoBack::walkOutPlain(std::optional<model::Character> character) {
  setShown(smallShadow[1], true, "GoBack.smallShadow[1]");
  if (!character) return;
  if (*character == model::Character::Tobu) {
    setShown(smallShadow[1], false, "GoBack.smallShadow[1]");
    setShown(propShadowTobu[1], true, "GoBack.propShadowTobu[1]");
  }
  // Passes an empty outfit instead of the stored number, which may be left over and means nothing
  // without a kind.
  playWalkOut(*character, model::Outfit::none());
}

// A broken outfit (a number outside 1 to 6) has no walk-out state: the character keeps its pose
// and the hand-over still follows.
void GoBack::playWalkOut(model::Character character, const model::Outfit& outfit) {
  const std::optional<std::string_view> state = model::cubbyWalkOutState(character, outfit);
  if (!state) return;
  if (engine::Animator* animator = GoOutAnimations.require("GoBack.GoOutAnimations")) animator->play(*state);
}

// Hides the canvas and no more; the receiver's closing is not called from here, as startWalkOut
// has already scheduled it.
void GoBack::handOver() {
  setShown(dummyCanvas, false, "GoBack.dummyCanvas");
  if (!gftRecvrBx) engine::logEmptyHandle("GoBack.gftRecvrBx");
}

}  // namespace cubby

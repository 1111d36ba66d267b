/*
 * Dresses the home page for the stored character and outfit, and leads from a tapped episode
 * button to that episode's scene. Creation and the cubby's closing share comingbackFromCubby,
 * which resets the effects, characters and wings before applying the stored outfit. A tap must run
 * SelectedChar and then CategorySelect, which locks the page, records the episode, starts the
 * walk-out and schedules the load. CharNo and LNumber carry the choice between these calls.
 */
#include "home/home_page_controller.hpp"

#include <fmt/format.h>

#include <memory>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/world.hpp"
#include "home/scene_names.hpp"
#include "model/character_states.hpp"
#include "model/episodes.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace home {
namespace {

constexpr float kLoadDelaySeconds = 3.0f;
// Names the timed call, not a scene: the constructor registers LoadingScene under this text and
// CategorySelect invokes it by the same text, so both must use this constant.
constexpr std::string_view kLoadingScene = "LoadingScene";
// Where DL's wings sit on the home page, whatever DL wears.
constexpr engine::Vec3 kDLWingsPosition{0.27f, 1.72f, 0.0f};

void setShown(const engine::Handle<engine::GameObject>& object, bool shown, std::string_view what) {
  if (engine::GameObject* target = object.require(what)) target->setActive(shown);
}

// The wings stay active so that they can be found by name; only their animation and picture are
// switched.
void setWingsShown(engine::GameObject& wings, bool shown) {
  if (auto* animator = wings.getBehaviour<engine::Animator>()) animator->setEnabled(shown);
  if (auto* renderer = wings.getBehaviour<engine::SpriteRenderer>()) renderer->setEnabled(shown);
}

// The wings belong to this one outfit; arrival and walk-out switch them on for it alone.
bool isProp5(const model::Outfit& outfit) { return outfit.prop() == model::GiftNumber::of(5); }

}  // namespace

HomePageController::HomePageController() { registerCall(std::string(kLoadingScene), [this] { LoadingScene(); }); }

void HomePageController::onCreate() { comingbackFromCubby(); }

// Only remembers the number; it is checked when CategorySelect looks it up. Called in the other
// order, CategorySelect would record the episode of an earlier tap, or none while the number is
// still 0.
void HomePageController::SelectedChar(int cname) { CharNo = cname; }

void HomePageController::CategorySelect(int level) {
  // Kept in a member because the load happens three seconds later, in a call that takes no
  // arguments.
  LNumber = level;

  // Choosing is final: nothing on the page may start a second episode or open the parents' area.
  setShown(pBtn, false, "HomePageController.pBtn");
  for (const auto& category : homeCategories) {
    if (engine::Button* button = category.require("HomePageController.homeCategories")) button->interactable = false;
  }

  // The category number only selects what is recorded and how the buttons animate. The scene comes
  // from the level, so the load goes ahead even when the number names no episode.
  if (const auto episode = model::episodeFromCategoryNumber(CharNo)) {
    const model::EpisodeInfo& info = model::episodeInfo(*episode);
    store().setString(model::keys::ChosenEpisode, info.code);
    if (engine::Animator* buttons = Ani.require("HomePageController.Ani")) buttons->play(info.homePageState);
  } else {
    engine::debugLog(fmt::format("home page: category number {} names no episode; the episode is left as it was",
                                 CharNo));
  }

  // Only the key's presence matters here: it means an outfit has been stored, and WalkOut then
  // reads which one.
  if (store().hasKey(model::keys::VORPNAME)) {
    WalkOut();
  } else if (const auto character = model::readSelectedCharacter(store())) {
    // A character stored without any outfit key walks out plainly, wherever it stands.
    playCharacterState(model::homeWalkOutState(*character, model::Outfit::none()));
  }

  // Scheduled whichever branch ran, so the episode loads even if no character is stored and
  // nothing walks out. The delay gives the walk-out time to play.
  invoke(kLoadingScene, kLoadDelaySeconds);
}

void HomePageController::onClickCubby() { setShown(CubbyPanel, true, "HomePageController.CubbyPanel"); }

// Only hides the panel; the character and outfit are not read again here, which is
// comingbackFromCubby's work.
void HomePageController::onClickOkay() { setShown(CubbyPanel, false, "HomePageController.CubbyPanel"); }

void HomePageController::OpenPP() {
  setShown(Tweek, false, "HomePageController.Tweek");
  for (engine::Handle<engine::GameObject>* object : characterObjects()) {
    setShown(*object, false, "HomePageController character object");
  }
  setShown(ParentPanel, true, "HomePageController.ParentPanel");
}

void HomePageController::ClosePP() {
  if (const auto character = model::readSelectedCharacter(store())) {
    setShown(characterObject(*character), true, "HomePageController character object");
  }
  setShown(Tweek, true, "HomePageController.Tweek");
  setShown(ParentPanel, false, "HomePageController.ParentPanel");
}

void HomePageController::comingbackFromCubby() {
  // Runs before the character check, so effects left from an earlier outfit are cleared even when
  // no character is stored.
  FireEnableOrDisable();

  const auto character = model::readSelectedCharacter(store());
  if (!character) return;  // no character picked yet: the page stays as the scene laid it out
  showArrivalCharacters(*character);

  const model::Outfit outfit = model::readOutfit(store());
  engine::GameObject* wings = findFF();
  if (wings) {
    // The wings may still be on from the outfit worn before the cubby opened, so they start
    // switched off and return below only for prop 5.
    setWingsShown(*wings, false);
    if (*character == model::Character::DL) wings->transform().setPosition(kDLWingsPosition);
  }
  playCharacterState(model::homeArrivalState(*character, outfit));
  if (wings && isProp5(outfit)) setWingsShown(*wings, true);
}

void HomePageController::WalkOut() {
  const auto character = model::readSelectedCharacter(store());
  if (!character) return;
  for (engine::Handle<engine::GameObject>* object : characterObjects()) {
    // Comparing addresses works because characterObject returns the member itself, not a copy.
    // Unlike on arrival, Kiv is hidden too unless Kiv is the one walking out.
    setShown(*object, object == &characterObject(*character), "HomePageController character object");
  }

  // Kiv's walk-out carries the wings only when Kiv wears them; the others leave the wings as the
  // arrival set them.
  const bool isKiv = *character == model::Character::Kiv;
  // Leaving this null for the other characters skips both wing steps below, and the lookup with
  // its log message.
  engine::GameObject* wings = isKiv ? findFF() : nullptr;
  if (wings) setWingsShown(*wings, false);

  const model::Outfit outfit = model::readOutfit(store());
  playCharacterState(model::homeWalkOutState(*character, outfit));
  if (wings && isProp5(outfit)) setWingsShown(*wings, true);
}

void HomePageController::FireEnableOrDisable() {
  // All six go off first, because the steps below only switch effects on; without this, changing
  // from a jet to another outfit would leave the jet's fire burning.
  for (const auto* effect : {&jetFire, &jetFire2, &jetFire3, &fire, &magicStick, &bubbleEffect}) {
    setShown(*effect, false, "HomePageController effect object");
  }

  const model::Outfit outfit = model::readOutfit(store());
  using model::OutfitEffect;
  const auto shows = [&outfit](OutfitEffect effect) {
    return model::showsEffect(model::EffectScene::HomePage, outfit, effect);
  };
  if (shows(OutfitEffect::Bubbles)) setShown(bubbleEffect, true, "HomePageController.bubbleEffect");
  if (shows(OutfitEffect::Fire)) setShown(fire, true, "HomePageController.fire");
  if (shows(OutfitEffect::MagicWand)) setShown(magicStick, true, "HomePageController.magicStick");
  if (shows(OutfitEffect::JetFire)) {
    setShown(jetFire, true, "HomePageController.jetFire");
    // The first flame shows for every jet outfit; the second and third join it only when the
    // character's count is exactly 3.
    if (model::jetFireCount(model::readSelectedCharacter(store())) == 3) {
      setShown(jetFire2, true, "HomePageController.jetFire2");
      setShown(jetFire3, true, "HomePageController.jetFire3");
    }
  }
}

void HomePageController::LoadingScene() { startRoutine(LoadYourAsyncScene(LNumber)); }

// Waits frame by frame, holding on to the load until it reports that it is done.
engine::Routine HomePageController::LoadYourAsyncScene(int level) {
  const auto load = world().loadSceneAsync(level);
  while (!load->isDone()) co_await engine::nextFrame();
}

std::array<engine::Handle<engine::GameObject>*, 4> HomePageController::characterObjects() {
  return {&DL, &Tobu, &Mipa, &Kiv};  // in character-index order
}

engine::Handle<engine::GameObject>& HomePageController::characterObject(model::Character character) {
  // The index must match the order of the array above; swapping two entries there would show and
  // hide the wrong characters everywhere on the page.
  return *characterObjects()[model::characterIndex(character)];
}

// The page's layout keeps Kiv's object in view beside every character.
void HomePageController::showArrivalCharacters(model::Character character) {
  for (const model::CharacterInfo& info : model::kCharacters) {
    // With Mipa selected, Mipa and Kiv are shown while DL and Tobu are hidden; with Kiv selected,
    // Kiv stands alone.
    const bool shown = info.character == character || info.character == model::Character::Kiv;
    setShown(characterObject(info.character), shown, "HomePageController character object");
  }
}

void HomePageController::playCharacterState(std::optional<std::string_view> state) {
  // An empty state leaves the animator in whatever state it was playing, so the page keeps its
  // last look.
  if (!state) {
    engine::debugLog(fmt::format("home page: stored outfit number {} is outside 1 to 6; no character state played",
                                 store().getInt(model::keys::VechicleOrPropNumber)));
    return;
  }
  // One animator holds the states of all four characters, so the state's name alone decides who
  // moves.
  if (engine::Animator* animator = DLAnim.require("HomePageController.DLAnim")) animator->play(*state);
}

engine::GameObject* HomePageController::findFF() const {
  engine::GameObject* wings = world().find(names::FF);
  if (!wings) engine::debugLog("home page: no active object named FF; the wings are left as they are");
  return wings;
}

}  // namespace home

/*
 * Builds the scene that the episode tests share and offers helpers to drive it. Construction
 * creates the objects, SetUp wires them together and hides what must start hidden, and a test then
 * adds the controllers it needs. Taps go through the item handlers, which write to the store; a
 * controller reads the store and runs the blast, whose finished event leads to the gift check.
 * Choosing an episode and adding its controller are separate steps: the first steers what a tap
 * does, the second what happens when an item is completed.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "episodes/blast_effect.hpp"
#include "episodes/dedault_image.hpp"
#include "episodes/episode_events.hpp"
#include "episodes/item_activity.hpp"
#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "shell/change_clips.hpp"
#include "tests/episodes/test_handles.hpp"
#include "tests/support/scene_fixture.hpp"

namespace episodes_test {

// Sweeps run in this order; it has no bearing on table lookups, which go by the episode itself.
inline constexpr std::array<model::Episode, 6> kAllEpisodes{
    model::Episode::Birthday,  model::Episode::BaseBall, model::Episode::WhaleWatching,
    model::Episode::SpaceSoup, model::Episode::JetPlate, model::Episode::WhenWingsFly};
// Same order as the table index of each kind, which the position and piece count arrays rely on.
inline constexpr std::array<model::ItemKind, 6> kAllItems{model::ItemKind::Cake,  model::ItemKind::Fork,
                                                         model::ItemKind::Gift,  model::ItemKind::Spoon,
                                                         model::ItemKind::Hat,   model::ItemKind::Vehicle};

inline std::string codeOf(model::Episode episode) { return std::string(model::episodeInfo(episode).code); }

// An animator whose states carry no clips: what a test needs is which state was asked for last.
inline engine::Animator& addStatesAnimator(engine::GameObject& object, const std::vector<std::string>& states) {
  auto& animator = object.addBehaviour<engine::Animator>();
  // Adding a state does not select it: currentState() stays empty until something plays, and tests
  // use that to show that no camera move happened.
  for (const std::string& state : states) animator.addState(state);
  return animator;
}

// An episode scene as the scenes build one: the camera animator with every camera and final-view
// state, six tappable items, the character display with both object sets, the character picture,
// the voice clips, the back button, the blast effect tagged "Effect" and the episode controller.
class EpisodeScene : public support::SceneFixture {
protected:
  // Seconds the blast stays visible. With the default item time, the gift check follows the last
  // piece after 1 + 2 + 0.5 = 3.5 s.
  static constexpr float kDisAppearTime = 0.5f;

  // Members are initialised in the order they are declared, so each object must stand above the
  // behaviours and children that are made from it.
  engine::GameObject& cameraRig = make("CameraRig");
  engine::Animator& cameraMove = addStatesAnimator(cameraRig, allCameraStates());

  engine::GameObject& clipsObject = make("Clips");
  shell::ChangeClips& clips = clipsObject.addBehaviour<shell::ChangeClips>();

  engine::GameObject& backButton = make("BackBtn");

  engine::GameObject& characterObject = make("Character");
  engine::SpriteRenderer& characterPicture =
      characterObject.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("Tweeko_Own", "tweeko_own"));
  // The position in this list selects the character: DL 0, Tobu 1, Mipa 2, Kiv 3. Reordering it
  // breaks the picture tests.
  std::vector<engine::SpriteRef> charSprites{engine::makeSprite("DL_Car", "dl_car"),
                                             engine::makeSprite("Tobu_Car", "tobu_car"),
                                             engine::makeSprite("Mipa_Car", "mipa_car"),
                                             engine::makeSprite("Kiv_Car", "kiv_car")};

  engine::GameObject& displayObject = make("Display");
  episodes::DedaultImage& display = displayObject.addBehaviour<episodes::DedaultImage>();
  engine::GameObject& floatRig = make("FloatRig");
  engine::Animator& movingUpDown = addStatesAnimator(floatRig, {"DL_NewAnim_DL_Astro", "DL_NewAnim_Prop"});
  std::vector<engine::GameObject*> primarySet;
  std::vector<engine::GameObject*> copySet;

  // The tagged object that holds the effect stays active; only the separate blast object is
  // switched on and off. Tests hide this one to act out a scene without an effect.
  engine::GameObject& effectObject = make("Effect");
  episodes::BlastEffect& blastEffect = effectObject.addBehaviour<episodes::BlastEffect>();
  engine::GameObject& blast = make("Blast");

  engine::GameObject& tweekoNew = make("Tweeko_new");

  // Both arrays hold null until buildItems() has run, and item() and handler() dereference without
  // a check, so use them only after SetUp().
  std::array<engine::GameObject*, 6> items{};
  std::array<episodes::ItemActivity*, 6> handlers{};

  engine::GameObject& canvasObject = make("Canvas");
  engine::GameObject& overlay = make("Overlay", &canvasObject);

  void SetUp() override {
    camera();
    // The voice clip test counts modulo 3, so a change in the number of clips must be carried over
    // there.
    clips.clips = {engine::makeAudioClip("Line_A", 1.0f), engine::makeAudioClip("Line_B", 1.0f),
                   engine::makeAudioClip("Line_C", 1.0f)};
    // Must start hidden: a back button that is showing when a blast is due cancels it, and it also
    // keeps the copy set from being hidden.
    backButton.setActive(false);
    tweekoNew.setActive(false);
    blast.setActive(false);
    effectObject.setTag("Effect");
    blastEffect.blast = blast.handle();
    blastEffect.disAppearTime = kDisAppearTime;
    buildDisplay();
    buildItems();
    canvasObject.addBehaviour<engine::Canvas>();
    // Covers the items with interface and takes their taps while active, so it starts switched off
    // and only the test that needs it turns it on.
    overlay.addBehaviour<engine::Image>(nullptr, engine::Vec2{1920.0f, 1080.0f});
    overlay.setActive(false);
    // Comes last, when every reference above has been filled in.
    settle();
  }

  // The display as the scene shows it before a tap: the primary lead on, the copy lead off.
  void resetDisplay() {
    // A tap switches the first copy on, so a test that taps again calls this first; otherwise the
    // second switch could not be seen.
    primarySet[0]->setActive(true);
    primarySet[1]->setActive(false);
    copySet[0]->setActive(false);
  }

  // Only stores the code that a tap looks up. It adds no controller, so without addController() an
  // opened turn is never closed.
  void chooseEpisode(model::Episode episode) { store.setString(model::keys::ChosenEpisode, codeOf(episode)); }

  engine::GameObject& item(model::ItemKind kind) { return *items[model::itemKindInfo(kind).index]; }
  episodes::ItemActivity& handler(model::ItemKind kind) { return *handlers[model::itemKindInfo(kind).index]; }
  // A tap at the item through the pointer, which the overlay can intercept, unlike deliverPress()
  // on the handler.
  void tapItem(model::ItemKind kind) { tap(item(kind)); }

  // Item positions: the cake sits high on the left, the vehicle low in the middle.
  static engine::Vec3 itemPosition(model::ItemKind kind) {
    constexpr std::array<engine::Vec3, 6> kPositions{{
        {-6.0f, 2.0f, 0.0f}, {-3.0f, 2.5f, 0.0f}, {0.0f, 2.0f, 0.0f},
        {3.0f, 1.5f, 0.0f},  {6.0f, 2.0f, 0.0f},  {0.5f, -3.25f, 0.0f},
    }};
    return kPositions[model::itemKindInfo(kind).index];
  }

  // The controller of an episode, on an object of its own, with its references filled in and the
  // blast's finished event wired to its gift check, as the episode scenes wire it.
  episodes::EpisodeEvents& addController(model::Episode episode, float itemTime = 2.0f) {
    engine::GameObject& object = make(std::string(model::episodeInfo(episode).controllerClass));
    episodes::EpisodeEvents& controller = attachController(object, episode);
    controller.CameraView = handleTo(cameraMove);
    controller.backBtn = backButton.handle();
    controller.Tweeko_new = tweekoNew.handle();
    // One value for all six items keeps the timing independent of the kind: every blast is due 1 s
    // + itemTime after completion.
    controller.CakeTime = controller.ForkTime = controller.GiftTime = itemTime;
    controller.SpoonTime = controller.HatTime = controller.CarTime = itemTime;
    // Each controller adds one more listener to the single blast effect. The whileAlive wrapper
    // matters because tests destroy controllers in a loop while the effect lives on; controllers
    // that are alive together all run their check on every finish.
    blastEffect.OnAnimationFinished.addListener(
        engine::whileAlive(controller, [](episodes::EpisodeEvents& alive) { runGiftCheck(alive); }));
    settle();
    return controller;
  }

  // What the scene's wiring calls: CheckForGift, or CheckForGiftEvent in the jet episode.
  static void runGiftCheck(episodes::EpisodeEvents& controller);

private:
  static episodes::EpisodeEvents& attachController(engine::GameObject& object, model::Episode episode);

  // Static because it is called while the members are still being initialised. It yields 6
  // episodes x 6 items x 2 views = 72 names.
  static std::vector<std::string> allCameraStates() {
    std::vector<std::string> states;
    for (model::Episode episode : kAllEpisodes) {
      for (model::ItemKind kind : kAllItems) {
        states.emplace_back(model::cameraState(episode, kind));
        states.emplace_back(model::finalViewState(episode, kind));
      }
    }
    return states;
  }

  void buildDisplay() {
    display.movingUpDown = handleTo(movingUpDown);
    // Builds four pairs; the handles are pushed in the same order as the raw pointers, so index i
    // means the same pair in all four lists.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& primary = make("Tweeko_" + std::to_string(i), &displayObject);
      primary.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("Primary_" + std::to_string(i), "p"), 10 + i);
      // The primaries stand one unit apart, starting at x = -7: number 2 is at -7 + 2 = -5.
      primary.transform().setLocalPosition({-7.0f + static_cast<float>(i), -4.5f, 0.0f});
      engine::GameObject& copy = make("Tweeko_New_" + std::to_string(i), &displayObject);
      copy.addBehaviour<engine::SpriteRenderer>();
      copy.setActive(false);
      primarySet.push_back(&primary);
      copySet.push_back(&copy);
      display.Tweeko_Objects.push_back(primary.handle());
      display.Tweeko_Objects_New.push_back(copy.handle());
    }
    // Leaves primaries 0, 2 and 3 on, the state that resetDisplay() returns to.
    primarySet[1]->setActive(false);
  }

  void buildItems() {
    for (model::ItemKind kind : kAllItems) {
      const std::size_t index = model::itemKindInfo(kind).index;
      engine::GameObject& object = make(std::string(model::itemKindInfo(kind).clickedObject));
      object.transform().setLocalPosition(itemPosition(kind));
      // The five upper items are 3 units apart in x and the vehicle lies well below them, so the
      // boxes do not overlap and a tap meets one item.
      object.addBehaviour<engine::Collider2D>(engine::BoxShape{{1.0f, 1.0f}, {}});
      episodes::ItemActivity& tapHandler = attachHandler(object, kind);
      // All six handlers share one camera, picture, clip list and display, which is why taps on
      // two different items can affect each other's picture swap.
      tapHandler.CameraMove = handleTo(cameraMove);
      tapHandler.characterChange = handleTo(characterPicture);
      tapHandler.charSprites = charSprites;
      tapHandler.chaneClip = handleTo(clips);
      tapHandler.dc = handleTo(display);
      tapHandler.backBtn = backButton.handle();
      items[index] = &object;
      handlers[index] = &tapHandler;
    }
  }

  static episodes::ItemActivity& attachHandler(engine::GameObject& object, model::ItemKind kind) {
    switch (kind) {
      case model::ItemKind::Cake: return object.addBehaviour<episodes::CakeActivity>();
      case model::ItemKind::Fork: return object.addBehaviour<episodes::ForkActivity>();
      case model::ItemKind::Gift: return object.addBehaviour<episodes::GiftActivity>();
      case model::ItemKind::Spoon: return object.addBehaviour<episodes::SpoonActivity>();
      case model::ItemKind::Hat: return object.addBehaviour<episodes::HatActivity>();
      case model::ItemKind::Vehicle: return object.addBehaviour<episodes::VechActivity>();
    }
    // Reached only by a value outside the enumeration; every kind returns from the switch above. A
    // new kind needs its own case, or it would get the cake's handler.
    return object.addBehaviour<episodes::CakeActivity>();
  }
};

// Defined in the header outside the class, so it needs inline: several test sources include this
// file.
inline episodes::EpisodeEvents& EpisodeScene::attachController(engine::GameObject& object, model::Episode episode) {
  switch (episode) {
    case model::Episode::Birthday: return object.addBehaviour<episodes::BirthdayEvents>();
    case model::Episode::BaseBall: return object.addBehaviour<episodes::BaseBallEvents>();
    case model::Episode::WhaleWatching: return object.addBehaviour<episodes::WhaleWatchingEvents>();
    case model::Episode::SpaceSoup: return object.addBehaviour<episodes::SpaceSoupEvents>();
    case model::Episode::JetPlate: return object.addBehaviour<episodes::JetPlateEvents>();
    case model::Episode::WhenWingsFly: return object.addBehaviour<episodes::WhenWingsFlyEvents>();
  }
  // As in attachHandler(), only an unlisted value gets here and falls back to the birthday
  // controller.
  return object.addBehaviour<episodes::BirthdayEvents>();
}

// Finds the concrete class by trying one cast after another. A controller type without a line here
// would get no gift check and no message, so a new episode must be added.
inline void EpisodeScene::runGiftCheck(episodes::EpisodeEvents& controller) {
  if (auto* jet = dynamic_cast<episodes::JetPlateEvents*>(&controller)) {
    jet->CheckForGiftEvent();
    return;
  }
  if (auto* birthday = dynamic_cast<episodes::BirthdayEvents*>(&controller)) return birthday->CheckForGift();
  if (auto* baseball = dynamic_cast<episodes::BaseBallEvents*>(&controller)) return baseball->CheckForGift();
  if (auto* whale = dynamic_cast<episodes::WhaleWatchingEvents*>(&controller)) return whale->CheckForGift();
  if (auto* soup = dynamic_cast<episodes::SpaceSoupEvents*>(&controller)) return soup->CheckForGift();
  if (auto* wings = dynamic_cast<episodes::WhenWingsFlyEvents*>(&controller)) return wings->CheckForGift();
}

}  // namespace episodes_test

/*
 * Builds a complete home page in a test world and wires it to the controller. Member initializers
 * create the objects and behaviours, then the constructor registers the animator states, creates
 * the episode buttons and hands their handles to the controller's fields. A test writes its
 * character and outfit to the store, calls `open()` and acts on the page. It then reads the
 * outcome through the small queries at the end, which look at active flags, enabled flags and the
 * current animator state.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "home/home_page_controller.hpp"
#include "tests/support/scene_fixture.hpp"

namespace home::testing {

// The character codes and the endings of the home page's states, written out as the scene's
// animator names them: vehicles 1 to 6, props 1 to 6, then no outfit.
inline constexpr std::array<std::string_view, 4> kCodes{"DL", "Tobu", "Mipa", "Kiv"};
// Row order is shared with kWalkOutEndings, because the constructor walks both tables with one
// index. Vehicle 1 is row 0, prop 1 is row 6 and no outfit is row 12.
inline constexpr std::array<std::string_view, 13> kArrivalEndings{
    "_BPlane",     "_PPlane",     "_BCab",        "_PCab",    "_BFly",          "_PFly", "_Chef_Walk",
    "_Astro_Walk", "_Royal_Walk", "_Wizard_Walk", "_FF_Walk", "_Magesain_Walk", "_Walk"};
// Each row is the arrival ending of the same row with "_Out" added, so row 9 pairs "_Wizard_Walk"
// with "_Wizard_Walk_Out".
inline constexpr std::array<std::string_view, 13> kWalkOutEndings{
    "_BPlane_Out",     "_PPlane_Out",     "_BCab_Out",        "_PCab_Out",   "_BFly_Out",
    "_PFly_Out",       "_Chef_Walk_Out",  "_Astro_Walk_Out",  "_Royal_Walk_Out", "_Wizard_Walk_Out",
    "_FF_Walk_Out",    "_Magesain_Walk_Out", "_Walk_Out"};
inline constexpr std::array<std::string_view, 6> kEpisodeStates{
    "BirthdayAche_Selected", "BaseBall_Selected",     "WheelWatching_Selected",
    "ToolParty_Selected",    "SleepingBug_Selected", "WhenWiggsFly_Selected"};

// A state that no step of the page plays: put on an animator before a step, it shows whether the
// step played anything.
inline constexpr std::string_view kUntouched = "Untouched";

// A typed handle to a behaviour, as the scene fills the controller's fields.
template <class T>
engine::Handle<T> handleTo(T& behaviour) {
  // T is deduced from the argument's static type, so pass a reference to the concrete behaviour
  // and not to a base class.
  return engine::Handle<T>(behaviour.handle().id());
}

// The build index of the episode scene that the tests load.
inline constexpr int kEpisodeScene = 7;

// A home page as the scene lays it out, with every state of both tables in the character
// animator. Fill the store first, then `open()` it: the controller arrives when it is created.
class HomeScene : public support::SceneFixture {
protected:
  // Members are initialized in declaration order, so each object must stay above the behaviours
  // and children that are made from it.
  engine::GameObject& canvas = make("Home");
  HomePageController& controller = canvas.addBehaviour<HomePageController>();

  engine::GameObject& characters = make("Characters");
  // One animator on the parent serves all four characters, which is why each state name begins
  // with a character code.
  engine::Animator& characterAnimator = characters.addBehaviour<engine::Animator>();
  // Same order as kCodes: characterObject() finds an index in one array and uses it in the other.
  std::array<engine::GameObject*, 4> characterObjects{&make("DL", &characters), &make("Tobu", &characters),
                                                      &make("Mipa", &characters), &make("Kiv", &characters)};

  engine::GameObject& wings = make("FF");
  engine::Animator& wingsAnimator = wings.addBehaviour<engine::Animator>();
  engine::SpriteRenderer& wingsRenderer = wings.addBehaviour<engine::SpriteRenderer>();

  engine::GameObject& episodes = make("Episodes");
  engine::Animator& episodeAnimator = episodes.addBehaviour<engine::Animator>();
  std::array<engine::Button*, 6> categoryButtons{};

  engine::GameObject& parentsButton = make("ParentsButton");
  engine::GameObject& tweeko = make("Tweeko");
  engine::GameObject& parentsArea = make("ParentsArea");
  engine::GameObject& cubbyPanel = make("CubbyPanel");

  engine::GameObject& fire = make("Fire");
  engine::GameObject& jetFire = make("JetFire");
  engine::GameObject& jetFire2 = make("JetFire2");
  engine::GameObject& jetFire3 = make("JetFire3");
  engine::GameObject& magicStick = make("MagicStick");
  engine::GameObject& bubbles = make("Bubbles");

  HomeScene() {
    canvas.setTag("CANVAS");
    for (std::string_view code : kCodes) {
      // Four codes, thirteen rows and two tables give 104 states. For "DL", row 0 adds "DL_BPlane"
      // and "DL_BPlane_Out".
      for (std::size_t row = 0; row < kArrivalEndings.size(); ++row) {
        characterAnimator.addState(std::string(code) + std::string(kArrivalEndings[row]));
        characterAnimator.addState(std::string(code) + std::string(kWalkOutEndings[row]));
      }
    }
    // The marker has to be a registered state of both animators, so that a test can play it on
    // either one.
    characterAnimator.addState(std::string(kUntouched));
    for (std::string_view state : kEpisodeStates) episodeAnimator.addState(std::string(state));
    episodeAnimator.addState(std::string(kUntouched));
    wingsAnimator.addState("Flap");
    wingsAnimator.play("Flap");

    for (std::size_t i = 0; i < categoryButtons.size(); ++i) {
      // The names run from Episode5 to Episode10, in the same order as kEpisodeStates.
      engine::Button& button = make("Episode" + std::to_string(i + 5), &episodes).addBehaviour<engine::Button>();
      button.interactable = false;  // the slide-in enables them
      categoryButtons[i] = &button;
      // Pushed in the order of categoryButtons, so one index means the same button in the test and
      // in the controller.
      controller.homeCategories.push_back(handleTo(button));
    }
    // Both panels start closed, so finding one active later shows that something opened it.
    parentsArea.setActive(false);
    cubbyPanel.setActive(false);

    controller.CubbyPanel = cubbyPanel.handle();
    controller.DL = characterObjects[0]->handle();
    controller.Tobu = characterObjects[1]->handle();
    controller.Mipa = characterObjects[2]->handle();
    controller.Kiv = characterObjects[3]->handle();
    controller.pBtn = parentsButton.handle();
    controller.Tweek = tweeko.handle();
    controller.Ani = handleTo(episodeAnimator);
    // Despite the field's name, this is the animator shared by all four characters.
    controller.DLAnim = handleTo(characterAnimator);
    controller.ParentPanel = parentsArea.handle();
    controller.fire = fire.handle();
    controller.jetFire = jetFire.handle();
    controller.jetFire2 = jetFire2.handle();
    controller.jetFire3 = jetFire3.handle();
    controller.magicStick = magicStick.handle();
    controller.bubbleEffect = bubbles.handle();

    // The scene functions are empty, so loading one of these scenes adds no objects. The second
    // episode entry lets a test tell the expected scene from a wrong one.
    world.setBuildList({{4, "Home", [](engine::World&) {}},
                        {kEpisodeScene, "Episode", [](engine::World&) {}},
                        {8, "OtherEpisode", [](engine::World&) {}}});
  }

  void open() { settle(); }

  // The key is "DL" whichever character is chosen: storing Kiv writes "Kiv" under "DL".
  void storeCharacter(std::string_view code) { store.setString("DL", code); }
  // Neither value is checked, so a test can also store an outfit that does not exist. A valid
  // example is "PROP" with 4, which belongs to row 9, "_Wizard_Walk".
  void storeOutfit(std::string_view kind, int number) {
    store.setString("VORPNAME", kind);
    store.setInt("VechicleOrPropNumber", number);
  }

  engine::GameObject& characterObject(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
      if (kCodes[i] == code) return *characterObjects[i];
    }
    // An unknown code marks the test as failed but does not stop it. The function must still
    // return a reference, so it falls back to the first character.
    ADD_FAILURE() << "no character " << code;
    return *characterObjects[0];
  }

  // Which of DL, Tobu, Mipa, Kiv are shown.
  std::array<bool, 4> shownCharacters() const {
    return {characterObjects[0]->activeSelf(), characterObjects[1]->activeSelf(), characterObjects[2]->activeSelf(),
            characterObjects[3]->activeSelf()};
  }
  void showCharacters(std::array<bool, 4> shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) characterObjects[i]->setActive(shown[i]);
  }

  bool wingsShown() const { return wingsAnimator.enabled() && wingsRenderer.enabled(); }
  // Not the negation of wingsShown(): with just one of the two behaviours enabled, both queries
  // return false, so a half-finished switch satisfies neither.
  bool wingsHidden() const { return !wingsAnimator.enabled() && !wingsRenderer.enabled(); }
  void setWings(bool shown) {
    wingsAnimator.setEnabled(shown);
    wingsRenderer.setEnabled(shown);
  }

  std::string_view characterState() const { return characterAnimator.currentState(); }
  void markCharacterStateUntouched() { characterAnimator.play(kUntouched); }
};

}  // namespace home::testing

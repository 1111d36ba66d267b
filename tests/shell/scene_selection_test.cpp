// Character selection and the navigation buttons' background loads.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "shell/scene_selection.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace shell::testing {
namespace {

// Extra state that `animatorWith` adds to each animator and `build` plays. An animator still in it
// at a check shows that the controller played nothing else.
constexpr std::string_view kUntouched = "Untouched";

engine::Animator& animatorWith(engine::GameObject& object, std::initializer_list<std::string_view> states) {
  auto& animator = object.addBehaviour<engine::Animator>();
  for (std::string_view state : states) animator.addState(std::string(state));
  animator.addState(std::string(kUntouched));
  return animator;
}

// The selection screen's controller with its two animators, built into whichever scene a test
// opens (the character-selection scene, or another scene carrying the navigation buttons).
struct SelectionScreen {
  SceneSelection* selection = nullptr;
  engine::Animator* ani = nullptr;
  engine::Animator* tweek = nullptr;
  engine::GameObject* loading = nullptr;

  // Runs as part of a scene load and overwrites all four pointers, so a test reads them after
  // `open` and not from an earlier scene.
  void build(engine::World& world) {
    engine::GameObject& screen = world.createObject("Selection");
    selection = &screen.addBehaviour<SceneSelection>();
    ani = &animatorWith(screen, {"DL_Selected", "Tobu_Selected", "Mipa_Selected", "Kiv_Selected"});
    tweek = &animatorWith(world.createObject("Trail"), {"TweekoTrailsOnCanvasDL", "TweekoTrailsOnCanvasTobu",
                                                        "TweekoTrailsOnCanvasMipa", "TweekoTrailsOnCanvasKiv"});
    loading = &world.createObject("Loading");
    // The three axes differ from each other and from the enlarged 2.5, so any rescaling shows. The
    // navigation test repeats these numbers as `untouched`, and the two must change together.
    loading->transform().setLocalScale({0.5f, 0.7f, 1.0f});
    selection->Ani = handleOf(*ani);
    selection->Tweek = handleOf(*tweek);
    selection->loadingScene = loading->handle();
    ani->play(kUntouched);
    tweek->play(kUntouched);
  }
};

class CharacterSelection : public ShellFixture {
protected:
  SelectionScreen screen;

  // Opens the character-selection scene ("menuselect"), or the home scene with the same
  // controller on its navigation buttons.
  void open(GameScene where = GameScene::CharacterSelection) {
    // Starts from marker scenes and swaps in the screen for the requested scene alone. Opened at
    // Home, for example, "menuselect" stays a plain marker. Any other scene would leave `screen`
    // unbuilt.
    ShellSceneBuilders builders = markerBuilders();
    auto build = [this](engine::World& w) { screen.build(w); };
    if (where == GameScene::CharacterSelection) builders.characterSelection = build;
    if (where == GameScene::Home) builders.home = build;
    useSceneList(std::move(builders));
    world.loadScene(buildIndexOf(where));
    // The load has to be carried out before `open` returns, because the tests use the pointers in
    // `screen` straight away.
    step();
  }
};

struct Pick {
  int number;
  std::string_view code;
};

// The fixture is already a gtest `Test`, so only the parameter interface is mixed in;
// `TestWithParam` would bring in a second `Test` base.
class EachCharacter : public CharacterSelection, public ::testing::WithParamInterface<Pick> {};

TEST_P(EachCharacter, PickingRecordsTheCharacterTakesOffTheOutfitPlaysAndLoadsLater) {
  const Pick pick = GetParam();
  // Seeds values that differ from the expected ones, so the checks below prove a write. The number
  // 4 is there to show that it is left alone.
  store.setString("VORPNAME", "VECHICLE");
  store.setInt("VechicleOrPropNumber", 4);
  store.setString("CHARRESET", "NO");
  open();
  screen.selection->SelectedChar(pick.number);
  screen.selection->LevelSelect(buildIndexOf(GameScene::Home));

  EXPECT_EQ(store.getString("DL"), pick.code);
  EXPECT_EQ(store.getString("VORPNAME"), "NONE");
  EXPECT_EQ(store.getInt("VechicleOrPropNumber"), 4) << "the number stays as it was";
  EXPECT_EQ(store.getString("CHARRESET"), "YES");
  EXPECT_EQ(store.getString("SomeThingHappend"), "YES");
  // The stored values are checked right after the calls, while the animators get a frame to enter
  // the state they were told to play.
  step();
  EXPECT_EQ(screen.ani->currentState(), std::string(pick.code) + "_Selected");
  EXPECT_EQ(screen.tweek->currentState(), "TweekoTrailsOnCanvas" + std::string(pick.code));

  // Brackets the wait before the load. One frame plus 84 makes 85, about 1.42 s, and the old scene
  // is still up; 12 more make 97, about 1.62 s, and Home has loaded.
  advance(1.4f);
  EXPECT_EQ(world.activeSceneName(), "menuselect");
  advance(0.2f);
  EXPECT_EQ(world.activeSceneName(), "Home");
}

// Each code also forms the state names: 2 gives "Tobu_Selected" and "TweekoTrailsOnCanvasTobu". A
// code changed here must change in the lists in `build` too.
INSTANTIATE_TEST_SUITE_P(Characters, EachCharacter,
                         ::testing::Values(Pick{1, "DL"}, Pick{2, "Tobu"}, Pick{3, "Mipa"}, Pick{4, "Kiv"}));

TEST_F(CharacterSelection, ConfirmingWithoutACharacterStillClearsTheOutfitAndLoads) {
  // The pass without a stored character must come first, because the store keeps "DL" for the rest
  // of the test once it is set.
  for (bool stored : {false, true}) {
    if (stored) store.setString("DL", "Tobu");
    // 0 and 5 lie just outside the valid 1 to 4, and -1 covers negatives.
    for (int number : {0, 5, -1}) {
      SCOPED_TRACE(number);
      // Set again on each round, since the round before leaves "NONE" behind.
      store.setString("VORPNAME", "PROP");
      open();
      screen.selection->SelectedChar(number);
      screen.selection->LevelSelect(kEpisodeScene);
      step();
      EXPECT_EQ(store.getString("VORPNAME"), "NONE");
      EXPECT_EQ(store.getString("CHARRESET"), "YES");
      EXPECT_EQ(store.hasKey("DL"), stored);
      EXPECT_EQ(store.getString("DL"), stored ? "Tobu" : "");
      EXPECT_EQ(screen.ani->currentState(), kUntouched);
      EXPECT_EQ(screen.tweek->currentState(), kUntouched);
      advance(1.6f);
      EXPECT_EQ(world.activeSceneName(), "Episode");
    }
  }
}

TEST_F(CharacterSelection, ASecondPressInsideTheWaitLoadsWhatTheLastPressNamedAtTheFirstDueTime) {
  open();
  screen.selection->SelectedChar(1);
  screen.selection->LevelSelect(buildIndexOf(GameScene::Home));
  advance(1.0f);
  screen.selection->SelectedChar(3);
  screen.selection->LevelSelect(kEpisodeScene);
  EXPECT_EQ(store.getString("DL"), "Mipa");
  // Now 1.6 s after the first press but only 0.6 s after the second. The load therefore keeps the
  // first press's time, yet goes to the scene named last.
  advance(0.6f);
  EXPECT_EQ(world.activeSceneName(), "Episode");
  // Runs past the moment, about 2.5 s in, when a wait counted from the second press would have
  // ended, to show that the scene stays up.
  advance(1.5f);
  EXPECT_EQ(world.activeSceneName(), "Episode");
  EXPECT_TRUE(exists("EpisodeScene"));
}

TEST_F(CharacterSelection, EveryBackgroundLoadMarksActivityAsItStarts) {
  open();
  screen.selection->LevelSelect(kEpisodeScene);
  // Wiped after the press, so a later "YES" can only come from the load itself. It appears between
  // frame 87 (1.45 s) and frame 93 (1.55 s).
  store.setString("SomeThingHappend", "NO");
  advance(1.45f);
  EXPECT_EQ(store.getString("SomeThingHappend"), "NO");
  advance(0.1f);
  EXPECT_EQ(store.getString("SomeThingHappend"), "YES");
}

TEST_F(CharacterSelection, TheNavigationButtonsEnlargeTheLoadingObjectOnlyInMenuSelect) {
  struct Case {
    GameScene from;
    void (SceneSelection::*press)();
    std::string_view lands;
    engine::Vec3 scale;
  };
  const engine::Vec3 untouched{0.5f, 0.7f, 1.0f};
  const engine::Vec3 enlarged{2.5f, 2.5f, 2.5f};
  const std::array<Case, 4> cases{{{GameScene::CharacterSelection, &SceneSelection::Home, "Home", enlarged},
                                    {GameScene::CharacterSelection, &SceneSelection::CharaterSelect, "menuselect", enlarged},
                                    {GameScene::Home, &SceneSelection::Home, "Home", untouched},
                                    {GameScene::Home, &SceneSelection::CharaterSelect, "menuselect", untouched}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lands);
    open(c.from);
    store.setString("SomeThingHappend", "NO");
    // Copies the pointers of the screen being pressed. When a button leads back to the scene it is
    // in, the load builds a new screen and overwrites the fields of `screen`.
    engine::GameObject* loading = screen.loading;
    SceneSelection* selection = screen.selection;
    const auto press = c.press;
    during([selection, press] { (selection->*press)(); });
    // Checked before the next step, while the pressed screen's objects are still there; the step
    // after it brings up the new scene.
    EXPECT_EQ(loading->transform().localScale(), c.scale);
    EXPECT_EQ(store.getString("SomeThingHappend"), "YES");
    step();
    EXPECT_EQ(world.activeSceneName(), c.lands);
  }
}

TEST_F(CharacterSelection, ThemeSongSilencesTheMusicAtOnceAndLoadsTheIntroVideo) {
  // Kept across loads, so the same source can be checked in the frame of the press and again one
  // second into the intro video scene.
  engine::AudioSource& music = makeMusic(engine::makeAudioClip("Theme", 60.0f));
  open(GameScene::Home);
  music.play();
  step();
  during([this] { screen.selection->ThemeSong(); });
  EXPECT_FALSE(music.isPlaying());
  step();
  EXPECT_EQ(world.activeSceneName(), "IntroVideo");
  advance(1.0f);
  EXPECT_FALSE(music.isPlaying());
}

}  // namespace
}  // namespace shell::testing

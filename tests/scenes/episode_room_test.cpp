/*
 * Plays a single episode room by taps, drags and touches, then reads the outcome from three
 * places: objects found by name in the world, animator states, and values in the progress store.
 * The tests share enter(), which goes through scene 0 before it loads the episode. What a room
 * shows from saved progress, such as the worn outfit or the done items, is written to the store
 * before enter(); writing it later would miss the loading of the room.
 */
#include <gtest/gtest.h>

#include <string>

#include "cubby/change_character.hpp"
#include "engine/animator.hpp"
#include "engine/progress_store.hpp"
#include "engine/ui.hpp"
#include "model/character_states.hpp"
#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "puzzle/drag_part.hpp"
#include "scenes/episode_scene.hpp"
#include "scenes/build_list.hpp"
#include "shell/scene_list.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using model::Episode;

// The room of one episode (the whale-watching one unless a test picks another), reached from the
// entry scene so that the gift receiver and its cubby are there.
class EpisodeRoomTest : public support::SceneFixture {
protected:
  // enter() reads this, so a test that wants another episode assigns it first and uses the same
  // value when it builds store keys.
  Episode episode = Episode::WhaleWatching;

  // The character and the episode code are stored before either scene loads, so both scenes start
  // from the same choice. The last step() gives the new room one frame before a test looks at it.
  void enter(std::string_view character = "Mipa") {
    store.setString(model::keys::SelectedCharacter, character);
    store.setString(model::keys::ChosenEpisode, model::episodeInfo(episode).code);
    world.setBuildList(scenes::gameBuildList());
    world.loadScene(0);
    advance(0.6f);
    world.loadScene(model::episodeInfo(episode).categoryNumber);
    step();
  }

  engine::GameObject& object(std::string_view name) {
    engine::GameObject* found = world.find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // Takes a null from find() as "not shown", so a panel that was closed and one that was never
  // opened look the same here.
  [[nodiscard]] bool shown(std::string_view name) const { return world.find(name) != nullptr; }
};

TEST_F(EpisodeRoomTest, TheHomeButtonFadesOutAndThenLoadsTheHomePage) {
  enter();
  tap(object("HomeButton"));
  // The choice is stored at the tap itself, while the scene changes only later; the checks before
  // the wait pin that order.
  EXPECT_EQ(store.getString(model::keys::GOINGHOME), model::values::YES);
  EXPECT_TRUE(shown("Curtain"));
  EXPECT_EQ(world.activeSceneName(), "WW") << "the leaving state plays first";
  advance(1.2f);
  EXPECT_EQ(world.activeSceneName(), shell::sceneNameOf(shell::GameScene::Home));
}

TEST_F(EpisodeRoomTest, TheCubbyButtonAsksFirstAndThenOpensTheReceiversCubbyOverTheEpisode) {
  enter();
  tap(object("CubbyButton"));
  ASSERT_TRUE(shown("CubbyPanel"));
  // Okay only dismisses the question: the cubby must stay shut, and the button must ask again on
  // the next tap.
  tap(object("OkayButton"));
  EXPECT_FALSE(shown("CubbyPanel"));
  EXPECT_FALSE(shown("MainCanvas"));

  tap(object("CubbyButton"));
  tap(object("OpenCubbyButton"));
  EXPECT_FALSE(shown("CubbyPanel"));
  EXPECT_TRUE(shown("MainCanvas")) << "the cubby kept by the gift receiver";
  EXPECT_EQ(store.getString(model::keys::SomeThingHappend), model::values::YES);
}

TEST_F(EpisodeRoomTest, ThePresenterHasAPoseForEveryCharacterInEveryOutfitAndShowsTheWornOne) {
  // The outfit, prop 5, is saved before entering; the pose and the wings checked at the end belong
  // to it and to Kiv.
  store.setString(model::keys::VORPNAME, model::values::PROP);
  store.setInt(model::keys::VechicleOrPropNumber, 5);
  enter("Kiv");
  const auto* presenter = object("CakeColorChecker").getBehaviour<cubby::ChangeCharacter>();
  ASSERT_NE(presenter, nullptr);
  const engine::Animator* poses = presenter->characterAnimation.get();
  ASSERT_NE(poses, nullptr);
  const std::string_view suffix = model::episodeInfo(episode).code;
  EXPECT_EQ(presenter->whichCategory, suffix);
  for (const model::CharacterInfo& character : model::kCharacters) {
    // Each character needs one pose without an outfit and two for each gift number, one as vehicle
    // and one as prop.
    EXPECT_TRUE(poses->hasState(*model::presenterPoseState(character.character, model::Outfit::none(), suffix)));
    for (const model::GiftNumber number : model::kGiftNumbers) {
      for (const model::Outfit outfit : {model::Outfit::vehicle(number), model::Outfit::prop(number)}) {
        const std::string state = *model::presenterPoseState(character.character, outfit, suffix);
        EXPECT_TRUE(poses->hasState(state)) << state;
      }
    }
  }
  // The pose name starts with the character and ends with the episode's code; wings and mouth of
  // other characters must stay hidden.
  EXPECT_EQ(poses->currentState(), "Kiv_FF_Walk_WW");
  EXPECT_TRUE(shown("Wings_Main"));
  EXPECT_TRUE(shown("Wings_Kiv"));
  EXPECT_FALSE(shown("Wings_DL"));
  EXPECT_TRUE(shown("KivMouth"));
  EXPECT_FALSE(shown("MipaMouth"));
}

TEST_F(EpisodeRoomTest, TheStarsOfTheSideActivitySnapUnderAFingerAndCountForNoPuzzle) {
  enter();
  // Both counters start from a known 0, so a star wrongly counted as a puzzle piece would show in
  // the last two checks.
  store.setInt(model::itemKindInfo(model::ItemKind::Cake).counterKey, 0);
  store.setInt(model::itemKindInfo(model::ItemKind::Fork).counterKey, 0);
  engine::GameObject& star = object("Star2");
  const engine::Vec3 place = object("StarPlace2").transform().position();

  drag(star, place);
  EXPECT_NE(star.transform().position(), place) << "the mouse moves no star";

  // Taken after the mouse drag, so the touch begins where the star is now.
  const engine::Vec2 from = screenOf(star);
  const engine::Vec2 to = screenOf(place);
  touch(0, engine::TouchPhase::Began, from);
  // The finger covers the way in eighths: i = 4 is halfway and i = 8 lands exactly on the target
  // point.
  for (int i = 1; i <= 8; ++i) touch(0, engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / 8.0f));
  touch(0, engine::TouchPhase::Ended, to);
  step();

  EXPECT_NEAR(star.transform().position().x, place.x, 1e-4f);
  EXPECT_NEAR(star.transform().position().y, place.y, 1e-4f);
  EXPECT_TRUE(star.getBehaviour<puzzle::DragPart>()->locked);
  EXPECT_EQ(store.getInt(model::itemKindInfo(model::ItemKind::Cake).counterKey), 0);
  EXPECT_EQ(store.getInt(model::itemKindInfo(model::ItemKind::Fork).counterKey), 0);
}

TEST_F(EpisodeRoomTest, TheRoomMovesOnItsOwnAndAFloatingCharacterHovers) {
  store.setString(model::keys::VORPNAME, model::values::VECHICLE);
  store.setInt(model::keys::VechicleOrPropNumber, 1);
  enter();
  // These are copies taken before time moves on, so the later reads compare the new state with the
  // old one.
  const engine::Vec3 clouds = object("Clouds").transform().position();
  const float pinwheel = object("Pinwheel").transform().zAngle();
  const float height = object("Tweeko").transform().position().y;
  advance(0.5f);
  EXPECT_NE(object("Clouds").transform().position().x, clouds.x);
  EXPECT_NE(object("Pinwheel").transform().zAngle(), pinwheel);
  EXPECT_GT(object("Tweeko").transform().position().y, height + 0.05f) << "vehicle 1 flies";
}

TEST_F(EpisodeRoomTest, AnEpisodeLeftAndEnteredAgainShowsItsDoneItemsInFullColour) {
  episode = Episode::SpaceSoup;
  store.setString(model::itemDoneKey(episode, model::ItemKind::Spoon), model::values::DONE);
  // The done key is built from episode and item together, so this entry must not light up the hat
  // in the space soup room.
  store.setString(model::itemDoneKey(Episode::WhaleWatching, model::ItemKind::Hat), model::values::DONE);
  enter();
  EXPECT_TRUE(shown("SpoonDone"));
  EXPECT_FALSE(shown("HatDone")) << "another episode's done hat is not this one's";
  EXPECT_FALSE(shown("CakeDone"));
}

}  // namespace

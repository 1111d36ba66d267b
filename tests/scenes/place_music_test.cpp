// Every place sounds like itself: the music follows the child from the home page to the gift
// boxes, into the cubby and back, and into an episode, playing all the way.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/episodes.hpp"
#include "scenes/build_list.hpp"
#include "scenes/episode_sounds.hpp"
#include "scenes/sounds.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// FirstTime is stored before the entry scene loads, so the run goes past the terms straight to the
// video.
class PlaceMusicTest : public support::SceneFixture {
protected:
  void SetUp() override {
    store.setString("FirstTime", "YES");
    world.setBuildList(scenes::gameBuildList());
    world.loadScene(0);
    step();
  }

  void tapNamed(std::string_view name) {
    engine::GameObject* object = world.find(name);
    ASSERT_NE(object, nullptr) << "no active object named " << name;
    tap(*object);
  }

  // Looks the music object up by its tag at each call, so no reference is carried across a scene
  // change.
  [[nodiscard]] const engine::AudioSource& music() const {
    return *world.findWithTag("BGM")->getBehaviour<engine::AudioSource>();
  }

  // Both halves matter: the right clip may be set on a source that has stopped.
  void expectMusic(std::string_view loop) {
    EXPECT_EQ(music().clip(), scenes::sound(loop)) << "playing " << music().clip()->name << " for " << loop;
    EXPECT_TRUE(music().isPlaying()) << loop;
  }
};

TEST_F(PlaceMusicTest, TheMusicFollowsTheChildFromPlaceToPlace) {
  advance(5.8f);
  ASSERT_EQ(world.activeSceneName(), "IntroVideo");
  tapNamed("SkipButton");
  tapNamed("MipaButton");
  tapNamed("GoButton");
  advance(1.7f);
  ASSERT_EQ(world.activeSceneName(), "Home");
  expectMusic("music_home");

  // Opens the boxes without playing an episode. The music must change within one frame, and return
  // to the home loop once the cubby has been left.
  world.findWithTag("Gifts")->getBehaviour<gifts::GiftsReceiverBox>()->OpenGiftBoxes("BA");
  step();
  expectMusic("music_gifts");
  tapNamed("GiftBox1");
  advance(3.2f);
  ASSERT_NE(world.find("MainCanvas"), nullptr);
  expectMusic("music_cubby");
  tapNamed("LeaveButton");
  advance(3.2f);
  ASSERT_EQ(world.find("MainCanvas"), nullptr);
  expectMusic("music_home");

  for (const model::EpisodeInfo& info : model::kEpisodes) {
    SCOPED_TRACE(info.code);
    // An episode's category number is also its build index, so the scenes are loaded directly, one
    // after another, with the same music object expected to change its loop each time.
    world.loadScene(info.categoryNumber);
    step();
    expectMusic(scenes::episodeSounds(info.episode).music);
  }
}

}  // namespace

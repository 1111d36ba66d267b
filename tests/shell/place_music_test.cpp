// Each place's music: a scene's loop, and the loops of overlays shown over it, handing the
// music back to the place underneath as they close.

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "shell/place_music.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Follows which loop the shared music source holds as places are shown, hidden and destroyed. A
// place takes over the music when it becomes active and gives it up when it goes, and the latest
// one still shown wins. Taking over changes the clip but not whether the music plays.
class PlaceMusicTest : public ShellFixture {
protected:
  engine::AudioClipRef homeLoop = engine::makeAudioClip("HomeLoop", 16.0f);
  engine::AudioClipRef giftLoop = engine::makeAudioClip("GiftLoop", 16.0f);
  engine::AudioClipRef cubbyLoop = engine::makeAudioClip("CubbyLoop", 19.0f);
  engine::AudioSource& music = makeMusic(engine::makeAudioClip("WayInLoop", 16.0f));

  // The loop is set before the object's active state, so a place that starts hidden is ready when
  // a test shows it later.
  engine::GameObject& place(const char* name, const engine::AudioClipRef& loop, bool shown) {
    engine::GameObject& object = make(name);
    object.addBehaviour<PlaceMusic>().loop = loop;
    object.setActive(shown);
    return object;
  }
};

TEST_F(PlaceMusicTest, PlayingMusicGoesOnWithTheScenesLoopAndStoppedMusicStaysStopped) {
  for (const bool playing : {true, false}) {
    SCOPED_TRACE(playing ? "playing" : "stopped");
    settle();
    if (playing) music.play();
    engine::GameObject& home = place("Home", homeLoop, true);
    settle();
    EXPECT_EQ(music.clip(), homeLoop);
    EXPECT_EQ(music.isPlaying(), playing);
    world.destroy(home);
    music.stop();
    // Puts back the clip from before the place, so the second round cannot pass on a loop left by
    // the first.
    music.setClip(engine::makeAudioClip("WayInLoop", 16.0f));
    settle();
  }
}

TEST_F(PlaceMusicTest, OverlaysHandTheMusicBackToThePlaceShownLatestThatIsStillThere) {
  settle();
  music.play();
  place("Home", homeLoop, true);
  engine::GameObject& gifts = place("Gifts", giftLoop, false);
  engine::GameObject& cubby = place("Cubby", cubbyLoop, false);
  settle();
  gifts.setActive(true);
  EXPECT_EQ(music.clip(), giftLoop);
  cubby.setActive(true);  // the chosen gift opens the cubby while the boxes close
  gifts.setActive(false);
  // Closing the older overlay leaves the music alone, because the cubby was shown after it.
  EXPECT_EQ(music.clip(), cubbyLoop);
  cubby.setActive(false);
  // The gifts are already closed, so the music skips them and goes back to the home loop.
  EXPECT_EQ(music.clip(), homeLoop);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(PlaceMusicTest, WithoutAMusicObjectAPlaceSaysSo) {
  world.destroy(music.gameObject());
  settle();
  place("Home", homeLoop, true);
  settle();
  EXPECT_TRUE(support::logged("place music: the scene has no music object"));
}

}  // namespace
}  // namespace shell::testing

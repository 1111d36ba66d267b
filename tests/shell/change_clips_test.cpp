// The rotating voice clips and their one counter for the whole run.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.hpp"
#include "shell/change_clips.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Names the clips by position: "Bye" with a count of 3 gives Bye0, Bye1 and Bye2.
std::vector<engine::AudioClipRef> clipList(const char* stem, int count) {
  std::vector<engine::AudioClipRef> clips;
  for (int i = 0; i < count; ++i) clips.push_back(engine::makeAudioClip(stem + std::to_string(i), 1.0f));
  return clips;
}

class VoiceClips : public ShellFixture {
protected:
  // Plain pointers to behaviours the world owns, for use only while their object exists.
  struct Player {
    ChangeClips* clips;
    engine::AudioSource* source;
  };
  // Pass the world a scene builder receives as into to place the player in the scene being loaded.
  // The list is filled before the first settle or the end of the load, in time for the first pick.
  Player makePlayer(std::string name, int clipCount, engine::World* into = nullptr) {
    engine::World& w = into ? *into : world;
    engine::GameObject& object = w.createObject(std::move(name));
    auto& source = object.addBehaviour<engine::AudioSource>();
    auto& clips = object.addBehaviour<ChangeClips>();
    // Reads the name back from the object because the parameter has been moved from.
    clips.clips = clipList(object.name().c_str(), clipCount);
    return {&clips, &source};
  }
  // Position of the player's current pick in its list.
  static int picked(const Player& p) {
    // Gives -1 when the pick is in no position of the list, and on a match also checks that the
    // audio source holds the same clip.
    for (std::size_t i = 0; i < p.clips->clips.size(); ++i) {
      if (p.clips->clips[i] == p.clips->selectedClip) {
        EXPECT_EQ(p.source->clip(), p.clips->selectedClip);
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

TEST_F(VoiceClips, TheFirstPickIsTheSecondClipThenTheListRotates) {
  Player voice = makePlayer("Voice", 3);
  settle();
  EXPECT_EQ(picked(voice), 1);
  EXPECT_FALSE(voice.source->isPlaying()) << "only the quit confirmation speaks as it appears";
  std::vector<int> picks;
  for (int i = 0; i < 4; ++i) {
    // The counter moves first and then picks, going back to 0 at the end of the list: from 1 to 2,
    // then 0, 1 and 2. Changing the clip doesn't start it.
    voice.clips->changeAgain();
    picks.push_back(picked(voice));
  }
  EXPECT_EQ(picks, (std::vector<int>{2, 0, 1, 2}));
  EXPECT_FALSE(voice.source->isPlaying());
  // Playing also moves on first: from 2 it goes back to 0, and that clip is the one heard.
  voice.clips->playTheClip();
  EXPECT_EQ(picked(voice), 0);
  EXPECT_TRUE(voice.source->isPlaying());
}

TEST_F(VoiceClips, PlayersOfDifferentLengthsShareOneCounter) {
  // Creation order matters here: Five has to pick before Two for the numbers below to hold.
  Player five = makePlayer("Five", 5);
  Player two = makePlayer("Two", 2);
  settle();  // Five picks 1, Two resets the counter to 0
  EXPECT_EQ(picked(five), 1);
  EXPECT_EQ(picked(two), 0);
  for (int i = 0; i < 4; ++i) five.clips->changeAgain();
  EXPECT_EQ(picked(five), 4);
  EXPECT_EQ(ChangeClips::clipNumber, 4);
  // Past the end means back to 0, not a remainder: 5 % 2 would have picked clip 1. Five then
  // continues from Two's 0, not from its own last pick of 4.
  two.clips->changeAgain();
  EXPECT_EQ(picked(two), 0) << "a counter at 4 is past the end of a two-clip list";
  five.clips->changeAgain();
  EXPECT_EQ(picked(five), 1);
}

TEST_F(VoiceClips, TheCounterCarriesOverIntoTheNextScene) {
  ShellSceneBuilders builders = markerBuilders();
  // Filled in by the Home builder while the scene loads, so it holds null pointers until then.
  Player later{};
  builders.home = [&](engine::World& w) { later = makePlayer("Later", 4, &w); };
  useSceneList(std::move(builders));
  // Four clips leave room for the count 1, 2, 3 without a return to 0, which would hide a counter
  // that had been reset by the load.
  Player first = makePlayer("First", 4);
  settle();
  first.clips->changeAgain();
  EXPECT_EQ(picked(first), 2);
  world.loadScene(buildIndexOf(GameScene::Home));
  EXPECT_EQ(picked(later), 3);
}

TEST_F(VoiceClips, OnlyTheQuitConfirmationsCopySpeaksAsItAppears) {
  world.registerTemplate("ConfirmScreen", [this](engine::GameObject& root) {
    root.addBehaviour<engine::AudioSource>();
    root.addBehaviour<ChangeClips>().clips = clipList("Bye", 3);
  });
  // Carries the template's own name without the "(Clone)" ending, to show that only the copy's
  // full name makes a player speak.
  Player plain = makePlayer("ConfirmScreen", 3);
  engine::GameObject* copy = world.instantiate("ConfirmScreen");
  settle();
  EXPECT_FALSE(plain.source->isPlaying());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "ConfirmScreen(Clone)");
  EXPECT_TRUE(copy->getBehaviour<engine::AudioSource>()->isPlaying());
}

TEST_F(VoiceClips, AnEmptyListOrAMissingSourcePicksNothingAndOnlyLogs) {
  engine::GameObject& silent = make("NoClips");
  silent.addBehaviour<engine::AudioSource>();
  auto& empty = silent.addBehaviour<ChangeClips>();
  auto& sourceless = make("NoSource").addBehaviour<ChangeClips>();
  sourceless.clips = clipList("Line", 2);
  // Set before the first picks. The sourceless player moves from 1 past its two clips to 0, while
  // the empty one must leave the counter alone, both in settle and in the two direct calls below.
  ChangeClips::clipNumber = 1;
  settle();
  EXPECT_TRUE(support::logged("voice clips on NoClips: the list is empty"));
  EXPECT_TRUE(support::logged("voice clips on NoSource: no audio source"));
  EXPECT_EQ(empty.selectedClip, nullptr);
  empty.playTheClip();
  empty.changeAgain();
  EXPECT_EQ(ChangeClips::clipNumber, 0) << "only the sourceless player, with its two clips, moved it";
  EXPECT_EQ(sourceless.selectedClip, sourceless.clips[0]);
}

}  // namespace
}  // namespace shell::testing

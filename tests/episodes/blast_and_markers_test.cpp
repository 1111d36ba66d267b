/*
 * Covers the two ends of marking an item as done. The blast effect shows a shared object at the
 * position held in the store, waits, hides it, writes DONE under the item's key and then tells its
 * listeners. The marker set looks at such keys each frame and shows a coloured object for those
 * that hold DONE. The tests drive time with step() and advance() and compare the store with the
 * active flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "episodes/blast_effect.hpp"
#include "episodes/check_and_change_item.hpp"
#include "model/store_keys.hpp"
#include "tests/support/scene_fixture.hpp"

namespace episodes_test {
namespace {

namespace keys = model::keys;

class BlastEffectTest : public support::SceneFixture {
protected:
  engine::GameObject& effectObject = make("Effect");
  episodes::BlastEffect& effect = effectObject.addBehaviour<episodes::BlastEffect>();
  engine::GameObject& blast = make("Blast");
  // Tells whether the key was written before the announcement: a listener called too early would
  // record something other than DONE.
  std::vector<std::string> finishedWith;  // what the item key held when each finish was announced

  void SetUp() override {
    effect.blast = blast.handle();
    effect.disAppearTime = 1.5f;
    blast.setActive(false);
    // Starts away from the origin on all three axes, so a test expecting (0, 0, 0) passes only if
    // the effect really moves the blast, z included.
    blast.transform().setLocalPosition({4.0f, 4.0f, 3.0f});
    settle();
  }
};

TEST_F(BlastEffectTest, ShowsAtTheStoredPositionThenHidesMarksDoneAndAnnounces) {
  store.setFloat(keys::BLAST_X, -2.5f);
  store.setFloat(keys::BLAST_Y, 1.25f);
  effect.OnAnimationFinished.addListener([this] { finishedWith.push_back(store.getString("BGIFT")); });
  effect.EffectAppear("BGIFT");
  EXPECT_TRUE(blast.activeSelf());
  EXPECT_EQ(blast.transform().position(), (engine::Vec3{-2.5f, 1.25f, 0.0f}));

  // 1.4 s is just short of the 1.5 s wait; the further 0.2 s brings it to 1.6 s and past the end.
  advance(1.4f);
  EXPECT_TRUE(blast.activeSelf());
  EXPECT_FALSE(store.hasKey("BGIFT"));
  EXPECT_TRUE(finishedWith.empty());
  advance(0.2f);
  EXPECT_FALSE(blast.activeSelf());
  EXPECT_EQ(finishedWith, std::vector<std::string>{"DONE"}) << "announced once, after the key was written";
  // Long enough for several more waits, so a routine that repeated itself would show up as a
  // second entry.
  advance(5.0f);
  EXPECT_EQ(finishedWith.size(), 1u);
}

TEST_F(BlastEffectTest, ThePositionIsReadWhenTheBlastShowsNotEarlier) {
  store.setFloat(keys::BLAST_X, 1.0f);
  store.setFloat(keys::BLAST_Y, 1.0f);
  // A frame passes with the old position in the store, so an effect that cached it early would
  // show the blast at (1, 1).
  step();
  store.setFloat(keys::BLAST_X, 6.0f);  // another item tapped meanwhile
  store.setFloat(keys::BLAST_Y, -3.0f);
  effect.EffectAppear("CAKE");
  EXPECT_EQ(blast.transform().position(), (engine::Vec3{6.0f, -3.0f, 0.0f}));
}

TEST_F(BlastEffectTest, NoStoredPositionShowsAtTheOriginAndNoListenerIsNeeded) {
  effect.EffectAppear("VVEHICLE");
  EXPECT_EQ(blast.transform().position(), (engine::Vec3{0.0f, 0.0f, 0.0f}));
  advance(1.6f);
  EXPECT_EQ(store.getString("VVEHICLE"), "DONE");
}

TEST_F(BlastEffectTest, TwoBlastsInARowEachWriteTheirOwnKeyAndAnnounceOnce) {
  int announced = 0;
  effect.OnAnimationFinished.addListener([&announced] { ++announced; });
  effect.EffectAppear("JHAT");
  advance(0.5f);
  effect.EffectAppear("JSPOON");
  // Now at 1.6 s: the first blast ended at 1.5 s, while the second, begun at 0.5 s, runs until 2.0
  // s. The last advance reaches 2.1 s.
  advance(1.1f);
  EXPECT_EQ(store.getString("JHAT"), "DONE");
  EXPECT_FALSE(blast.activeSelf()) << "the first routine hides the shared blast";
  EXPECT_FALSE(store.hasKey("JSPOON"));
  advance(0.5f);
  EXPECT_EQ(store.getString("JSPOON"), "DONE");
  EXPECT_EQ(announced, 2);
}

TEST_F(BlastEffectTest, WithoutABlastObjectTheItemIsStillMarkedDone) {
  // An empty handle costs only the picture: the wait and the DONE mark go on, and the log mentions
  // the blast.
  effect.blast.reset();
  effect.EffectAppear("WCAKE");
  advance(1.6f);
  EXPECT_EQ(store.getString("WCAKE"), "DONE");
  EXPECT_TRUE(support::logged("blast"));
}

class ItemMarkerTest : public support::SceneFixture {
protected:
  engine::GameObject& setObject = make("Markers");
  episodes::CheckAndChangeItem& markers = setObject.addBehaviour<episodes::CheckAndChangeItem>();
  // Raw pointers in the order cake, fork, gift, spoon, hat, vehicle. The handles in SetUp and the
  // vectors compared in the tests depend on this order.
  std::vector<engine::GameObject*> marker;  // cake … vehicle

  void SetUp() override {
    for (const char* name : {"CakeColor", "ForkColor", "GiftColor", "SpoonColor", "HatColor", "VehicleColor"}) {
      marker.push_back(&make(name));
    }
    markers.cakeColorObject = marker[0]->handle();
    markers.forkColorObject = marker[1]->handle();
    markers.giftColorObject = marker[2]->handle();
    markers.spoonColorObject = marker[3]->handle();
    markers.hatColorObject = marker[4]->handle();
    markers.vehicleColorObject = marker[5]->handle();
    settle();
  }

  // The flags come in the order of marker, so {true, false, ...} means that only the cake shows.
  [[nodiscard]] std::vector<bool> shown() const {
    std::vector<bool> result;
    for (const engine::GameObject* object : marker) result.push_back(object->activeSelf());
    return result;
  }
};

TEST_F(ItemMarkerTest, AMarkerShowsExactlyWhileItsKeyHoldsDone) {
  markers.appendCharacter = "";
  store.setString("CAKE", "DONE");
  // Near misses: other letter case, an empty string, a number and a trailing space. The vehicle
  // key is absent altogether. All must count as not done.
  store.setString("FORK", "done");
  store.setString("GIFT", "");
  store.setInt("SPOON", 1);
  store.setString("HAT", "DONE ");
  step();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(ItemMarkerTest, TheLetterPicksTheEpisodesKeysAndAChangeOfLetterIsFollowed) {
  // The key is the letter followed by the item's name, so "V" and "VEHICLE" make "VVEHICLE". The
  // plain HAT key belongs to the empty letter and shows only after the change below.
  markers.appendCharacter = "V";
  store.setString("VCAKE", "DONE");
  store.setString("VVEHICLE", "DONE");
  store.setString("HAT", "DONE");
  step();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, true}));

  markers.appendCharacter = "";
  step();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(ItemMarkerTest, MarkersAreSetBackWithinAFrameAndFollowNewlyDoneItems) {
  markers.appendCharacter = "J";
  step();
  // Switched on from outside although JGIFT is not done; the next frame has to undo it.
  marker[2]->setActive(true);
  step();
  EXPECT_FALSE(marker[2]->activeSelf());
  store.setString("JGIFT", "DONE");
  step();
  EXPECT_TRUE(marker[2]->activeSelf());
}

TEST_F(ItemMarkerTest, AMissingMarkerIsReportedOnceAndTheOthersStillWork) {
  markers.hatColorObject.reset();
  markers.appendCharacter = "B";
  store.setString("BFORK", "DONE");
  step(3);
  EXPECT_TRUE(marker[1]->activeSelf());
  std::size_t lines = 0;
  // Three frames ran without the hat marker, so reporting it every frame would give three lines
  // instead of one.
  for (const std::string& line : support::loggedLines()) lines += line.find("HAT") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace episodes_test

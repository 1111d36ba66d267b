// The random player on the real game: a fresh store, a returning child's store and every episode
// entered directly, then every scene again on hand-edited stores; and the replay of a seed.
//
// TWEEKO_MONKEY_EVENTS sets the number of events of the main run (the long run sends 1,000,000);
// TWEEKO_MONKEY_SEED replaces its seeds by one. A broken promise prints the seed, the event and a
// replay script, written beside the test as monkey-seed-<seed>.tweeko.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "tests/reliability/hand_edited_store.hpp"
#include "tests/reliability/monkey_player.hpp"


namespace {

using reliability::MonkeyOptions;
using reliability::MonkeyPlayer;
using reliability::MonkeyResult;

// Without the variable the fallback stands. Text that is no number reads as 0 and is raised to 1,
// as are 0 and negative numbers, so a run always sends at least one event.
std::int64_t eventsFromEnvironment(std::int64_t fallback) {
  const char* text = std::getenv("TWEEKO_MONKEY_EVENTS");
  return text ? std::max<std::int64_t>(1, std::strtoll(text, nullptr, 10)) : fallback;
}

// An empty optional, not 0, stands for "not set", because 0 is a seed like any other; text that is
// no number also reads as 0.
std::optional<std::uint64_t> seedFromEnvironment() {
  const char* text = std::getenv("TWEEKO_MONKEY_SEED");
  if (!text) return std::nullopt;
  return std::strtoull(text, nullptr, 10);
}

// A child who has been here before: past the grown-ups' first launch, with a friend picked.
void returningChild(engine::ProgressStore& store) {
  store.setString(model::keys::FirstTime, model::values::YES);
  store.setString(model::keys::SelectedCharacter, "Kiv");
}

// One game of the main run: `what` goes to the log, the other two fields are copied into the
// player's options. A startScene of -1 plays on from the entry scene.
struct Game {
  std::string what;
  std::function<void(engine::ProgressStore&)> preset;
  int startScene = -1;
};

// The order of the list matters: a game's place in it decides its seed and whether it gets one of
// the remainder events. The episodes follow the three fixed games, each using its category number
// as the scene to start in.
std::vector<Game> gamesToPlay() {
  std::vector<Game> games{{"a fresh store from the entry scene", {}, -1},
                          {"a returning child from the entry scene", returningChild, -1},
                          {"a returning child dropped onto the home page", returningChild, 4}};
  // An episode is entered from its button on the home page, which records it as the chosen one.
  // Every other episode starts with items already done, one or two short of a gift box.
  for (const model::EpisodeInfo& info : model::kEpisodes) {
    // Odd category numbers start with 2 items, so the next new one is the third and reaches the
    // ThreeItems milestone; even ones start with 5. The items are the first entries of kItemKinds,
    // which therefore needs at least five.
    const std::size_t alreadyDone = info.categoryNumber % 2 == 1 ? 2 : 5;
    // The preset holds copies of info and alreadyDone, because it runs when a player starts its
    // game, long after this loop's variables are gone.
    games.push_back({fmt::format("a returning child in episode {}, {} items done", info.code, alreadyDone),
                     [info, alreadyDone](engine::ProgressStore& store) {
                       returningChild(store);
                       store.setString(model::keys::ChosenEpisode, info.code);
                       for (std::size_t i = 0; i < alreadyDone; ++i) {
                         store.setString(model::itemDoneKey(info.episode, model::kItemKinds[i].kind), model::values::DONE);
                       }
                       // Five items done lie beyond the three-item milestone, so it is stored as
                       // reached to match. With two items it stays unwritten and the game can
                       // still reach it during play.
                       if (alreadyDone > 3) {
                         store.setString(model::milestoneKey(info.episode, model::Milestone::ThreeItems), model::values::YES);
                       }
                     },
                     info.categoryNumber});
  }
  return games;
}

// Sums over the runs of one test. The items and gifts are each run's figures at its end, added up
// across separate stores.
struct Totals {
  std::int64_t events = 0;
  std::uint64_t frames = 0;
  std::uint64_t checks = 0;
  int restarts = 0;
  int links = 0;
  int rightAnswers = 0;
  int grants = 0;
  int itemsDone = 0;
  int giftsOwned = 0;

  void add(const MonkeyResult& result) {
    events += result.eventsSent;
    frames += result.framesRun;
    checks += result.invariantChecks;
    restarts += result.restarts;
    links += result.linksOpened;
    rightAnswers += result.gateAnsweredRight;
    grants += result.giftGrants;
    itemsDone += result.itemsDone;
    giftsOwned += result.giftsOwned;
  }
};

// Plays the options again with recording on, up to the broken promise, and says how to replay it.
std::string explainFailure(const MonkeyOptions& options, const MonkeyResult& failed) {
  // Copying all the options keeps the seed, preset, start scene and afterEvent hook, which
  // together decide how the game goes; only recording and the length change.
  MonkeyOptions again = options;
  again.record = true;
  // Events count from 0, so a failure at event 4 needs 5 events to happen again.
  again.events = failed.failedAtEvent + 1;
  const MonkeyResult recorded = MonkeyPlayer(again).run();
  const std::string path = fmt::format("monkey-seed-{}.tweeko", options.seed);
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the
  // script is complete on disk before the message names it.
  std::ofstream(path) << fmt::format("# seed {}, start scene {}: {}\n", options.seed, options.startScene,
                                     failed.failure)
                      << recorded.replay;
  // Only the last 1500 characters go into the message: a script of 2000 is shown from position
  // 500, perhaps in mid-line. The comparison keeps the unsigned subtraction from wrapping on
  // shorter scripts.
  const std::size_t tail = recorded.replay.size() > 1500 ? recorded.replay.size() - 1500 : 0;
  // The "yes" or "no" compares the two failure texts, so a "no" warns that the second run did not
  // break in the same way and the script may not show the reported fault.
  return fmt::format("{}\nreplay script ({} frames, the same failure: {}): {}\nits end:\n{}", failed.failure,
                     recorded.framesRun, recorded.failure == failed.failure ? "yes" : "no", path,
                     recorded.replay.substr(tail));
}

TEST(MonkeyPlayer, NoInputLosesProgressGrantsTwiceOrOpensALinkPastTheGate) {
  const std::int64_t events = eventsFromEnvironment(9000);
  const std::vector<Game> games = gamesToPlay();
  // The events are shared out over the games; the first ones take the remainder.
  const auto gameCount = static_cast<std::int64_t>(games.size());
  const std::int64_t perGame = std::max<std::int64_t>(1, events / gameCount);
  // With 13 games, 9000 events would give 692 each and a remainder of 4, so the first four games
  // would play 693. With fewer events than games each still plays one, and there is no remainder
  // to share.
  const std::int64_t remainder = events > gameCount ? events % gameCount : 0;
  const std::optional<std::uint64_t> onlySeed = seedFromEnvironment();
  Totals totals;
  for (std::size_t i = 0; i < games.size(); ++i) {
    MonkeyOptions options;
    // A seed from the environment serves every game; otherwise the seeds lie 101 apart, so no two
    // games share a seed or a replay file name.
    options.seed = onlySeed.value_or(20261223u + 101u * i);
    options.events = perGame + (static_cast<std::int64_t>(i) < remainder ? 1 : 0);
    options.preset = games[i].preset;
    options.startScene = games[i].startScene;
    // Printed before the game is played, so that the seed is in the log even if the run crashes or
    // hangs.
    std::fprintf(stderr, "monkey: seed %llu, %lld events, %s\n", static_cast<unsigned long long>(options.seed),
                 static_cast<long long>(options.events), games[i].what.c_str());
    // The player takes its own copy of the options, which leaves these intact for explainFailure
    // to play again.
    const MonkeyResult result = MonkeyPlayer(options).run();
    totals.add(result);
    // ADD_FAILURE does not end the test, so the remaining games are still played.
    if (!result.failure.empty()) ADD_FAILURE() << explainFailure(options, result);
    std::string scenes;
    for (const auto& [scene, frames] : result.scenesSeen) scenes += fmt::format(" {}:{}", scene, frames);
    std::fprintf(stderr, "monkey:   frames per scene:%s; gift grants %d, items done %d, gifts owned %d\n",
                 scenes.c_str(), result.giftGrants, result.itemsDone, result.giftsOwned);
  }
  std::fprintf(stderr,
               "monkey: events sent %lld, frames %llu, invariant checks %llu, restarts %d, right answers to the "
               "gate %d, links opened %d\n",
               static_cast<long long>(totals.events), static_cast<unsigned long long>(totals.frames),
               static_cast<unsigned long long>(totals.checks), totals.restarts, totals.rightAnswers, totals.links);
  // The larger of the two covers the case of fewer events than games, where each game's minimum of
  // one raises the sum. A run cut short by a broken promise sends fewer and shows up here too.
  EXPECT_EQ(totals.events, std::max(events, gameCount));
}

TEST(MonkeyPlayer, EveryHandEditedValueInEveryKeyIsPlayedInEveryScene) {
  constexpr int kLastScene = 10;
  constexpr std::int64_t kEventsPerScene = 12;
  Totals totals;
  for (std::size_t edit = 0; edit < reliability::oddValues().size(); ++edit) {
    for (int scene = 0; scene <= kLastScene; ++scene) {
      MonkeyOptions options;
      // The step of 16 is wider than the 11 scenes, so seeds never meet: edit 0 ends at 7010 and
      // edit 1 begins at 7016.
      options.seed = 7000u + 16u * edit + static_cast<std::uint64_t>(scene);
      options.events = kEventsPerScene;
      options.preset = [edit](engine::ProgressStore& store) { reliability::applyHandEdit(store, edit); };
      options.startScene = scene;
      const MonkeyResult result = MonkeyPlayer(options).run();
      totals.add(result);
      // The edit's number is part of the message because the script holds only inputs; playing it
      // again needs the same edited store.
      if (!result.failure.empty()) ADD_FAILURE() << "hand edit " << edit << ": " << explainFailure(options, result);
    }
  }
  std::fprintf(stderr, "hand-edited stores: %zu edits of %zu keys, events sent %lld, invariant checks %llu\n",
               reliability::oddValues().size(), reliability::everyGameKey().size(),
               static_cast<long long>(totals.events), static_cast<unsigned long long>(totals.checks));
}

// The checks themselves: each broken promise is caught at the event that broke it, with its seed.
TEST(MonkeyPlayer, EachBrokenPromiseIsCaughtAtItsEventWithTheSeed) {
  // The lambdas below capture both keys by reference, so these strings must outlive every run in
  // this test.
  const std::string cakeDone(model::itemDoneKey(model::Episode::Birthday, model::ItemKind::Cake));
  const std::string milestone(model::milestoneKey(model::Episode::Birthday, model::Milestone::ThreeItems));
  struct Case {
    std::string what;
    std::function<void(engine::World&, std::int64_t)> breakIt;
    std::string message;
  };
  const std::vector<Case> cases{
      {"a done item undone", [&](engine::World& world, std::int64_t) { world.store().setString(cakeDone, "NO"); },
       "\"CAKE\" held \"DONE\""},
      {"a milestone taken back",
       [&](engine::World& world, std::int64_t event) {
         // A milestone can only be taken back once a check has seen it reached: event 4 writes
         // YES, event 5 writes NO, and the failure is due at 5.
         world.store().setString(milestone, event == 4 ? "YES" : "NO");
       },
       "went from YES"},
      {"a link past the gate",
       [](engine::World& world, std::int64_t) { world.device().openLink("https://example.org/"); },
       "without the parents' sum"},
      {"a gift granted on the home page",
       [](engine::World& world, std::int64_t) { world.store().setString(model::keys::VEHICLEORPROP, "VEHICLE"); },
       "outside the episodes"},
  };
  for (const Case& broken : cases) {
    MonkeyOptions options;
    options.seed = 99;
    options.events = 8;
    options.preset = [&](engine::ProgressStore& store) {
      returningChild(store);
      // The cake is done before the game starts, so the checks already have a good value to miss
      // when the first case overwrites it.
      store.setString(cakeDone, model::values::DONE);
    };
    options.startScene = 4;
    options.afterEvent = [&broken](engine::World& world, std::int64_t event) {
      // Events 0 to 3 are left alone, so a check that fails without cause is noticed by its wrong
      // event number.
      if (event >= 4) broken.breakIt(world, event);
    };
    const MonkeyResult result = MonkeyPlayer(options).run();
    EXPECT_EQ(result.failedAtEvent, broken.what == "a milestone taken back" ? 5 : 4) << broken.what;
    EXPECT_NE(result.failure.find(broken.message), std::string::npos) << broken.what << ": " << result.failure;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(result.failure.rfind("seed 99, event ", 0), 0u) << result.failure;
  }
}

TEST(MonkeyReplay, ASeedAndItsScriptPlayTheSameFramesAndStateThreeTimesOutOfThree) {
  MonkeyOptions options;
  options.seed = 424242;
  options.events = 400;
  options.preset = returningChild;
  options.record = true;
  const MonkeyResult first = MonkeyPlayer(options).run();
  // The test ends here on a failure, since a run that stopped early is no yardstick for the
  // others.
  ASSERT_TRUE(first.failure.empty()) << first.failure;
  ASSERT_FALSE(first.replay.empty());
  for (int run = 0; run < 3; ++run) {
    const MonkeyResult again = MonkeyPlayer(options).run();
    EXPECT_EQ(again.framesRun, first.framesRun) << "run " << run;
    EXPECT_EQ(again.stateHash, first.stateHash) << "run " << run;
    EXPECT_EQ(again.replay, first.replay) << "run " << run;

    // Here the inputs come from the script instead of the random choices. Only the figures that
    // replay fills are compared.
    const MonkeyResult replayed = MonkeyPlayer(options).replay(first.replay);
    EXPECT_EQ(replayed.framesRun, first.framesRun) << "replay " << run;
    EXPECT_EQ(replayed.stateHash, first.stateHash) << "replay " << run;
    // The hash sees only the final state; this count also catches writes that differed on the way
    // but ended at the same values.
    EXPECT_EQ(replayed.changingWrites, first.changingWrites) << "replay " << run;
  }
  // Another seed plays another game: the hash tells runs apart.
  options.seed += 1;
  // Without this, a hash that never changed would pass every comparison above.
  EXPECT_NE(MonkeyPlayer(options).run().stateHash, first.stateHash);
}

}  // namespace

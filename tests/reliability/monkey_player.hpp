#pragma once

// A seeded random player: it plays the real game headless the way a crowd of small children
// would (taps, drags, several fingers, the back key, Yes and No), mostly on things that react to a
// tap, and checks after every event that no progress was lost or granted twice and that no link
// left the game without the parents' sum. The same seed plays the same game frame for frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device.hpp"
#include "engine/handle.hpp"
#include "engine/input.hpp"
#include "engine/memory_progress_store.hpp"
#include "engine/world.hpp"

namespace reliability {

// The store the player's game runs on: the in-memory store, with a tally of what reaches it.
class WatchedStore final : public engine::ProgressStore {
public:
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const override;
  [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  [[nodiscard]] bool hasKey(std::string_view key) const override;
  [[nodiscard]] bool stringEquals(std::string_view key, std::string_view value) const override;
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;

  [[nodiscard]] const engine::MemoryProgressStore& inner() const { return inner_; }
  // Forgets the writes so far: what the store held before the game started is no grant.
  void startWatching();
  // Writes the game made, and those of them that held another value (or type) than the key had.
  [[nodiscard]] std::uint64_t writes() const { return writes_; }
  [[nodiscard]] std::uint64_t writesThatChanged() const { return writesThatChanged_; }
  // Gift grants ("VEHICLEORPROP" written) per scene the write was made in.
  [[nodiscard]] const std::map<std::string, int, std::less<>>& grantsByScene() const { return grants_; }
  // The scene the game is playing; the player keeps it current before every frame.
  std::string currentScene;

private:
  void tally(std::string_view key, const engine::StoreValue& value);

  engine::MemoryProgressStore inner_;
  std::uint64_t writes_ = 0;
  std::uint64_t writesThatChanged_ = 0;
  std::map<std::string, int, std::less<>> grants_;
};

struct MonkeyOptions {
  std::uint64_t seed = 1;
  std::int64_t events = 1000;
  // Fills the store before the game starts (hand-edited values, a game already played …).
  std::function<void(engine::ProgressStore&)> preset;
  // The build index the game jumps to once the entry scene has made its kept objects; -1 plays
  // from the entry scene on. A restart after Yes always begins at the entry scene.
  int startScene = -1;
  // Keeps every input as lines of a replay script.
  bool record = false;
  // Runs after every event, before the checks: a test of the checks breaks a promise here.
  std::function<void(engine::World&, std::int64_t event)> afterEvent;
};

struct MonkeyResult {
  std::int64_t eventsSent = 0;
  std::uint64_t framesRun = 0;
  std::uint64_t invariantChecks = 0;
  std::uint64_t stateHash = 0;
  int restarts = 0;          // the game closed by Yes and was started again on the same store
  int linksOpened = 0;
  int gateAnsweredRight = 0;
  int giftGrants = 0;
  int itemsDone = 0;         // item-done keys holding "DONE" at the end
  int giftsOwned = 0;        // ownership keys holding their owned value at the end
  std::uint64_t storeWrites = 0;
  std::uint64_t changingWrites = 0;
  std::map<std::string, int, std::less<>> scenesSeen;  // frames per scene
  std::string failure;       // empty when every invariant held
  std::int64_t failedAtEvent = -1;
  std::string replay;        // the script, when recorded
};

class MonkeyPlayer {
public:
  explicit MonkeyPlayer(MonkeyOptions options);
  ~MonkeyPlayer();
  MonkeyPlayer(const MonkeyPlayer&) = delete;
  MonkeyPlayer& operator=(const MonkeyPlayer&) = delete;

  // Plays every event (or up to the first broken invariant) and says what happened.
  MonkeyResult run();

  // Plays a recorded script (the lines `run` records) on a new game set up by the same options:
  // the seed, the preset and the start scene. Fills frames, hash and store figures.
  MonkeyResult replay(std::string_view script);

  // A hash of the store's contents (keys in order, type and exact bits) and of the active
  // objects (names, places), for telling two runs apart.
  [[nodiscard]] static std::uint64_t stateHash(const engine::MemoryProgressStore& store, const engine::World& world);

private:
  struct Target {
    engine::Vec2 at;
    int weight = 1;
  };

  void startGame();
  void step();
  void queueMove(engine::Vec2 at);
  void queueDown(engine::Vec2 at);
  void queueUp(engine::Vec2 at);
  void queueTouch(int finger, engine::TouchPhase phase, engine::Vec2 at);
  void queueBack();
  void clickAt(engine::Vec2 at);

  void sendOneEvent();
  void tapSomething();
  void dragSomething();
  void dragAPieceHome();
  void manyFingers();
  void yesOrNo();
  void idle();

  void collectTargets();
  [[nodiscard]] engine::Vec2 pickTarget();
  [[nodiscard]] engine::Vec2 randomPoint();
  [[nodiscard]] int uniform(int lowInclusive, int highInclusive);
  [[nodiscard]] bool chance(double p);

  void watchTheGates();
  void checkLinksAfterFrame();
  void checkAfterEvent();
  void fail(std::string what);
  void finishFigures();
  [[nodiscard]] std::string sceneName() const;

  MonkeyOptions options_;
  std::mt19937_64 random_;
  WatchedStore store_;
  engine::RecordingDevice device_;
  std::unique_ptr<engine::World> world_;
  MonkeyResult result_;

  std::vector<Target> targets_;
  struct PuzzleMove {
    engine::Vec2 from;
    engine::Vec2 to;
  };
  std::vector<PuzzleMove> puzzleMoves_;  // loose puzzle pieces and their places
  int targetWeights_ = 0;

  // The parents' area of the home page and the visit in progress.
  std::string lastScene_;
  engine::Handle<engine::GameObject> parentsArea_;
  std::vector<engine::Handle<engine::GameObject>> gates_;
  bool areaWasShown_ = false;
  std::vector<bool> gateWasShown_;
  bool answeredRightThisVisit_ = false;
  std::size_t linksSeen_ = 0;
  int closesSeen_ = 0;

  // What the checks remember between events.
  std::map<std::string, std::string, std::less<>> keptValues_;  // key -> the good value it reached
  std::map<std::string, int, std::less<>> milestoneYesCount_;
  std::map<std::string, bool, std::less<>> milestoneWasYes_;
  std::uint64_t changingWritesSeen_ = 0;
  std::uint64_t innerChangesSeen_ = 0;
  std::int64_t eventIndex_ = 0;
  int pendingFrames_ = 0;  // frames not yet written to the script
};

}  // namespace reliability

// Two copies of the game on one progress file, each a real process, while a cleaner or a parent
// removes and replaces the names beside the file between their frames: only the first copy ever
// writes, and every frame it reported saved is in the file afterwards.

#include <functional>

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/crash_frames.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using store_test::ChildProcess;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a stepped copy said after a frame.
struct Step {
  std::int64_t saved = -1;
  bool persistent = false;
};

Step playFrame(ChildProcess& copy) {
  copy.send("frame");
  const std::optional<std::string> line = copy.readLine(Clock::now() + std::chrono::seconds(30));
  Step step;
  if (!line) {
    ADD_FAILURE() << "a copy of the game said nothing";
    return step;
  }
  int frame = 0;
  long long saved = 0;
  int persistent = 0;
  if (std::sscanf(line->c_str(), "frame %d saved %lld persistent %d", &frame, &saved, &persistent) != 3) {
    ADD_FAILURE() << "a copy of the game said: " << *line;
    return step;
  }
  return {saved, persistent == 1};
}

std::unique_ptr<ChildProcess> startCopy(const fs::path& file) {
  return std::make_unique<ChildProcess>(std::vector<std::string>{store_test::childProgram(), "stepped", file.string()});
}

void replaceWith(const fs::path& name, std::string_view bytes) {
  const fs::path fresh = name.string() + ".tmp";
  store_test::writeFile(fresh, bytes);
  fs::rename(fresh, name);
}

void plantLink(const fs::path& name, const fs::path& target) {
  std::error_code error;
  fs::remove(name, error);
  fs::create_symlink(target, name);
}

// What happens to the names beside the store between two frames, one after another, round and round.
std::vector<std::function<void(const fs::path&, const fs::path&)>> tidyUps() {
  const auto name = [](const fs::path& file, std::string_view suffix) { return fs::path(file.string() + std::string(suffix)); };
  const auto remove = [name](std::string_view suffix) {
    return [name, suffix](const fs::path& file, const fs::path&) {
      std::error_code error;
      fs::remove(name(file, suffix), error);
    };
  };
  return {
      remove("-changes"),
      [name](const fs::path& file, const fs::path&) {
        // An old copy of the log put back in its place.
        std::error_code error;
        fs::copy_file(name(file, "-changes"), name(file, "-changes.old"), fs::copy_options::overwrite_existing, error);
        fs::rename(name(file, "-changes.old"), name(file, "-changes"), error);
      },
      remove("-wal"),
      remove(".lock"),
      [name](const fs::path& file, const fs::path&) { replaceWith(name(file, ".lock"), ""); },
      [name](const fs::path& file, const fs::path& outside) { plantLink(name(file, "-changes"), outside); },
      remove("-shm"),
      [name](const fs::path& file, const fs::path&) { replaceWith(name(file, "-wal"), ""); },
      [name](const fs::path& file, const fs::path& outside) { plantLink(name(file, "-wal"), outside); },
      [name](const fs::path& file, const fs::path&) { replaceWith(name(file, "-changes"), std::string(4096, 'z')); },
      [name](const fs::path& file, const fs::path& outside) { plantLink(name(file, "-shm"), outside); },
  };
}

// Route by route: the second copy playing and closing while the first still plays, the second
// only opening and closing, and the first killed at the end, so that nothing its closing would do
// can hide a lost frame.
TEST(SqliteProgressStoreSecondCopy, OnlyTheFirstCopyWritesAndKeepsEverySavedFrameWhateverHappensToTheNamesBeside) {
  const TempDir dir;
  const fs::path file = dir / "progress.sqlite3";
  const fs::path outside = dir / "outside.txt";
  constexpr std::string_view kOutside = "a parent's file that a planted link points at";
  store_test::writeFile(outside, kOutside);

  const auto actions = tidyUps();
  constexpr int kRounds = 44;
  std::unique_ptr<ChildProcess> first = startCopy(file);
  std::unique_ptr<ChildProcess> second;
  std::int64_t saved = 0;
  int secondCopies = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Step step = playFrame(*first);
    ASSERT_TRUE(step.persistent) << "the first copy saves";
    ASSERT_GT(step.saved, saved);
    saved = step.saved;
    if (round % 3 == 0) {
      second = startCopy(file);
      ++secondCopies;
    }
    if (second) {
      EXPECT_FALSE(playFrame(*second).persistent) << "a second copy never saves";
      if (round % 3 == 2) {
        second->send("close");
        EXPECT_EQ(second->wait(), 0);
        second.reset();
      }
    }
    actions[static_cast<std::size_t>(round) % actions.size()](file, outside);
  }
  // The last frame comes after the last tidy-up, which it must survive too.
  const Step last = playFrame(*first);
  ASSERT_TRUE(last.persistent);
  saved = last.saved;
  first->kill();
  if (second) second->kill();

  EXPECT_EQ(store_test::readFile(outside), kOutside) << "nothing is written through a link";
  const platform::SqliteProgressStore next(file);
  EXPECT_TRUE(next.persistent());
  EXPECT_EQ(crash_frames::frameHeld(next), saved) << "every frame the first copy saved, and no other";
  EXPECT_GT(secondCopies, 10);
}

}  // namespace

// A store that cannot be written (a read-only disk, folder or file) still shows the child every
// saved frame, its log of changes over its rows, and says once that nothing will be saved.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/platform/store/store_test_support.hpp"

namespace {

using store_test::ChildProcess;
using store_test::TempDir;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uid_t kNobody = 65534;

// A game killed after `frames` frames: its last ones lie in its log of changes, not yet in the rows.
void playAndKill(const fs::path& file, int frames) {
  // The frames are played in a process of their own because a store closed in the ordinary way
  // would not leave the files as a kill does.
  ChildProcess game({store_test::childProgram(), "stepped", file.string()});
  for (int i = 0; i < frames; ++i) {
    game.send("frame");
    // Waiting for an answer to each frame keeps the kill from overtaking frames still on their
    // way. The 30 seconds are counted anew for each one.
    ASSERT_TRUE(game.readLine(Clock::now() + std::chrono::seconds(30)));
  }
  game.kill();
}

// Every name under the folder belongs to the unprivileged user, who then meets its permissions.
void giveToNobody(const fs::path& dir) {
  // Only root may give files away. Any other user already owns what the test made and is bound by
  // its permissions, so there is nothing to change.
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    // lchown changes a link itself and not the file it leads to. The iterator leaves out the
    // starting folder, hence the separate chown above.
    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
  }
}

// The defaults are values the test rejects, so a child that dies without a word fails the checks
// instead of passing them.
struct Shown {
  std::optional<std::string> skipped;
  bool persistent = true;
  std::int64_t frame = -1;
  std::vector<std::string> lines;
};

// Reads the child's report line by line until "done", or until no line comes: "frame 23" gives 23,
// "persistent 0" gives false, and lines with other beginnings are ignored.
Shown show(std::vector<std::string> args) {
  ChildProcess child(std::move(args));
  Shown shown;
  while (const std::optional<std::string> line = child.readLine(Clock::now() + std::chrono::seconds(60))) {
    if (line->starts_with("skip ")) shown.skipped = line->substr(5);
    if (line->starts_with("persistent ")) shown.persistent = *line == "persistent 1";
    if (line->starts_with("frame ")) shown.frame = std::stoll(line->substr(6));
    if (line->starts_with("log ")) shown.lines.push_back(line->substr(4));
    if (*line == "done") break;
  }
  return shown;
}

struct ReadOnlyCase {
  const char* name;
  std::function<void(const fs::path& folder, const fs::path& file)> prepare;
  // The arguments for the child that opens the store. The test does not open it itself: run as
  // root, it would pass straight through the permission bits.
  std::function<std::vector<std::string>(const fs::path& folder, const fs::path& file)> command;
};

TEST(SqliteProgressStoreReadOnly, AStoreThatCannotBeWrittenShowsEverySavedFrame) {
  const std::string child = store_test::childProgram();
  const std::vector<ReadOnlyCase> cases = {
      {"a read-only file",
       [](const fs::path& folder, const fs::path& file) {
         // The temporary folder above is given away too, so that its new owner can still pass
         // through it to the store.
         giveToNobody(folder.parent_path());
         // Only the files lose their write permission; the folder keeps its own, so new names
         // could still be made there.
         for (const fs::directory_entry& entry : fs::directory_iterator(folder)) ::chmod(entry.path().c_str(), 0400);
         (void)file;
       },
       [&child](const fs::path&, const fs::path& file) {
         return std::vector<std::string>{child, "unprivileged", "show", file.string()};
       }},
      {"a read-only folder",
       [](const fs::path& folder, const fs::path&) {
         // The reverse of the case above: with the folder at 0500 its owner can enter and list it
         // but not create, rename or delete names, while the files keep their modes.
         giveToNobody(folder.parent_path());
         ::chmod(folder.c_str(), 0500);
       },
       [&child](const fs::path&, const fs::path& file) {
         return std::vector<std::string>{child, "unprivileged", "show", file.string()};
       }},
      {"a read-only disk", [](const fs::path&, const fs::path&) {},
       [&child](const fs::path& folder, const fs::path& file) {
         return std::vector<std::string>{child, "read-only-mount", folder.string(), "show", file.string()};
       }},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path folder = dir / "tweeko";
    fs::create_directory(folder);
    const fs::path file = folder / "progress.sqlite3";
    constexpr int kFrames = 23;
    playAndKill(file, kFrames);
    c.prepare(folder, file);
    // Taken after prepare, so that its changes of owner and mode are not mistaken for something
    // the store did.
    const store_test::FolderContents before = store_test::folderContents(folder);
    const Shown shown = show(c.command(folder, file));
    ::chmod(folder.c_str(), 0700);
    // By now the folder is writable again, so a skipped case can be cleaned up as well. It moves
    // on to the next case rather than ending the whole test.
    if (shown.skipped) {
      std::printf("%s: skipped, %s\n", c.name, shown.skipped->c_str());
      continue;
    }
    EXPECT_FALSE(shown.persistent);
    EXPECT_EQ(shown.frame, kFrames) << "every saved frame shows";
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_NE(shown.lines[0].find("will be saved"), std::string::npos) << shown.lines[0];
    EXPECT_EQ(store_test::folderContents(folder), before) << "nothing was written";
  }
}

}  // namespace

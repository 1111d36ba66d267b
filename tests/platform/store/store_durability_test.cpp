// A store saves only where every commit survives a power cut: write-ahead logging with a full
// sync. Where the file cannot be had that way the store refuses it: the run plays from memory
// and the file is left as it is.

#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/store_test_support.hpp"
#include "tests/platform/store/vfs_shim.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

// Answers the store file's pragmas the way a file system or a build of SQLite that cannot give
// those guarantees would.
class WeakDurabilityVfs final : public store_test::VfsShim {
public:
  enum class Weakness {
    SyncCannotBeSet,     // setting synchronous fails
    SyncStaysNormal,     // setting synchronous is accepted, and it reads back as NORMAL
    SyncStaysOff,        // … as OFF
    NoWriteAheadLogging  // journal_mode stays "delete"
  };

  explicit WeakDurabilityVfs(Weakness weakness) : weakness_(weakness) {}

private:
  int fileControl(File& f, int op, void* arg) override {
    if (op != SQLITE_FCNTL_PRAGMA || !f.name.ends_with("/progress.sqlite3")) return VfsShim::fileControl(f, op, arg);
    char** words = static_cast<char**>(arg);  // [result, pragma, its argument or null]
    const std::string_view pragma = words[1];
    const bool setting = words[2] != nullptr;
    if (pragma == "synchronous") {
      switch (weakness_) {
        case Weakness::SyncCannotBeSet:
          if (setting) return SQLITE_ERROR;
          break;
        case Weakness::SyncStaysNormal:
        case Weakness::SyncStaysOff:
          if (!setting) words[0] = sqlite3_mprintf("%s", weakness_ == Weakness::SyncStaysNormal ? "1" : "0");
          return SQLITE_OK;
        case Weakness::NoWriteAheadLogging:
          break;
      }
    }
    if (pragma == "journal_mode" && setting && weakness_ == Weakness::NoWriteAheadLogging) {
      words[0] = sqlite3_mprintf("delete");
      return SQLITE_OK;
    }
    return VfsShim::fileControl(f, op, arg);
  }

  Weakness weakness_;
};

struct WeakCase {
  const char* name;
  WeakDurabilityVfs::Weakness weakness;
};

TEST(SqliteProgressStoreDurability, AFileThatCannotBeSyncedFullyIsRefused) {
  const std::vector<WeakCase> cases = {
      {"synchronous cannot be set", WeakDurabilityVfs::Weakness::SyncCannotBeSet},
      {"synchronous stays NORMAL", WeakDurabilityVfs::Weakness::SyncStaysNormal},
      {"synchronous stays OFF", WeakDurabilityVfs::Weakness::SyncStaysOff},
      {"no write-ahead logging", WeakDurabilityVfs::Weakness::NoWriteAheadLogging},
  };
  for (const WeakCase& c : cases) {
    for (const bool saved : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (saved ? ", saved progress" : ", a first start"));
      const TempDir dir;
      const fs::path file = dir / "progress.sqlite3";
      if (saved) {
        SqliteProgressStore store(file);
        store.setString("DL", "Tobu");
      }
      const std::string before = saved ? store_test::readFile(file) : std::string();
      {
        const WeakDurabilityVfs vfs(c.weakness);
        const LogCapture log;
        SqliteProgressStore store(file);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(log.lines().size(), 1u);
        if (saved) {
          EXPECT_EQ(store.getString("DL"), "Tobu") << "what was saved is shown";
        }
        store.setString("DL", "Kiv");
        store.endFrame();
        store.flush();
        EXPECT_EQ(store.getString("DL"), "Kiv") << "the game goes on from memory";
        EXPECT_EQ(store.committedFrames(), 0u) << "nothing is reported saved";
      }
      if (saved) {
        EXPECT_EQ(store_test::readFile(file), before) << "the file is left as it was";
      }
    }
  }
}

}  // namespace

// Bad store files of every kind: empty, cut off at every page, with flipped bytes, not SQLite at
// all, a folder in its place, a file this run may not write, a log of another database beside
// it. Every time the game starts and plays; a damaged file is set aside whole with its log, a
// file that is not ours to change is left exactly as it was, what can be read is kept, one line
// is logged, and no value the child saved is shown changed.

#include <unistd.h>

#include <functional>
#include <random>

#include "platform/store/sqlite_progress_store.hpp"
#include "platform/store/store_files.hpp"
#include "tests/platform/store/store_inspection.hpp"
#include "tests/platform/store/store_test_support.hpp"
#include "tests/platform/store/vfs_shim.hpp"

namespace {

using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

namespace fs = std::filesystem;

constexpr const char* kStoreName = "progress.sqlite3";

// A store of a few hundred entries of all three types, some of them spanning several pages.
engine::StoreMap richProgress(std::string_view tag) {
  engine::StoreMap values;
  for (int i = 0; i < 300; ++i) {
    const std::string key = std::string(tag) + ".key." + std::to_string(i);
    switch (i % 4) {
      case 0: values.setString(key, std::to_string(i) + std::string(static_cast<std::size_t>(50 + i * 7), 'v')); break;
      case 1: values.setInt(key, i * 104729 - 5000000); break;
      case 2: values.setFloat(key, static_cast<float>(i) / 7.0f); break;
      default: values.setString(key, i % 40 == 3 ? std::string(9000, static_cast<char>('a' + i % 26)) : "YES_4"); break;
    }
  }
  return values;
}

void writeValues(engine::ProgressStore& store, const engine::StoreMap& values) {
  for (const auto& [key, value] : values) {
    if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
    if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
    if (const auto* number = std::get_if<float>(&value)) store.setFloat(key, *number);
  }
}

void writeStore(const fs::path& file, const engine::StoreMap& values) {
  SqliteProgressStore store(file);
  writeValues(store, values);
}

// What a store shows of the original progress.
struct Shown {
  int exact = 0;
  int changed = 0;  // present with another value
  int missing = 0;
};

Shown compare(const engine::ProgressStore& store, const engine::StoreMap& original) {
  Shown shown;
  for (const auto& [key, value] : original) {
    if (!store.hasKey(key)) {
      ++shown.missing;
      continue;
    }
    const bool same = std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) return store.stringEquals(key, v);
          if constexpr (std::is_same_v<T, std::int32_t>) return store.getInt(key, 1) == v && store.getInt(key, 2) == v;
          if constexpr (std::is_same_v<T, float>) {
            return engine::sameStoreValue(store.getFloat(key, 1.0f), v) &&
                   engine::sameStoreValue(store.getFloat(key, 2.0f), v);
          }
        },
        value);
    ++(same ? shown.exact : shown.changed);
  }
  return shown;
}

enum class Outcome { Sound, SetAside, LeftAlone };

std::vector<fs::path> setAsideDatabases(const fs::path& dir) {
  std::vector<fs::path> databases;
  for (const fs::path& file : store_test::filesStartingWith(dir, std::string(kStoreName) + ".broken-")) {
    const std::string name = file.filename().string();
    const auto isSidecar = [&name](std::string_view suffix) { return name.ends_with(suffix); };
    if (std::none_of(platform::kSidecarSuffixes.begin(), platform::kSidecarSuffixes.end(), isSidecar)) {
      databases.push_back(file);
    }
  }
  return databases;
}

struct Verdict {
  Outcome outcome = Outcome::Sound;
  Shown shown;
};

// Starts the game on the bad file in `dir` and checks everything a start must keep. `changedAllowed`
// is how many values the damage may have changed without SQLite seeing it (a flipped byte in a value).
Verdict startOnBadFile(const fs::path& dir, const engine::StoreMap& original, int changedAllowed) {
  const fs::path file = dir / kStoreName;
  const store_test::FolderContents before = store_test::folderContents(dir);
  Verdict verdict;
  std::vector<std::string> lines;
  bool persistent = false;
  {
    const LogCapture log;
    std::optional<SqliteProgressStore> store;
    EXPECT_NO_THROW(store.emplace(file));
    if (!store) return verdict;
    verdict.shown = compare(*store, original);
    store->setString("probe", "YES");
    store->endFrame();
    EXPECT_TRUE(store->stringEquals("probe", "YES")) << "the game plays on";
    persistent = store->persistent();
    store.reset();
    lines = log.lines();
  }
  EXPECT_LE(verdict.shown.changed, changedAllowed) << "values shown changed";
  for (const std::string& line : lines) EXPECT_EQ(line.find(dir.string()), std::string::npos) << line;

  const std::vector<fs::path> setAside = setAsideDatabases(dir);
  const auto kept = [&before](const char* suffix) {
    const auto found = before.find(std::string(kStoreName) + suffix);
    return found == before.end() ? std::optional<std::string>() : std::optional<std::string>(found->second);
  };
  if (!setAside.empty()) {
    verdict.outcome = Outcome::SetAside;
    EXPECT_EQ(setAside.size(), 1u);
    EXPECT_EQ(store_test::readFile(setAside[0]), kept("")) << "the damaged file is kept whole";
    if (const std::optional<std::string> wal = kept("-wal")) {
      EXPECT_EQ(store_test::readFile(setAside[0].string() + "-wal"), *wal) << "its log goes with it";
    }
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(persistent) << "a fresh store replaces the damaged one";
  } else if (!persistent) {
    verdict.outcome = Outcome::LeftAlone;
    EXPECT_EQ(lines.size(), 1u);
    const store_test::FolderContents after = store_test::folderContents(dir);
    for (const char* suffix : {"", "-wal", "-journal"}) {
      const auto name = std::string(kStoreName) + suffix;
      if (before.contains(name)) {
        EXPECT_TRUE(after.contains(name) && after.at(name) == before.at(name)) << name << " is left exactly as it was";
      } else {
        // Opening a file in write-ahead mode at all makes SQLite create an empty log.
        EXPECT_TRUE(!after.contains(name) || after.at(name).empty()) << name << " appeared";
      }
    }
  } else {
    verdict.outcome = Outcome::Sound;
    // Only a row that holds no value of ours gets a line; the rest of a sound file needs none.
    EXPECT_LE(lines.size(), 1u);
    EXPECT_LE(verdict.shown.missing, changedAllowed) << "a sound file lost entries";
  }

  // The next start finds what this one left: a sound store with the probe, or the same refusal.
  const LogCapture log;
  const SqliteProgressStore next(file);
  if (verdict.outcome == Outcome::LeftAlone) {
    EXPECT_FALSE(next.persistent());
  } else {
    EXPECT_TRUE(next.persistent());
    EXPECT_TRUE(next.stringEquals("probe", "YES")) << "the probe written after the start landed";
    EXPECT_LE(log.lines().size(), verdict.outcome == Outcome::Sound ? 1u : 0u);
    const Shown again = compare(next, original);
    EXPECT_EQ(again.exact, verdict.shown.exact) << "what was shown at the start is what was kept";
  }
  return verdict;
}

struct Tally {
  std::map<Outcome, int> outcomes;
  int tried = 0;
  void add(Outcome outcome) {
    ++outcomes[outcome];
    ++tried;
  }
  void print(const char* what) {
    std::printf("%s: %d bad files tried (%d set aside, %d left alone, %d sound), the game started every time, "
                "nothing lost\n",
                what, tried, outcomes[Outcome::SetAside], outcomes[Outcome::LeftAlone], outcomes[Outcome::Sound]);
  }
};

constexpr std::uintmax_t kPageSize = 4096;

TEST(SqliteProgressStoreBadFiles, AFileCutOffAtEveryPage) {
  const TempDir source;
  const engine::StoreMap original = richProgress("cut");
  writeStore(source / kStoreName, original);
  const std::string whole = store_test::readFile(source / kStoreName);
  ASSERT_EQ(whole.size() % kPageSize, 0u);
  const std::size_t pages = whole.size() / kPageSize;
  Tally tally;
  int recoveredSomething = 0;
  for (std::size_t kept = 0; kept < pages; ++kept) {
    SCOPED_TRACE("cut after page " + std::to_string(kept));
    const TempDir dir;
    store_test::writeFile(dir / kStoreName, std::string_view(whole).substr(0, kept * kPageSize));
    const Verdict verdict = startOnBadFile(dir.path(), original, 0);
    tally.add(verdict.outcome);
    recoveredSomething += verdict.shown.exact > 0 ? 1 : 0;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(recoveredSomething, 0) << "nothing was ever recovered from a cut-off file";
  tally.print("cut off at every page");
}

// A damaged file with a page of zeros in it besides (a block the disk lost, a hole punched in it):
// what salvage takes from it is lost or whole, never a value padded with those zeros.
TEST(SqliteProgressStoreBadFiles, SalvageNeverRestoresAValuePaddedWithZeros) {
  const TempDir source;
  const engine::StoreMap original = richProgress("zero");
  writeStore(source / kStoreName, original);
  const std::string whole = store_test::readFile(source / kStoreName);
  Tally tally;
  for (std::size_t page = 1; page + 1 < whole.size() / kPageSize; ++page) {
    SCOPED_TRACE("page " + std::to_string(page) + " zeroed");
    const TempDir dir;
    std::string bytes = whole;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * kPageSize), kPageSize, '\0');
    bytes.resize(bytes.size() - kPageSize);  // cut off: the file goes to salvage
    store_test::writeFile(dir / kStoreName, bytes);
    tally.add(startOnBadFile(dir.path(), original, 0).outcome);
    if (::testing::Test::HasFailure()) break;
  }
  tally.print("one page of zeros");
}

// TWEEKO_FLIPPED_BYTES sets how many random bytes are flipped, one file each (the long run asks
// for thousands); every byte of the header is flipped besides.
int flippedBytes() {
  constexpr int kNormalSuite = 150;
  const char* text = std::getenv("TWEEKO_FLIPPED_BYTES");
  const int wanted = text ? std::atoi(text) : 0;
  return wanted > 0 ? wanted : kNormalSuite;
}

TEST(SqliteProgressStoreBadFiles, FlippedBytes) {
  const TempDir source;
  const engine::StoreMap original = richProgress("flip");
  writeStore(source / kStoreName, original);
  const std::string whole = store_test::readFile(source / kStoreName);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < 100; ++at) offsets.push_back(at);  // every byte of the header
  for (int i = 0; i < flippedBytes(); ++i) offsets.push_back(random() % whole.size());
  Tally tally;
  for (const std::size_t at : offsets) {
    const auto flip = static_cast<char>(1 + random() % 255);
    SCOPED_TRACE("byte " + std::to_string(at) + " flipped by " + std::to_string(static_cast<unsigned char>(flip)));
    const TempDir dir;
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ flip);
    store_test::writeFile(dir / kStoreName, bytes);
    // One byte changes at most one value, or the key of one.
    tally.add(startOnBadFile(dir.path(), original, 1).outcome);
    if (::testing::Test::HasFailure()) break;
  }
  tally.print("one byte flipped");
}

// SQLite's own files, but not stores, or no database at all.
TEST(SqliteProgressStoreBadFiles, FilesThatAreNoStore) {
  std::string sqliteHeaderThenGarbage = "SQLite format 3";
  sqliteHeaderThenGarbage.push_back('\0');
  for (int i = 0; i < 2000; ++i) sqliteHeaderThenGarbage.push_back(static_cast<char>(i * 37 % 251));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"one byte", "x"},
      {"a text file", "These are the child's notes, not a database.\n"},
      {"an SQLite header and garbage", sqliteHeaderThenGarbage},
      {"a page of zeros", std::string(kPageSize, '\0')},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(5000, '\x7f')},
  };
  Tally tally;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const TempDir dir;
    store_test::writeFile(dir / kStoreName, bytes);
    const Verdict verdict = startOnBadFile(dir.path(), {}, 0);
    EXPECT_EQ(verdict.outcome, Outcome::SetAside);
    tally.add(verdict.outcome);
  }
  tally.print("not a store");
}

// A folder where the file should be is the user's, not damage: it stays, and the game plays.
TEST(SqliteProgressStoreBadFiles, AFolderInItsPlace) {
  const TempDir dir;
  fs::create_directories(dir / kStoreName / "something of the user's");
  EXPECT_EQ(startOnBadFile(dir.path(), {}, 0).outcome, Outcome::LeftAlone);
  EXPECT_TRUE(fs::is_directory(dir / kStoreName / "something of the user's"));
}

// Opens the store file read-only whatever is asked, as SQLite does when the file may not be
// written: the store cannot save, so it must not touch the file.
class ReadOnlyStoreVfs final : public store_test::VfsShim {
  int open(File& f, int flags, int* outFlags) override {
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || !f.name.ends_with(kStoreName)) return VfsShim::open(f, flags, outFlags);
    const int readOnly = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    return VfsShim::open(f, readOnly, outFlags);
  }
};

TEST(SqliteProgressStoreBadFiles, AFileThatMayNotBeWritten) {
  const engine::StoreMap original = richProgress("ro");
  {
    SCOPED_TRACE("opened read-only");
    const TempDir dir;
    writeStore(dir / kStoreName, original);
    std::optional<ReadOnlyStoreVfs> vfs(std::in_place);
    const store_test::FolderContents before = store_test::folderContents(dir.path());
    {
      const LogCapture log;
      SqliteProgressStore store(dir / kStoreName);
      EXPECT_FALSE(store.persistent());
      EXPECT_EQ(compare(store, original).exact, static_cast<int>(original.size())) << "what was saved is shown";
      EXPECT_EQ(log.lines().size(), 1u);
      store.setString("probe", "YES");
      store.endFrame();
    }
    vfs.reset();
    const store_test::FolderContents after = store_test::folderContents(dir.path());
    EXPECT_TRUE(after.at(kStoreName) == before.at(kStoreName)) << "the file is left exactly as it was";
  }
  if (::geteuid() != 0) {
    SCOPED_TRACE("without write permission");
    const TempDir dir;
    writeStore(dir / kStoreName, original);
    fs::permissions(dir / kStoreName, fs::perms::owner_read);
    EXPECT_EQ(startOnBadFile(dir.path(), original, 0).outcome, Outcome::LeftAlone);
  }
}

// The log beside the store belongs to another program's database, or is nothing SQLite wrote.
// (A log of another store of the game cannot be told from this store's own: SQLite's log names no
// database, and its pages read as a store's.)
TEST(SqliteProgressStoreBadFiles, ALogOfAnotherDatabase) {
  const TempDir sources;
  const engine::StoreMap original = richProgress("ours");
  writeStore(sources / "ours.sqlite3", original);
  {
    const platform::sqlite::Database db =
        platform::sqlite::open(sources / "program.sqlite3", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_EQ(platform::sqlite::execute(db.get(), "PRAGMA journal_mode = WAL; CREATE TABLE notes(text);"
                                                  "INSERT INTO notes VALUES('shopping')"),
              SQLITE_OK);
    fs::copy_file(sources / "program.sqlite3-wal", sources / "program-copy.sqlite3-wal");
  }
  const std::vector<std::pair<const char*, std::string>> logs = {
      {"another program's log", store_test::readFile(sources / "program-copy.sqlite3-wal")},
      {"garbage", std::string(10000, 'g')},
  };
  Tally tally;
  for (const auto& [name, log] : logs) {
    SCOPED_TRACE(name);
    const TempDir dir;
    fs::copy_file(sources / "ours.sqlite3", dir / kStoreName);
    store_test::writeFile(dir.path() / (std::string(kStoreName) + "-wal"), log);
    tally.add(startOnBadFile(dir.path(), original, 0).outcome);
  }
  tally.print("a log of another database");
}

}  // namespace

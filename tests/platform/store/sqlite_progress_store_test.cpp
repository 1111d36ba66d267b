/*
 * Runs the SQLite progress store against real files in a temporary folder. The usual path is to
 * set values, end the frame and then flush or close the store, after which a second store on the
 * same file, or the commit counters, show what was saved. Values are compared with their type and
 * exact bits, so that a NaN payload or the sign of zero cannot get lost unnoticed. The last tests
 * cover file permissions, a folder that cannot be created, and a file with a higher version
 * number.
 */
#include <sys/stat.h>

#include <bit>
#include <limits>
#include <memory>
#include <variant>

#include "engine/store_map.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/platform/store/store_test_support.hpp"

namespace {

using engine::StoreValue;
using platform::SqliteProgressStore;
using store_test::LogCapture;
using store_test::TempDir;

// Lets a test choose the sign and payload of a NaN, which a float literal cannot express.
float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct Entry {
  std::string key;
  StoreValue value;
};

// A variant holds one alternative at a time, so one setter runs per call. The frame stays open;
// the caller ends it.
void write(engine::ProgressStore& store, std::string_view key, const StoreValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) store.setString(key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) store.setInt(key, *number);
  if (const auto* number = std::get_if<float>(&value)) store.setFloat(key, *number);
}

// What the store holds under the key when read as the expected value's type.
StoreValue readAs(const engine::ProgressStore& store, std::string_view key, const StoreValue& expected) {
  // The defaults here differ from all values in roundTripEntries, so a key that was lost cannot
  // pass for one that was kept.
  if (std::holds_alternative<std::string>(expected)) return store.getString(key, "<default>");
  if (std::holds_alternative<std::int32_t>(expected)) return store.getInt(key, 12345);
  return store.getFloat(key, 12345.0f);
}

// Every other type reads as the default: the type is stored along with the value.
void expectOtherTypesReadAsDefault(const engine::ProgressStore& store, std::string_view key, const StoreValue& value) {
  if (!std::holds_alternative<std::string>(value)) {
    EXPECT_EQ(store.getString(key, "<default>"), "<default>");
  }
  if (!std::holds_alternative<std::int32_t>(value)) {
    EXPECT_EQ(store.getInt(key, 12345), 12345);
  }
  if (!std::holds_alternative<float>(value)) {
    EXPECT_EQ(store.getFloat(key, 12345.0f), 12345.0f);
  }
}

// Starts at 1 and so gives 255 bytes; NUL has its own entry in the table below.
std::string everyByteOnce() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Built on the first call and shared afterwards, so the writing and the checking loop go through
// the same entries.
const std::vector<Entry>& roundTripEntries() {
  static const std::vector<Entry> entries = {
      {"empty string", std::string()},
      {"long string", std::string(3 * 1024 * 1024, 'L') + "end"},
      {"utf-8", std::string("Tobu \xC3\xB1\xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xB3")},
      {"embedded nul", std::string("before\0after", 12)},
      {"every byte", everyByteOnce()},
      {"", std::string("an empty key")},
      {"key \xF0\x9F\x90\xB3 with emoji", 7},
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"int zero", 0},
      {"int minus one", -1},
      {"quiet NaN", fromBits(0x7fc00000u)},
      {"NaN with payload", fromBits(0x7fc12345u)},
      {"negative NaN", fromBits(0xffc00001u)},
      {"signalling NaN", fromBits(0x7f800001u)},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"minus zero", -0.0f},
      {"plus zero", 0.0f},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"largest float", std::numeric_limits<float>::max()},
      {"lowest float", std::numeric_limits<float>::lowest()},
  };
  return entries;
}

TEST(SqliteProgressStore, EveryTypeSurvivesClosingAndReopeningExactly) {
  const TempDir dir;
  const auto file = dir / "progress.sqlite3";
  {
    SqliteProgressStore store(file);
    ASSERT_TRUE(store.persistent());
    for (const Entry& entry : roundTripEntries()) write(store, entry.key, entry.value);
    // No flush follows: leaving the scope destroys the store, and that alone must bring the frame
    // to disk before the file is reopened.
    store.endFrame();
  }
  // Capturing starts after the writing store is gone, so the empty log at the end speaks for
  // reopening and reading.
  const LogCapture log;
  const SqliteProgressStore reopened(file);
  for (const Entry& entry : roundTripEntries()) {
    SCOPED_TRACE(entry.key);
    EXPECT_TRUE(reopened.hasKey(entry.key));
    // Plain == would not do: a NaN is unequal to itself, and -0.0f equals 0.0f.
    EXPECT_TRUE(engine::sameStoreValue(readAs(reopened, entry.key, entry.value), entry.value));
    expectOtherTypesReadAsDefault(reopened, entry.key, entry.value);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(SqliteProgressStore, AbsentKeysReadAsDefaultsAndTheLastTypeWrittenIsKept) {
  const TempDir dir;
  const auto file = dir / "progress.sqlite3";
  {
    SqliteProgressStore store(file);
    EXPECT_FALSE(store.hasKey("DL"));
    EXPECT_EQ(store.getString("CHARRESET", "YES"), "YES");
    EXPECT_EQ(store.getInt("0"), 0);
    EXPECT_EQ(store.getFloat("BLAST_X"), 0.0f);
    store.setInt("switches", 5);
    // Ending the frame here makes the change from int to string span two frames; the pair below
    // changes type inside a single frame.
    store.endFrame();
    store.setString("switches", "five");
    store.endFrame();
    store.setInt("within a frame", 1);
    store.setFloat("within a frame", 2.0f);
    store.endFrame();
  }
  const SqliteProgressStore reopened(file);
  EXPECT_EQ(reopened.getString("switches"), "five");
  // The key exists but now holds a string, so the int read must give the default -1 and not the
  // earlier 5.
  EXPECT_EQ(reopened.getInt("switches", -1), -1);
  EXPECT_EQ(reopened.getFloat("within a frame"), 2.0f) << "the last write of a frame wins";
  EXPECT_EQ(reopened.getInt("within a frame", -1), -1);
  EXPECT_FALSE(reopened.hasKey("DL")) << "reads never create keys";
}

TEST(SqliteProgressStore, AWriteOfWhatIsStoredCommitsNothing) {
  const TempDir dir;
  SqliteProgressStore store(dir / "progress.sqlite3");
  // A store that compared floats with == would take this NaN for a change on each write and commit
  // again.
  const float nan = fromBits(0x7fc00321u);
  store.setString("FirstTime", "YES");
  store.setInt("VechicleOrPropNumber", 3);
  store.setFloat("BLAST_X", nan);
  store.setFloat("BLAST_Y", 0.0f);
  store.endFrame();
  // The counters are read after a flush, so that the ended frame has been dealt with by then.
  store.flush();
  ASSERT_EQ(store.commits(), 1u) << "one frame, one transaction";

  store.setString("FirstTime", "YES");
  store.setInt("VechicleOrPropNumber", 3);
  store.setFloat("BLAST_X", nan);
  store.endFrame();
  store.flush();
  EXPECT_EQ(store.commits(), 1u);
  EXPECT_EQ(store.committedFrames(), 2u) << "a frame without changes is on disk already";

  // BLAST_Y holds +0, which == calls equal to -0; a second commit shows that the comparison looks
  // at the sign too.
  store.setFloat("BLAST_Y", -0.0f);
  store.endFrame();
  store.flush();
  EXPECT_EQ(store.commits(), 2u) << "-0 is not +0";
  EXPECT_EQ(store.committedFrames(), store.endedFrames());
}

TEST(SqliteProgressStore, CreatesItsFoldersAndFilesForTheUserAlone) {
  const TempDir dir;
  const auto file = dir / "share" / "tweeko" / "progress.sqlite3";
  // With a mask of 0 the modes requested at creation arrive unmasked: a request for 0666 would
  // show as 0666, where a mask of 077 would turn it into 0600 and hide the mistake. The mask
  // belongs to the whole process, so the old one is put back at the end.
  const mode_t previous = ::umask(0);  // the store must not rely on the umask
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Kiv");
    store.endFrame();
    store.flush();
    EXPECT_EQ(store_test::modeOf(dir / "share"), 0700u);
    EXPECT_EQ(store_test::modeOf(dir / "share" / "tweeko"), 0700u);
    EXPECT_EQ(store_test::modeOf(file), 0600u);
    EXPECT_EQ(store_test::modeOf(file.string() + ".lock"), 0600u);
    // SQLite normally removes these two files when the last connection closes, so they are checked
    // inside the store's scope.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::filesystem::path sidecar = file.string() + suffix;
      ASSERT_TRUE(std::filesystem::exists(sidecar)) << suffix << " is there while the store is open";
      EXPECT_EQ(store_test::modeOf(sidecar), 0600u) << suffix;
    }
  }
  ::umask(previous);
}

// As root no permission stops a write, but nothing can be created below a regular file.
TEST(SqliteProgressStore, WithoutAWritableFolderTheGameGoesOnFromMemory) {
  const TempDir dir;
  // A path that leads through a regular file fails for any user, so the test also holds when run
  // as root.
  store_test::writeFile(dir / "blocker", "a file where a folder should be");
  const LogCapture log;
  SqliteProgressStore store(dir / "blocker" / "tweeko" / "progress.sqlite3");
  EXPECT_FALSE(store.persistent());
  store.setString("DL", "Mipa");
  store.setFloat("BLAST_X", 1.5f);
  store.endFrame();
  store.flush();
  EXPECT_EQ(store.getString("DL"), "Mipa");
  EXPECT_EQ(store.getFloat("BLAST_X"), 1.5f);
  EXPECT_EQ(store.committedFrames(), 0u) << "nothing is reported saved that is not";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("progress store"), std::string::npos);
  EXPECT_EQ(log.lines()[0].find(dir.path().string()), std::string::npos) << "the path holds the user's name";
}

// A file written by a newer game is read but never written, so that the newer game finds it intact.
TEST(SqliteProgressStore, AFileOfANewerGameIsReadButLeftAlone) {
  const TempDir dir;
  const auto file = dir / "progress.sqlite3";
  {
    SqliteProgressStore store(file);
    store.setString("DL", "Tobu");
    store.endFrame();
  }
  // Needs the store above to be closed first. The row stays as it was; the raised version number
  // alone marks the file as newer.
  ASSERT_TRUE(store_test::runSql(file, "PRAGMA user_version = 99"));
  // Taken after the version change, so the comparison at the end covers just what the second store
  // does.
  const std::string before = store_test::readFile(file);
  {
    const LogCapture log;
    SqliteProgressStore store(file);
    EXPECT_EQ(store.getString("DL"), "Tobu");
    EXPECT_FALSE(store.persistent());
    // This write has to stay in memory; if it reached the file, the bytes compared below would
    // differ.
    store.setString("DL", "Kiv");
    store.endFrame();
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store_test::readFile(file), before);
  // A newer file is not a damaged one, so it must not be renamed out of the way either.
  EXPECT_TRUE(store_test::filesStartingWith(dir.path(), "progress.sqlite3.broken").empty());
}

}  // namespace

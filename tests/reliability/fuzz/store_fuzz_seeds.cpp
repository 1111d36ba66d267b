// Writes the first inputs of the store's fuzzer into a folder: real store files as the game
// leaves them (closed, with the logs a killed game left, cut off), so that the fuzzer starts from
// files SQLite reads rather than from nothing.
//
//   store_fuzz_seeds FOLDER

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/reliability/fuzz/store_fuzz_input.hpp"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The log of changes without the zeros after its records: the store makes the rest.
std::string usedPart(const std::string& log) {
  const std::size_t end = log.find_last_not_of('\0');
  return end == std::string::npos ? std::string() : log.substr(0, end + 1);
}

void writeProgress(engine::ProgressStore& store, int entries) {
  for (int i = 0; i < entries; ++i) {
    const std::string key = "key." + std::to_string(i);
    if (i % 3 == 0) store.setString(key, std::string(static_cast<std::size_t>(20 + i * 13 % 900), 'v'));
    if (i % 3 == 1) store.setInt(key, i * 7919 - 100000);
    if (i % 3 == 2) store.setFloat(key, static_cast<float>(i) / 3.0f);
  }
  store.setString("DL", "Tobu");
  store.setString("long", std::string(6000, 'L'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path folder = argv[1];
  const fs::path work = folder / "work";
  fs::remove_all(folder);
  fs::create_directories(work);
  const engine::ScopedLogSink quiet([](std::string_view) {});
  const fs::path file = work / "progress.sqlite3";

  {
    platform::SqliteProgressStore store(file);
    writeProgress(store, 12);
  }
  const std::string small = readBytes(file);
  writeBytes(folder / "closed-small", small);
  {
    platform::SqliteProgressStore store(file);
    store.setString("DL", "Kiv");
    store.setInt("frame", 1);
    store.endFrame();
    store.flush();
    store.setInt("frame", 2);
    store.endFrame();
    store.flush();
    // A killed game's small file, its last frames in the log of changes alone.
    writeBytes(folder / "small-with-changes", readBytes(file) + std::string(store_fuzz::kLogMark) +
                                                  readBytes(file.string() + "-wal") + std::string(store_fuzz::kChangesMark) +
                                                  usedPart(readBytes(file.string() + "-changes")));
  }
  {
    platform::SqliteProgressStore store(file);
    writeProgress(store, 200);
    store.endFrame();
    store.flush();
    store.setString("DL", "Kiv");
    store.endFrame();
    store.flush();
    // As a killed game leaves it: the last frames only in the logs.
    writeBytes(folder / "with-log", readBytes(file) + std::string(store_fuzz::kLogMark) + readBytes(file.string() + "-wal"));
  }
  const std::string rich = readBytes(file);
  writeBytes(folder / "closed-rich", rich);
  writeBytes(folder / "cut-off", rich.substr(0, rich.size() * 2 / 3));
  fs::remove_all(work);
  return 0;
}

// Opens arbitrary bytes as the progress store, as a start of the game would find them on disk,
// then plays a frame on it (the input's layout: store_fuzz_input.hpp). Whatever the bytes, the store must open without a crash, a leak
// or undefined behaviour, and the game must read back what it writes.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log.hpp"
#include "platform/store/sqlite_progress_store.hpp"
#include "tests/reliability/fuzz/store_fuzz_input.hpp"

namespace {

namespace fs = std::filesystem;

using store_fuzz::kChangesMark;
using store_fuzz::kLogMark;

// One folder for the whole run, in memory where the machine has such a place, so that the
// store's syncs cost nothing; removed when the run ends.
class WorkFolder {
public:
  WorkFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tweeko-store-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

const fs::path& workFolder() {
  static const WorkFolder folder;
  return folder.path();
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void emptyFolder(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const fs::path& folder = workFolder();
  const fs::path file = folder / "progress.sqlite3";
  const std::size_t changes = input.find(kChangesMark);
  const std::string_view files = input.substr(0, changes);
  const std::size_t mark = files.find(kLogMark);
  writeBytes(file, files.substr(0, mark));
  if (mark != std::string_view::npos) writeBytes(file.string() + "-wal", files.substr(mark + kLogMark.size()));
  if (changes != std::string_view::npos) writeBytes(file.string() + "-changes", input.substr(changes + kChangesMark.size()));
  {
    const engine::ScopedLogSink quiet([](std::string_view) {});
    platform::SqliteProgressStore store(file);
    (void)store.getString("DL");
    (void)store.getInt("VechicleOrPropNumber");
    (void)store.getFloat("BLAST_X");
    store.setString("DL", "Tobu");
    store.setInt("0", 3);
    store.endFrame();
    store.flush();
    if (!store.stringEquals("DL", "Tobu") || store.getInt("0") != 3) std::abort();
  }
  emptyFolder(folder);
  return 0;
}

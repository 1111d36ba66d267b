#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/store_map.hpp"
#include "platform/common/file_descriptor.hpp"
#include "platform/store/pending_rows.hpp"
#include "platform/store/store_files.hpp"

namespace platform {

// A file opened through SQLite's default file layer, so that it is read, written and synced the
// way the database's own files are.
class LayerFile {
public:
  // Nothing when the file cannot be opened with these flags; `result` tells why.
  [[nodiscard]] static std::optional<LayerFile> open(const std::filesystem::path& path, int flags, int& result);
  ~LayerFile();
  LayerFile(LayerFile&& other) noexcept = default;
  LayerFile& operator=(LayerFile&& other) noexcept = default;
  LayerFile(const LayerFile&) = delete;
  LayerFile& operator=(const LayerFile&) = delete;

  // SQLITE_OK, or the layer's result code (SQLITE_IOERR_SHORT_READ when the file ends first).
  [[nodiscard]] int read(void* data, std::size_t amount, std::uint64_t offset) const;
  [[nodiscard]] int write(const void* data, std::size_t amount, std::uint64_t offset) const;
  // Makes the file's contents and size durable.
  [[nodiscard]] int sync() const;
  // Makes what was written over the file's existing bytes durable, without its times: all a write
  // in place needs, and on most file systems half the work of a full sync.
  [[nodiscard]] int syncData() const;
  [[nodiscard]] int truncate(std::uint64_t size) const;
  [[nodiscard]] std::optional<std::uint64_t> size() const;

private:
  struct Close {
    void operator()(sqlite3_file* file) const noexcept;
  };
  LayerFile(std::unique_ptr<char[]> name, std::unique_ptr<sqlite3_file, Close> file) noexcept;

  std::unique_ptr<char[]> name_;  // the layer keeps pointing at it while the file is open
  std::unique_ptr<sqlite3_file, Close> file_;
};

// The store's log of changes, "<store file>-changes": every frame's changes go into it as one
// record, written and synced on their own, and only every so often into the database's rows (a
// fold). A commit so costs the disk one synced write of a block or two, with no locking, however
// many keys the frame changed. The database keeps the log's tag and the number of the last record
// folded into its rows.
//
// The file is kBlocks blocks of 4,096 bytes (1 MiB), made in full when it is opened, so that a
// commit never makes it grow; a fold comes about once in kBlocks + 1 commits. On a disk without
// room for that many, and in the browser, whose page copies every file of the store at every
// commit, it is kShortBlocks long (256 KiB), as every log was before. A log of another length (an
// older game's) is read to its end, then, its records folded, made the length asked for. Records
// start on a block and run over whole blocks; they are numbered 1, 2, 3 … and the one after a fold
// goes to the first block again. A record is never written over a block of a record still needed,
// so a write cut short by a crash or a power cut can only spoil the record being written, which
// was never reported saved.
//
// A record, little-endian: the bytes "TWCL", the length of its entries (32 bits), the log's tag
// and the record's number (64 bits each), the entries (recent_changes.hpp), and a 64-bit hash of
// everything before (word_hash.hpp); zeros fill its last block. Reading starts at the first block
// and goes on, up to the file's end whatever its length, while each record is whole, carries the
// tag and the number after the one before: what an older round of the log left further on carries
// lower numbers and is never taken.
class ChangeLog {
public:
  static constexpr std::size_t kBlockSize = 4096;
  // A log's length on the desktop.
  static constexpr std::size_t kBlocks = 256;
  // Its length on a disk without room for kBlocks, and in the browser: the length every log had
  // before kBlocks.
  static constexpr std::size_t kShortBlocks = 64;
  // What append returns when the record does not fit in what is left of the log: fold first.
  static constexpr int kNoRoom = -1;
  // What append returns when the log's name no longer leads to this log (it was deleted, renamed or
  // replaced): nothing is written, since a record there would be lost with the file. Fold, then
  // make a new log (reopen).
  static constexpr int kLost = -2;

  struct Found {
    engine::StoreMap changes;  // the newest value of every key the records read hold
    std::uint64_t last = 0;    // the number of the last record read (the one folded, when none was)
    bool complete = true;      // false when the disk failed on the way, so that a later try may read more
  };

  // "<store file>-changes".
  [[nodiscard]] static std::filesystem::path nameFor(const std::filesystem::path& store);

  // Reads, without writing, the records after the `folded`-th of the log of `store` that carry
  // `tag`. A store without a log has none.
  [[nodiscard]] static Found read(const std::filesystem::path& store, std::uint64_t tag, std::uint64_t folded);

  // Opens the log of `store`, making it when missing, for the records after the `last`-th, which
  // has been folded; nothing when it cannot be used. A link or anything but a plain file at its
  // name is set aside, never followed. Every record it holds being folded already, it is made,
  // grown or cut to `blocks` blocks, its space reserved whole: on a disk without room for them,
  // kShortBlocks; without room for those either (a full disk), the log is removed again.
  [[nodiscard]] static std::optional<ChangeLog> open(const std::filesystem::path& store, std::uint64_t tag,
                                                     std::uint64_t last, std::size_t blocks = kBlocks);

  // A new log in the place of one that was lost (append said kLost), after a fold: whatever now
  // has its name is not this store's log and is set aside first.
  [[nodiscard]] static std::optional<ChangeLog> reopen(const std::filesystem::path& store, std::uint64_t tag,
                                                       std::uint64_t last, std::size_t blocks = kBlocks);

  // Writes the pending rows of `batch` as the next record and syncs it: SQLITE_OK, kNoRoom or kLost
  // (and nothing written), or the result code of the step that failed, when the next try writes the
  // same record again.
  [[nodiscard]] int append(const PendingRows& batch);

  // Every record so far is folded into the rows: the next one goes to the first block, numbered
  // after every record begun, so that one whose write failed can never be taken for it.
  void restart() noexcept {
    nextBlock_ = 0;
    last_ = begun_;
  }

  // The number of the last record begun, whether or not its write went through: what a fold
  // counts as folded. A record whose write failed may still lie in the log, whole; its changes
  // are in the fold, but older than the fold's.
  [[nodiscard]] std::uint64_t last() const noexcept { return begun_; }

private:
  ChangeLog(LayerFile file, FileDescriptor held, FileIdentity identity, std::filesystem::path name,
            std::size_t blocks, std::uint64_t tag, std::uint64_t last);

  // True while the log's name still leads to the file this log writes.
  [[nodiscard]] bool atItsName() const noexcept;

  LayerFile file_;
  FileDescriptor held_;     // the same file, locked
  FileIdentity identity_;  // the file's device and inode, which the name must still lead to
  std::filesystem::path name_;
  std::uint64_t capacity_;  // the bytes its blocks hold
  std::uint64_t tag_;
  std::uint64_t last_;   // the last record written whole
  std::uint64_t begun_;  // the last record begun: last_, or the one after it when its write failed
  std::size_t nextBlock_ = 0;
  std::string record_;  // kept to be reused
};

}  // namespace platform

#include "platform/store/change_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/store/recent_changes.hpp"
#include "platform/store/store_files.hpp"
#include "platform/common/word_hash.hpp"

namespace platform {
namespace {

constexpr std::array<char, 4> kMagic{'T', 'W', 'C', 'L'};
constexpr std::size_t kLengthAt = 4;
constexpr std::size_t kTagAt = 8;
constexpr std::size_t kNumberAt = 16;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kHashSize = 8;
constexpr std::size_t kLargestTransfer = 65536;

// SQLite's file layer takes the log for one of a database's journals, as the tests' file layers
// do.
constexpr int kLogFile = SQLITE_OPEN_MAIN_JOURNAL;

std::size_t blocksFor(std::size_t bytes) { return (bytes + ChangeLog::kBlockSize - 1) / ChangeLog::kBlockSize; }

std::uint64_t bytesOf(std::size_t blocks) { return std::uint64_t{ChangeLog::kBlockSize} * blocks; }

void storeLittleEndian(char* bytes, std::uint64_t value, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t littleEndian32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return value;
}

struct Header {
  std::size_t length;  // of the entries
  std::uint64_t tag;
  std::uint64_t number;
};

std::optional<Header> readHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
  return Header{littleEndian32(bytes.data() + kLengthAt), littleEndianWord(bytes.data() + kTagAt),
                littleEndianWord(bytes.data() + kNumberAt)};
}

// SQLite's layer reads and writes no more than its largest page at a time (a longer request comes
// out cut), so a long one goes as several: `transfer(done, part)` moves the part after the first
// `done` bytes.
template <typename Transfer>
int inPieces(std::size_t amount, Transfer transfer) {
  for (std::size_t done = 0; done < amount; done += kLargestTransfer) {
    if (const int result = transfer(done, std::min(kLargestTransfer, amount - done)); result != SQLITE_OK) return result;
  }
  return SQLITE_OK;
}

// Reads records along the log, up to its end whatever its length, for as long as they follow on
// from one another.
class Walk {
public:
  Walk(const LayerFile& file, std::uint64_t tag, std::uint64_t folded) : file_(file), tag_(tag) {
    found_.last = folded;
  }

  ChangeLog::Found run() && {
    const std::optional<std::uint64_t> length = file_.size();
    if (!length) {
      found_.complete = false;
      return std::move(found_);
    }
    end_ = std::min<std::uint64_t>(*length, kLargestStoreFile);
    std::uint64_t at = 0;
    while (at < end_) {
      const std::optional<std::size_t> size = take(at);
      if (!size) break;
      at += blocksFor(*size) * ChangeLog::kBlockSize;
    }
    return std::move(found_);
  }

private:
  // The size of the record at `at` once its changes are taken; nothing at the end of the log.
  std::optional<std::size_t> take(std::uint64_t at) {
    std::array<char, kHeaderSize> head{};
    if (!readInto(head.data(), head.size(), at)) return std::nullopt;
    const std::optional<Header> header = readHeader(std::string_view(head.data(), head.size()));
    if (!header || header->tag != tag_ || header->number != found_.last + 1) return std::nullopt;
    const std::uint64_t size = kHeaderSize + std::uint64_t{header->length} + kHashSize;
    if (size > end_ - at) return std::nullopt;
    record_.resize(static_cast<std::size_t>(size));
    if (!readInto(record_.data(), record_.size(), at)) return std::nullopt;
    const std::string_view record = record_;
    const std::string_view body = record.substr(0, record.size() - kHashSize);
    if (littleEndianWord(record.data() + body.size()) != wordHash(body)) return std::nullopt;
    std::optional<engine::StoreMap> changes = recent_changes::readEntries(body.substr(kHeaderSize));
    if (!changes) return std::nullopt;
    found_.changes.mergeNewer(std::move(*changes));
    found_.last = header->number;
    return record_.size();
  }

  // A log cut short simply ends there; any other failure leaves the reading incomplete.
  bool readInto(char* data, std::size_t amount, std::uint64_t at) {
    const int result = file_.read(data, amount, at);
    if (result != SQLITE_OK && result != SQLITE_IOERR_SHORT_READ) found_.complete = false;
    return result == SQLITE_OK;
  }

  const LayerFile& file_;
  std::uint64_t tag_;
  std::uint64_t end_ = 0;
  ChangeLog::Found found_;
  std::string record_;
};

// Makes the log exactly `blocks` long, zeros filling what it gains, and syncs its new size.
int fitTo(const LayerFile& file, std::size_t blocks) {
  const std::optional<std::uint64_t> size = file.size();
  if (!size) return SQLITE_IOERR_FSTAT;
  const std::uint64_t capacity = bytesOf(blocks);
  if (*size == capacity) return SQLITE_OK;
  if (*size > capacity) {
    const int cut = file.truncate(capacity);
    return cut == SQLITE_OK ? file.sync() : cut;
  }
  // As many blocks at a time as the layer moves in one write.
  const std::string zeros(kLargestTransfer, '\0');
  for (std::uint64_t at = *size - *size % ChangeLog::kBlockSize; at < capacity; at += zeros.size()) {
    const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), capacity - at));
    if (const int written = file.write(zeros.data(), part, at); written != SQLITE_OK) return written;
  }
  return file.sync();
}

// The log's space, reserved whole: `blocks` blocks, or the short log's on a disk without room for
// as many (what was written on the way is given back). The blocks it has; nothing without room
// for either.
std::optional<std::size_t> reserve(const LayerFile& file, std::size_t blocks) {
  if (fitTo(file, blocks) == SQLITE_OK) return blocks;
  if (blocks > ChangeLog::kShortBlocks && fitTo(file, ChangeLog::kShortBlocks) == SQLITE_OK) {
    return ChangeLog::kShortBlocks;
  }
  return std::nullopt;
}

}  // namespace

void LayerFile::Close::operator()(sqlite3_file* file) const noexcept {
  if (file->pMethods != nullptr) file->pMethods->xClose(file);
  ::operator delete(file);
}

LayerFile::LayerFile(std::unique_ptr<char[]> name, std::unique_ptr<sqlite3_file, Close> file) noexcept
    : name_(std::move(name)), file_(std::move(file)) {}

LayerFile::~LayerFile() = default;

std::optional<LayerFile> LayerFile::open(const std::filesystem::path& path, int flags, int& result) {
  sqlite3_vfs* layer = sqlite3_vfs_find(nullptr);
  if (layer == nullptr) {
    result = SQLITE_CANTOPEN;
    return std::nullopt;
  }
  // Two zero bytes end the name, as SQLite ends the names it hands its layer.
  const std::string& text = path.native();
  auto name = std::make_unique<char[]>(text.size() + 2);
  std::memcpy(name.get(), text.c_str(), text.size() + 1);
  std::unique_ptr<sqlite3_file, Close> file(static_cast<sqlite3_file*>(::operator new(layer->szOsFile)));
  file->pMethods = nullptr;
  result = layer->xOpen(layer, name.get(), file.get(), flags, nullptr);
  if (result != SQLITE_OK) return std::nullopt;
  return LayerFile(std::move(name), std::move(file));
}

int LayerFile::read(void* data, std::size_t amount, std::uint64_t offset) const {
  auto* bytes = static_cast<char*>(data);
  return inPieces(amount, [&](std::size_t done, std::size_t part) {
    return file_->pMethods->xRead(file_.get(), bytes + done, static_cast<int>(part),
                                  static_cast<sqlite3_int64>(offset + done));
  });
}

int LayerFile::write(const void* data, std::size_t amount, std::uint64_t offset) const {
  const auto* bytes = static_cast<const char*>(data);
  return inPieces(amount, [&](std::size_t done, std::size_t part) {
    return file_->pMethods->xWrite(file_.get(), bytes + done, static_cast<int>(part),
                                   static_cast<sqlite3_int64>(offset + done));
  });
}

int LayerFile::sync() const { return file_->pMethods->xSync(file_.get(), SQLITE_SYNC_NORMAL); }

int LayerFile::syncData() const {
  return file_->pMethods->xSync(file_.get(), SQLITE_SYNC_NORMAL | SQLITE_SYNC_DATAONLY);
}

int LayerFile::truncate(std::uint64_t size) const {
  return file_->pMethods->xTruncate(file_.get(), static_cast<sqlite3_int64>(size));
}

std::optional<std::uint64_t> LayerFile::size() const {
  sqlite3_int64 size = 0;
  if (file_->pMethods->xFileSize(file_.get(), &size) != SQLITE_OK || size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size);
}

std::filesystem::path ChangeLog::nameFor(const std::filesystem::path& store) { return appendToName(store, kChangeLogSuffix); }

ChangeLog::Found ChangeLog::read(const std::filesystem::path& store, std::uint64_t tag, std::uint64_t folded) {
  const std::filesystem::path name = nameFor(store);
  Found none;
  none.last = folded;
  // Never a link, a folder or a pipe: a link is not followed, the others would block the open.
  if (whatIsAt(name) != NameHolds::File) return none;
  int result = SQLITE_OK;
  const std::optional<LayerFile> file = LayerFile::open(name, SQLITE_OPEN_READONLY | kLogFile, result);
  if (!file) {
    none.complete = (result & 0xff) != SQLITE_CANTOPEN && (result & 0xff) != SQLITE_IOERR;
    return none;
  }
  return Walk(*file, tag, folded).run();
}

namespace {

// The log opened by this process's own descriptor, never through a link, and locked: a second
// copy of the game that got this far (it cannot, as long as the database is locked) still never
// writes it.
FileDescriptor holdLog(const std::filesystem::path& name) {
  FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  if (holdExclusively(fd.get()) == ExclusiveHold::HeldElsewhere) return {};
  return fd;
}

// The name still leads to the file held: when SQLite's layer opened it, no name was swapped in
// between.
bool isHeldFile(const FileDescriptor& held, const std::filesystem::path& name) {
  const std::optional<FileIdentity> opened = identityOf(held.get());
  return opened && identityAt(name) == opened;
}

}  // namespace

std::optional<ChangeLog> ChangeLog::open(const std::filesystem::path& store, std::uint64_t tag, std::uint64_t last,
                                         std::size_t blocks) {
  const std::filesystem::path name = nameFor(store);
  const NameHolds holds = whatIsAt(name);
  if (holds != NameHolds::Nothing && holds != NameHolds::File && !setAside(name)) return std::nullopt;
  const bool made = whatIsAt(name) == NameHolds::Nothing;
  if (made && !createPrivateFile(name)) return std::nullopt;
  FileDescriptor held = holdLog(name);
  int result = SQLITE_OK;
  std::optional<LayerFile> file;
  if (held.valid()) file = LayerFile::open(name, SQLITE_OPEN_READWRITE | kLogFile, result);
  std::optional<std::size_t> reserved;
  if (file && isHeldFile(held, name)) reserved = reserve(*file, blocks);
  if (!reserved) {
    // Every record it held is folded into the rows by now: a log that cannot have its space whole
    // is removed rather than left eating what little the disk has.
    file.reset();
    if (held.valid() && isHeldFile(held, name)) ::unlink(name.c_str());
    return std::nullopt;
  }
  // A new log's name must survive a power cut as well as its records.
  if (made) syncDirectory(name.has_parent_path() ? name.parent_path() : std::filesystem::path("."));
  const std::optional<FileIdentity> identity = identityOf(held.get());
  if (!identity) return std::nullopt;
  return ChangeLog(std::move(*file), std::move(held), *identity, name, *reserved, tag, last);
}

std::optional<ChangeLog> ChangeLog::reopen(const std::filesystem::path& store, std::uint64_t tag, std::uint64_t last,
                                           std::size_t blocks) {
  if (!setAside(nameFor(store))) return std::nullopt;
  return open(store, tag, last, blocks);
}

ChangeLog::ChangeLog(LayerFile file, FileDescriptor held, FileIdentity identity, std::filesystem::path name,
                     std::size_t blocks, std::uint64_t tag, std::uint64_t last)
    : file_(std::move(file)),
      held_(std::move(held)),
      identity_(identity),
      name_(std::move(name)),
      capacity_(bytesOf(blocks)),
      tag_(tag),
      last_(last),
      begun_(last) {
  record_.reserve(kBlockSize);
}

bool ChangeLog::atItsName() const noexcept { return identityAt(name_) == identity_; }

int ChangeLog::append(const PendingRows& batch) {
  if (!atItsName()) return kLost;
  record_.assign(kMagic.begin(), kMagic.end());
  record_.resize(kHeaderSize);
  recent_changes::appendEntries(batch, record_);
  const std::size_t entries = record_.size() - kHeaderSize;
  const std::uint64_t at = std::uint64_t{nextBlock_} * kBlockSize;
  if (entries > std::numeric_limits<std::uint32_t>::max() || record_.size() + kHashSize > capacity_ - at) {
    return kNoRoom;
  }
  storeLittleEndian(record_.data() + kLengthAt, entries, kTagAt - kLengthAt);
  storeLittleEndian(record_.data() + kTagAt, tag_, kNumberAt - kTagAt);
  storeLittleEndian(record_.data() + kNumberAt, last_ + 1, kHeaderSize - kNumberAt);
  recent_changes::appendLittleEndian(record_, wordHash(record_), kHashSize);
  // Whole blocks: the disk never has to read a block to write part of it.
  const std::size_t blocks = blocksFor(record_.size());
  record_.resize(blocks * kBlockSize, '\0');
  begun_ = last_ + 1;
  if (const int written = file_.write(record_.data(), record_.size(), at); written != SQLITE_OK) return written;
  // The log never grows once made (its blocks were written whole and synced), so a record only
  // needs its data on the disk, not the file's times.
  if (const int synced = file_.syncData(); synced != SQLITE_OK) return synced;
  ++last_;
  nextBlock_ += blocks;
  return SQLITE_OK;
}

}  // namespace platform

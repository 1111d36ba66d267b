/*
 * Keeps rasterised pictures as compressed files and turns them back into textures. The frame's
 * side calls keyOf, then load, and hands a new raster to keep, which only queues it. The cache's
 * own thread runs serve, which takes rasters from the queue one by one and has write convert, pack
 * and store them. The queue, its byte count and writing_ are shared under mutex_; the scratch
 * buffers belong to load, and the two run-once flags to the writing thread. Apart from a queue
 * that is full, failures cost only a kept file: load returns null and write gives up on that
 * raster.
 */
#include "platform/sdl/raster_cache.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <lz4.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "platform/common/file_descriptor.hpp"
#include "platform/common/word_hash.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Changing what a file holds, or how, means a new magic: old files then miss and age out.
constexpr std::array<char, 8> kMagic{'T', 'W', 'K', 'R', 'A', 'S', 'T', '1'};
constexpr std::string_view kSuffix = ".raster";
constexpr std::string_view kPartSuffix = ".part";
// The largest raster takes 4096 * 4096 * 4 = 67,108,864 bytes. That fits the int sizes LZ4 works
// with, and it equals kMostPendingBytes exactly, so such a raster is accepted only when nothing
// else is pending.
constexpr int kLargestSide = 4096;
constexpr std::size_t kBytesPerPixel = 4;
// Rasters waiting for the writer beyond this are dropped (a first run loading scene after scene
// must not hold every picture twice).
constexpr std::size_t kMostPendingBytes = std::size_t{64} << 20U;

// Written and read as raw memory, so the fields are in the machine's own byte order. The sizes add
// up without padding: 8 + 8 + 4 * 4 + 8 = 40. A new or reordered field changes the file format and
// needs a new magic.
struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint64_t hash = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t format = 0;
  std::uint32_t compressedBytes = 0;
  std::uint64_t checksum = 0;  // of the pixels as the texture holds them
};
static_assert(sizeof(Header) == 40, "the header is written as it lies in memory");

// A checksum of a few megabytes in about a millisecond.
std::uint64_t checksumOf(const unsigned char* data, std::size_t bytes) {
  return wordHash(std::string_view(reinterpret_cast<const char*>(data), bytes));
}

// Callers check usableSize first, since a negative side would turn into a huge number in the cast.
std::size_t pixelBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
}

bool usableSize(int width, int height) { return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide; }

// One read may return fewer bytes than asked for, so a 40-byte header can arrive as 24 and then
// 16. The end of the file before the last byte counts as failure, and a call interrupted by a
// signal is repeated.
bool readFully(int fd, void* into, std::size_t bytes) {
  auto* at = static_cast<char*>(into);
  while (bytes > 0) {
    const ssize_t got = ::read(fd, at, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeFully(int fd, const void* from, std::size_t bytes) {
  const auto* at = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t put = ::write(fd, at, bytes);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    bytes -= static_cast<std::size_t>(put);
  }
  return true;
}

// The rows of `surface` one after the other, without the padding a pitch may add.
std::vector<unsigned char> packedPixels(const SDL_Surface& surface) {
  // load gives SDL a pitch of exactly width * 4, so the rows have to lie without gaps in the file.
  const std::size_t row = static_cast<std::size_t>(surface.w) * kBytesPerPixel;
  std::vector<unsigned char> pixels(row * static_cast<std::size_t>(surface.h));
  const auto* source = static_cast<const unsigned char*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    std::memcpy(pixels.data() + row * static_cast<std::size_t>(y), source + static_cast<std::ptrdiff_t>(y) * surface.pitch, row);
  }
  return pixels;
}

// 64 random bits as 16 hex digits, which keep two runs that write the same raster from sharing a
// temporary file.
std::string uniquePart() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  return fmt::format("{:016x}", random());
}

}  // namespace

RasterCache::RasterCache(std::optional<std::filesystem::path> folder, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {
  // Without a folder no thread is started; keep then queues nothing, so waitUntilWritten returns
  // at once.
  if (folder_) thread_ = std::jthread([this](std::stop_token ending) { serve(ending); });
}

// Destroying the jthread asks serve to stop and joins it. serve empties the queue first, so this
// can take as long as writing all that waits.
RasterCache::~RasterCache() = default;

RasterCache::Key RasterCache::keyOf(std::string_view svg, int width, int height) {
  // The rasteriser's version is part of the name: another one may draw other pixels.
  const std::array<int, 5> salt{SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL, width, height};
  // The magic goes into the hash too, so a new format also gives new file names. The size is
  // hashed with the text, because one SVG drawn at two sizes gives two rasters.
  std::string named(kMagic.data(), kMagic.size());
  named.append(reinterpret_cast<const char*>(salt.data()), sizeof salt).append(svg);
  return {wordHash(named), width, height};
}

fs::path RasterCache::fileOf(const Key& key) const {
  // Hash 0x1a at 640 by 360 gives "000000000000001a-640x360.raster".
  return *folder_ / fmt::format("{:016x}-{}x{}{}", key.hash, key.width, key.height, kSuffix);
}

sdl::Texture RasterCache::load(SDL_Renderer* renderer, const Key& key) {
  if (!folder_ || !usableSize(key.width, key.height)) return nullptr;
  const fs::path file = fileOf(key);
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return nullptr;  // not kept yet: the usual first run
  // The error code keeps a failed removal from throwing; the lookup is a miss either way.
  const auto unusable = [&](std::string_view why) {
    engine::debugLog(fmt::format("a kept picture raster {} and is made again", why));
    std::error_code ignored;
    fs::remove(file, ignored);
    return nullptr;
  };
  struct stat status {};
  Header header;
  const std::size_t bytes = pixelBytes(key.width, key.height);
  // The status comes from the open descriptor, not the path, so the size belongs to the file being
  // read even if the writer renames a new one into place meanwhile.
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || !readFully(fd.get(), &header, sizeof header)) {
    return unusable("cannot be read");
  }
  // All of this is checked before the buffers are sized, so a garbled length cannot ask for more
  // memory than LZ4 could need for this many pixels. The file must also end exactly where the
  // compressed data does.
  if (header.magic != kMagic || header.hash != key.hash || header.width != static_cast<std::uint32_t>(key.width) ||
      header.height != static_cast<std::uint32_t>(key.height) || SDL_BYTESPERPIXEL(header.format) != kBytesPerPixel ||
      header.compressedBytes > static_cast<std::uint32_t>(LZ4_compressBound(static_cast<int>(bytes))) ||
      static_cast<std::uintmax_t>(status.st_size) != sizeof header + header.compressedBytes) {
    return unusable("is not the one asked for");
  }
  compressed_.resize(header.compressedBytes);
  pixels_.resize(bytes);
  if (!readFully(fd.get(), compressed_.data(), compressed_.size())) return unusable("is cut short");
  const int unpacked = LZ4_decompress_safe(compressed_.data(), reinterpret_cast<char*>(pixels_.data()),
                                           static_cast<int>(compressed_.size()), static_cast<int>(bytes));
  // LZ4 returns the number of bytes it unpacked, or a negative number for malformed input. Data
  // that unpacks to the right size can still hold wrong pixels, which the checksum finds.
  if (unpacked != static_cast<int>(bytes) || checksumOf(pixels_.data(), bytes) != header.checksum) {
    return unusable("is damaged");
  }
  sdl::Texture texture(SDL_CreateTexture(renderer, header.format, SDL_TEXTUREACCESS_STATIC, key.width, key.height));
  // A failure here lies with the renderer and says nothing about the file, so the file stays.
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, pixels_.data(), key.width * static_cast<int>(kBytesPerPixel)) != 0) {
    return nullptr;
  }
  // Used again: the budget lets go of the rasters used longest ago first.
  ::futimens(fd.get(), nullptr);
  return texture;
}

void RasterCache::keep(const Key& key, sdl::Surface raster, Uint32 format) {
  // A raster whose size differs from its key is dropped here, since write takes the header's width
  // and height from the key.
  if (!folder_ || !raster || !usableSize(key.width, key.height) || SDL_BYTESPERPIXEL(format) != kBytesPerPixel ||
      raster->w != key.width || raster->h != key.height) {
    return;
  }
  const std::size_t bytes = pixelBytes(key.width, key.height);
  {
    const std::lock_guard lock(mutex_);
    if (pendingBytes_ + bytes > kMostPendingBytes) return;  // kept on a later run instead
    pendingBytes_ += bytes;
    pending_.push_back({key, std::move(raster), format});
  }
  wake_.notify_one();
}

void RasterCache::waitUntilWritten() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last raster has left it while its file is still being
  // written.
  idle_.wait(lock, [&] { return pending_.empty() && !writing_; });
}

void RasterCache::serve(const std::stop_token& ending) {
  std::unique_lock lock(mutex_);
  // Once asked to end, what is still waiting is written first.
  while (wake_.wait(lock, ending, [&] { return !pending_.empty(); }) || !pending_.empty()) {
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    // Set before the lock is released, so that waitUntilWritten never sees an empty queue with a
    // write unannounced. The lock is open during the write, so keep does not wait for the disk.
    writing_ = true;
    lock.unlock();
    write(next);
    lock.lock();
    writing_ = false;
    // Subtracted only after the write, because the raster stays in memory until then and has to
    // count towards the limit.
    pendingBytes_ -= pixelBytes(next.key.width, next.key.height);
    if (pending_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

void RasterCache::write(const Pending& pending) {
  // An exception leaving the thread's function would end the whole program.
  try {
    sdl::Surface converted;
    const SDL_Surface* source = pending.raster.get();
    // load creates its texture in the header's format and copies the bytes unchanged, so the
    // pixels must be in that format before they are packed.
    if (source->format->format != pending.format) {
      converted.reset(SDL_ConvertSurfaceFormat(pending.raster.get(), pending.format, 0));
      if (!converted) return;
      source = converted.get();
    }
    const std::vector<unsigned char> pixels = packedPixels(*source);
    Header header;
    header.hash = pending.key.hash;
    header.width = static_cast<std::uint32_t>(pending.key.width);
    header.height = static_cast<std::uint32_t>(pending.key.height);
    header.format = pending.format;
    header.checksum = checksumOf(pixels.data(), pixels.size());
    // With room for LZ4's worst case, pixels that do not compress still fit.
    std::vector<char> compressed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(pixels.size()))));
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(pixels.data()), compressed.data(),
                                            static_cast<int>(pixels.size()), static_cast<int>(compressed.size()));
    if (packed <= 0) return;
    header.compressedBytes = static_cast<std::uint32_t>(packed);

    // The folder is the player's alone when the game makes it; one given that exists is left as it is.
    std::error_code error;
    fs::create_directories(folder_->parent_path(), error);
    if (::mkdir(folder_->c_str(), 0700) != 0 && errno != EEXIST) {
      if (!std::exchange(writeFailed_, true)) engine::debugLog("picture rasters cannot be kept: their folder cannot be made");
      return;
    }
    const fs::path file = fileOf(pending.key);
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces an older raster in a single step.
    const fs::path part = fs::path(file).concat(std::string(kPartSuffix) + "-" + uniquePart());
    bool written = false;
    {
      const FileDescriptor fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      written = fd.valid() && writeFully(fd.get(), &header, sizeof header) &&
                writeFully(fd.get(), compressed.data(), static_cast<std::size_t>(packed));
    }
    if (!written || ::rename(part.c_str(), file.c_str()) != 0) {
      fs::remove(part, error);
      // Once a run: a full disk or a folder that is no folder would say it for every picture.
      if (!std::exchange(writeFailed_, true)) engine::debugLog("pictures' rasters cannot be kept on disk");
      return;
    }
    // Only the first successful write of a run prunes; what later writes add can exceed the budget
    // until another run prunes.
    if (!std::exchange(pruned_, true)) keepWithinBudget();
  } catch (...) {
    // Memory running out while packing a raster: it is simply not kept.
  }
}

void RasterCache::keepWithinBudget() {
  struct Entry {
    fs::path path;
    fs::file_time_type used;
    std::uintmax_t bytes;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(*folder_, error)) {
    const std::string name = entry.path().filename().string();
    // Temporary files left by a stopped run end in random digits after ".part-", so they are
    // searched for inside the name. They count and age like rasters, and other files in the folder
    // are left alone.
    const bool ours = name.ends_with(kSuffix) || name.find(kPartSuffix) != std::string::npos;
    if (!ours || !entry.is_regular_file(error)) continue;
    const std::uintmax_t bytes = entry.file_size(error);
    if (error) continue;
    entries.push_back({entry.path(), entry.last_write_time(error), bytes});
    total += bytes;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // Oldest first, where load's new timestamp makes a raster young again. With a budget of 64 MiB
  // and files of 30, 20 and 25 MiB from the oldest on, removing the first brings 75 down to 45 and
  // the loop stops. A file that cannot be removed still counts, so the next one goes instead.
  for (const Entry& entry : entries) {
    if (total <= budget_) break;
    if (fs::remove(entry.path, error)) total -= entry.bytes;
  }
}

}  // namespace platform

#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// Rasters of the game's SVG pictures kept on disk between runs, so that a start or a scene load
// copies pixels a run before made instead of rasterising every picture again (a full-screen
// picture costs the rasteriser tens of milliseconds; its kept raster, a millisecond or two).
//
// A raster is named by a hash of the picture's text, its size in pixels and the rasteriser's
// version, so an edited picture or a new rasteriser simply misses. Each file holds the pixels in
// the format of the texture they filled, compressed, with a checksum of the pixels: a file that is
// short, damaged or of another size is removed and the picture is rasterised again, as if nothing
// were kept. Files are written by a thread of the cache's own, never on the frame's path, each
// under a temporary name and then renamed into place, so that a run stopped halfway leaves no
// half-written raster under a real name. The folder is the player's alone (0700, files 0600), and
// the oldest rasters go once the folder holds more than the budget.
class RasterCache {
public:
  static constexpr std::uintmax_t kDefaultBudgetBytes = std::uintmax_t{64} << 20U;

  struct Key {
    std::uint64_t hash = 0;
    int width = 0;
    int height = 0;
  };

  // Without a folder nothing is kept: every lookup misses and every raster handed over is dropped.
  explicit RasterCache(std::optional<std::filesystem::path> folder, std::uintmax_t budgetBytes = kDefaultBudgetBytes);
  // Writes what was handed over before it goes (a run of one frame still leaves its rasters).
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  [[nodiscard]] static Key keyOf(std::string_view svg, int width, int height);

  // A texture on `renderer` filled from the raster kept under `key`; null when none is kept or
  // the kept one cannot be used (it is then removed).
  [[nodiscard]] sdl::Texture load(SDL_Renderer* renderer, const Key& key);
  // Hands over a fresh raster of `key` to be written in the background, converted to `format`
  // (the format of the texture it filled). Dropped when too much already waits to be written.
  void keep(const Key& key, sdl::Surface raster, Uint32 format);

  // Blocks until everything handed over so far is written (or dropped).
  void waitUntilWritten();
  [[nodiscard]] bool enabled() const { return folder_.has_value(); }

private:
  struct Pending {
    Key key;
    sdl::Surface raster;
    Uint32 format = 0;
  };

  [[nodiscard]] std::filesystem::path fileOf(const Key& key) const;
  void serve(const std::stop_token& ending);
  void write(const Pending& pending);
  void keepWithinBudget();

  std::optional<std::filesystem::path> folder_;
  std::uintmax_t budget_;
  // The loading side's scratch (the frame's thread only), grown to the largest raster read.
  std::vector<char> compressed_;
  std::vector<unsigned char> pixels_;

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::deque<Pending> pending_;
  std::size_t pendingBytes_ = 0;
  bool writing_ = false;
  bool pruned_ = false;  // the budget is checked once a run, after the first write
  bool writeFailed_ = false;  // the writer's own: a failure to write is told once a run

  std::jthread thread_;  // last: it starts once everything else exists and is joined first
};

}  // namespace platform

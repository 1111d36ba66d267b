// The web build keeps no rasters between visits: the page has no folder of the player's own, and
// the browser keeps the pictures' files themselves (the service worker's cache), so every lookup
// misses and every raster handed over is dropped, as the desktop cache does without a folder. The
// desktop cache's writer thread is not built: the page runs one thread.
#include <string>

#include "platform/common/word_hash.hpp"
#include "platform/sdl/raster_cache.hpp"

namespace platform {

RasterCache::RasterCache(std::optional<std::filesystem::path> /*folder*/, std::uintmax_t budgetBytes)
    : budget_(budgetBytes) {}

RasterCache::~RasterCache() = default;

RasterCache::Key RasterCache::keyOf(std::string_view svg, int width, int height) { return {wordHash(svg), width, height}; }

sdl::Texture RasterCache::load(SDL_Renderer* /*renderer*/, const Key& /*key*/) { return nullptr; }

void RasterCache::keep(const Key& /*key*/, sdl::Surface /*raster*/, Uint32 /*format*/) {}

void RasterCache::waitUntilWritten() {}

}  // namespace platform

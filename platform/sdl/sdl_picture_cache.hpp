#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/asset_folder.hpp"
#include "platform/common/by_name.hpp"
#include "platform/sdl/raster_cache.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// A texture ready to draw, with its size in pixels. `texture` is null for nothing to draw (an
// empty text).
struct DrawablePicture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool beneath = false;  // shown under the drawing: its rectangle is cleared, not drawn (VideoFrame)
};

// The textures of the game's pictures and text labels on one renderer.
//
// An SVG is rasterised once per size it is drawn at: at that very size, and then used for every
// size in the same step of about a fifth, so that a scale tween rasterises a handful of sizes
// rather than one per frame; a PNG is
// loaded once, at its own size. Text labels are rasterised once per string, font size and wrap
// width. A picture whose file is missing or unreadable draws as a magenta-and-black placeholder,
// with one debug line per picture. Looking up what is already there allocates nothing. Textures
// not drawn for a while are let go once the cache holds more than its budget. Given a raster cache,
// an SVG's raster kept by an earlier run is copied instead of rasterised, and a fresh one is
// handed to it to be kept.
class PictureCache {
public:
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{256} << 20U;

  // `kept`, when given, outlives the cache.
  PictureCache(SDL_Renderer* renderer, AssetFolder assets, std::filesystem::path fontFile,
               RasterCache* kept = nullptr, std::size_t budgetBytes = kDefaultBudgetBytes);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture `key` for a drawing of about `pixelWidth` x `pixelHeight` output pixels.
  [[nodiscard]] DrawablePicture picture(std::string_view key, float pixelWidth, float pixelHeight);
  // White text (the caller tints it) at `fontPixels`, lines centred and wrapped at `wrapPixels`.
  // Text that cannot be drawn (no font) gives the placeholder.
  [[nodiscard]] DrawablePicture text(std::string_view text, int fontPixels, int wrapPixels);
  [[nodiscard]] DrawablePicture placeholder() const { return placeholder_; }

  // Called once a frame has been drawn: over the budget, the textures used longest ago go.
  void endFrame();
  [[nodiscard]] std::size_t textureBytes() const { return bytes_; }
  // The most the textures have held at once (what the run's memory had to find room for).
  [[nodiscard]] std::size_t peakTextureBytes() const { return peakBytes_; }

  // The size an SVG drawn at `pixels` is rasterised at.
  [[nodiscard]] static int rasterSize(float pixels);

private:
  struct Raster {
    int keyWidth = 0;  // the rounded size (an SVG), the font size (a text)
    int keyHeight = 0; // the rounded size (an SVG), the wrap width (a text)
    sdl::Texture texture;
    DrawablePicture drawable;
    std::uint64_t lastUsed = 0;
  };
  enum class Source : std::uint8_t { Svg, Bitmap, Missing };
  struct Picture {
    Source source = Source::Missing;
    std::string svg;                // an SVG's text, rasterised again at each new size
    std::filesystem::path file;     // a bitmap's file, loaded again once let go
    std::vector<Raster> rasters;
  };

  Picture& lookUp(std::string_view key);
  Picture loadPicture(std::string_view key) const;
  DrawablePicture rasterise(Picture& picture, std::string_view key, int width, int height, int exactWidth,
                            int exactHeight);
  bool rasteriseSvg(const Picture& picture, int width, int height, const std::optional<RasterCache::Key>& kept,
                    sdl::Texture& texture);
  DrawablePicture unreadable(Picture& picture, std::string_view key);
  sdl::Texture textureOf(SDL_Surface& surface);
  DrawablePicture keep(std::vector<Raster>& rasters, int keyWidth, int keyHeight, sdl::Texture texture);
  DrawablePicture use(Raster& raster);
  void makePlaceholder();
  TTF_Font* font();
  void evictOldest();

  SDL_Renderer* renderer_;
  AssetFolder assets_;
  RasterCache* kept_;
  std::filesystem::path fontFile_;
  sdl::Font font_;
  bool fontTried_ = false;
  int fontPixels_ = 0;  // the size the font is set to now
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t peakBytes_ = 0;
  std::uint64_t frame_ = 1;
  ByName<Picture> pictures_;
  ByName<std::vector<Raster>> texts_;
  sdl::Texture placeholderTexture_;
  DrawablePicture placeholder_;
};

}  // namespace platform

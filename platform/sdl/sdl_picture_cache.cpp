/*
 * Turns picture keys and strings into textures on one renderer, making each at its first use and
 * handing it out again afterwards. A request looks for a raster with the same size key; a miss
 * loads, rasterises or renders one and files it through `keep`, which counts its bytes. A picture
 * or text that cannot be made is answered with a shared placeholder, not an error. `use` stamps a
 * raster with the frame counter, and `endFrame`, to be called after the drawing, evicts only
 * rasters with an older stamp. A drawable is thus meant for the current frame and should be asked
 * for anew in the next.
 */
#include "platform/sdl/sdl_picture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/sdl/sdl_library.hpp"

namespace platform {
namespace {

// SVG sizes come in steps of 2^(1/4), from 16 pixels up; drawing a step down from the raster
// keeps the edges crisp.
constexpr float kSmallestRaster = 16.0f;
constexpr float kStepsPerDoubling = 4.0f;
// Caps a side of an SVG's raster, and in `text` the font size and wrap width too.
constexpr int kLargestRaster = 4096;
constexpr int kPlaceholderCells = 8;
constexpr int kFirstFontPixels = 36;

// A file that cannot be opened gives an empty string, which `loadPicture` then rejects because it
// holds no "<svg".
std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

bool isSvgFile(const std::filesystem::path& path) {
  // Lower-cased first, so ".SVG" counts as well; the lambda takes an unsigned char because
  // `std::tolower` is undefined for negative values.
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".svg";
}

// Four bytes a pixel: 1920 x 1080 counts as 8,294,400. Both sides are widened before multiplying,
// so the product is not formed in int. `keep` adds this figure and `evictOldest` takes the same
// one off.
std::size_t bytesOf(const DrawablePicture& picture) {
  return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4U;
}

int exactSize(float pixels) {
  // Only NaN differs from itself; it becomes 1. Otherwise the sign is dropped and the size
  // rounded: -100.4 gives 100, and 0.2 rounds to 0 and is raised to 1.
  if (!(pixels == pixels)) return 1;
  return std::clamp(static_cast<int>(std::lround(std::abs(pixels))), 1, kLargestRaster);
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, AssetFolder assets, std::filesystem::path fontFile,
                           RasterCache* kept, std::size_t budgetBytes)
    : renderer_(renderer), assets_(std::move(assets)), kept_(kept), fontFile_(std::move(fontFile)), budget_(budgetBytes) {
  holdSdl();
  // Made before any request, so that later failures have something to return.
  makePlaceholder();
}

// Opened for the first text drawn: many scenes, the first of all among them, draw none.
TTF_Font* PictureCache::font() {
  // One attempt only: after a failure `font_` stays null and later calls return it at once,
  // without opening the file or logging again for each text.
  if (fontTried_) return font_.get();
  fontTried_ = true;
  const SdlTtfLibrary* ttf = sdlTtf();
  if (!ttf) return nullptr;
  if (ttf->TTF_WasInit() == 0 && ttf->TTF_Init() != 0) {
    engine::debugLog(std::string("text: SDL_ttf failed: ") + SDL_GetError());
  }
  font_.reset(ttf->TTF_OpenFont(fontFile_.string().c_str(), kFirstFontPixels));
  if (!font_) {
    engine::debugLog("text: the font " + fontFile_.filename().string() + " cannot be opened; texts draw as placeholders");
    return nullptr;
  }
  fontPixels_ = kFirstFontPixels;
  ttf->TTF_SetFontWrappedAlign(font_.get(), TTF_WRAPPED_ALIGN_CENTER);
  return font_.get();
}

// SDL frees a renderer's textures along with the renderer, so the cache has to be destroyed first.
PictureCache::~PictureCache() = default;

// Rounds up to the next step. For 100: log2(100 / 16) * 4 is about 10.6, so step 11, and 16 *
// 2^(11/4) is about 107.6, giving 108; whole sizes from 91 to 107 all land there. The negated
// comparison also sends NaN to the smallest size. The small subtraction keeps rounding errors in
// the logarithm from lifting an exact step, such as 32, to the next one.
int PictureCache::rasterSize(float pixels) {
  if (!(pixels > kSmallestRaster)) return static_cast<int>(kSmallestRaster);
  const float steps = std::ceil(kStepsPerDoubling * std::log2(pixels / kSmallestRaster) - 1e-4f);
  const float size = std::ceil(kSmallestRaster * std::exp2(steps / kStepsPerDoubling));
  return std::min(kLargestRaster, static_cast<int>(size));
}

void PictureCache::makePlaceholder() {
  // Magenta and black squares: nothing the game draws looks like it.
  sdl::Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderCells, kPlaceholderCells, 32, SDL_PIXELFORMAT_RGBA32));
  // On failure here or below, `placeholder_` keeps its null texture, which stands for nothing to
  // draw.
  if (!surface) return;
  for (int y = 0; y < kPlaceholderCells; ++y) {
    for (int x = 0; x < kPlaceholderCells; ++x) {
      const bool magenta = (x + y) % 2 == 0;
      const Uint32 colour = SDL_MapRGBA(surface->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
      // Rows lie `pitch` bytes apart, which may be more than width * 4, so the row's address is
      // worked out from it.
      auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &colour, sizeof colour);
    }
  }
  placeholderTexture_.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!placeholderTexture_) return;
  // Nearest scaling keeps the squares hard-edged when these 8 x 8 pixels are stretched over a
  // large rectangle.
  SDL_SetTextureScaleMode(placeholderTexture_.get(), SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(placeholderTexture_.get(), SDL_BLENDMODE_BLEND);
  placeholder_ = {placeholderTexture_.get(), kPlaceholderCells, kPlaceholderCells};
}

// Decides only what kind of source the key has; no pixels are decoded yet. Early returns leave
// `source` at Missing.
PictureCache::Picture PictureCache::loadPicture(std::string_view key) const {
  Picture picture;
  const auto file = assets_.find(key, {".svg", ".png"});
  if (!file) {
    engine::debugLog("picture \"" + std::string(key) + "\" has no file among the assets; drawing a placeholder");
    return picture;
  }
  if (isSvgFile(*file)) {
    picture.svg = readWholeFile(*file);
    // Text that is no SVG at all never reaches the rasteriser, which leaks on some of it.
    if (picture.svg.find("<svg") == std::string::npos) {
      engine::debugLog("picture \"" + std::string(key) + "\" cannot be read; drawing a placeholder");
      return picture;
    }
    picture.source = Source::Svg;
  } else {
    picture.source = Source::Bitmap;
  }
  picture.file = *file;
  return picture;
}

// Failed lookups are stored as well, so a missing file is searched for and logged once, not at
// each draw.
PictureCache::Picture& PictureCache::lookUp(std::string_view key) {
  if (const auto found = pictures_.find(key); found != pictures_.end()) return found->second;
  return pictures_.emplace(std::string(key), loadPicture(key)).first->second;
}

DrawablePicture PictureCache::picture(std::string_view key, float pixelWidth, float pixelHeight) {
  Picture& picture = lookUp(key);
  if (picture.source == Source::Missing) return placeholder_;
  const bool svg = picture.source == Source::Svg;
  // A bitmap has the key 0 x 0 and so a single raster. An SVG first asked for at 100 x 50 is
  // rasterised at that size but filed under 108 x 54; a later request for 105 x 52 has the same
  // key and gets that texture, stretched.
  const int width = svg ? rasterSize(std::abs(pixelWidth)) : 0;
  const int height = svg ? rasterSize(std::abs(pixelHeight)) : 0;
  for (Raster& raster : picture.rasters) {
    if (raster.keyWidth == width && raster.keyHeight == height) return use(raster);
  }
  // Made at the very size asked for, so that a picture drawn at one size (most are) is copied
  // pixel for pixel; other sizes of its step scale this one.
  return rasterise(picture, key, width, height, exactSize(pixelWidth), exactSize(pixelHeight));
}

// `width` and `height` are just the key to file under; the exact sizes are the pixels to make.
DrawablePicture PictureCache::rasterise(Picture& picture, std::string_view key, int width, int height, int exactWidth,
                                        int exactHeight) {
  sdl::Texture texture;
  if (picture.source == Source::Svg) {
    std::optional<RasterCache::Key> kept;
    if (kept_) {
      kept = RasterCache::keyOf(picture.svg, exactWidth, exactHeight);
      texture = kept_->load(renderer_, *kept);
    }
    // An empty texture here means that no kept raster was loaded.
    if (!texture && !rasteriseSvg(picture, exactWidth, exactHeight, kept, texture)) return unreadable(picture, key);
  } else {
    const SdlImageLibrary* image = sdlImage();
    const sdl::Surface surface(image ? image->IMG_Load(picture.file.string().c_str()) : nullptr);
    if (!surface) return unreadable(picture, key);
    texture = textureOf(*surface);
  }
  return keep(picture.rasters, width, height, std::move(texture));
}

// Rasterises an SVG into a new texture; the raster itself goes to be kept for the next run.
bool PictureCache::rasteriseSvg(const Picture& picture, int width, int height,
                                const std::optional<RasterCache::Key>& kept, sdl::Texture& texture) {
  const SdlImageLibrary* image = sdlImage();
  if (!image) return false;
  // SDL reads straight from the string without copying it, so `picture.svg` must stay unchanged
  // until the source is closed. The sized SVG loader does not close it itself.
  SDL_RWops* source = SDL_RWFromConstMem(picture.svg.data(), static_cast<int>(picture.svg.size()));
  sdl::Surface surface(image->IMG_LoadSizedSVG_RW(source, width, height));
  SDL_RWclose(source);
  if (!surface) return false;
  texture = textureOf(*surface);
  Uint32 format = 0;
  // The raster is handed on with the format SDL chose for the texture, which may differ from the
  // surface's. This moves the surface away, so it has to follow `textureOf`.
  if (kept && texture && SDL_QueryTexture(texture.get(), &format, nullptr, nullptr, nullptr) == 0) {
    kept_->keep(*kept, std::move(surface), format);
  }
  return true;
}

// Resetting the picture makes it Missing, so later requests get the placeholder at once and the
// line is logged only once.
DrawablePicture PictureCache::unreadable(Picture& picture, std::string_view key) {
  engine::debugLog("picture \"" + std::string(key) + "\" cannot be read (" + SDL_GetError() + "); drawing a placeholder");
  picture = Picture{};
  return placeholder_;
}

sdl::Texture PictureCache::textureOf(SDL_Surface& surface) {
  return sdl::Texture(SDL_CreateTextureFromSurface(renderer_, &surface));
}

DrawablePicture PictureCache::keep(std::vector<Raster>& rasters, int keyWidth, int keyHeight, sdl::Texture texture) {
  Raster raster;
  raster.keyWidth = keyWidth;
  raster.keyHeight = keyHeight;
  raster.texture = std::move(texture);
  int width = 0;
  int height = 0;
  // The size is read back from the texture, as the callers do not know how large a bitmap or a
  // text came out. A null texture ends here too, with nothing filed.
  if (!raster.texture || SDL_QueryTexture(raster.texture.get(), nullptr, nullptr, &width, &height) != 0) {
    engine::debugLog(std::string("a picture could not be made a texture: ") + SDL_GetError());
    return placeholder_;
  }
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(raster.texture.get(), SDL_ScaleModeLinear);
  raster.drawable = {raster.texture.get(), width, height};
  bytes_ += bytesOf(raster.drawable);
  // Eviction waits for `endFrame`, so within a frame the total, and with it the peak, can pass the
  // budget.
  peakBytes_ = std::max(peakBytes_, bytes_);
  rasters.push_back(std::move(raster));
  return use(rasters.back());
}

DrawablePicture PictureCache::use(Raster& raster) {
  raster.lastUsed = frame_;
  return raster.drawable;
}

DrawablePicture PictureCache::text(std::string_view text, int fontPixels, int wrapPixels) {
  if (text.empty()) return {};
  TTF_Font* const face = font();
  if (!face) return placeholder_;
  const SdlTtfLibrary& ttf = *sdlTtf();  // the font is open: loaded
  fontPixels = std::clamp(fontPixels, 1, kLargestRaster);
  // A negative width would become a huge one in the cast to Uint32; 0 makes SDL_ttf break lines at
  // newlines only.
  wrapPixels = std::clamp(wrapPixels, 0, kLargestRaster);
  auto found = texts_.find(text);
  if (found == texts_.end()) found = texts_.emplace(std::string(text), std::vector<Raster>{}).first;
  for (Raster& raster : found->second) {
    if (raster.keyWidth == fontPixels && raster.keyHeight == wrapPixels) return use(raster);
  }
  // Changing the size makes SDL_ttf drop its rendered glyphs, so it is done only when the size
  // differs.
  if (fontPixels_ != fontPixels) {
    ttf.TTF_SetFontSize(face, fontPixels);
    fontPixels_ = fontPixels;
  }
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  // Rendered from the stored key, since a string_view need not end in the zero that the C call
  // needs.
  sdl::Surface surface(
      ttf.TTF_RenderUTF8_Blended_Wrapped(face, found->first.c_str(), kWhite, static_cast<Uint32>(wrapPixels)));
  if (!surface) {
    engine::debugLog(std::string("a text cannot be drawn: ") + SDL_GetError());
    return placeholder_;
  }
  return keep(found->second, fontPixels, wrapPixels, textureOf(*surface));
}

// The counter moves on only after evicting, because `evictOldest` takes `frame_` as the frame just
// drawn. At frame 7, a raster stamped 5 goes before one stamped 6, and those stamped 7 stay.
void PictureCache::endFrame() {
  while (bytes_ > budget_) {
    const std::size_t before = bytes_;
    evictOldest();
    if (bytes_ == before) break;  // everything left was drawn this frame
  }
  ++frame_;
}

void PictureCache::evictOldest() {
  std::vector<Raster>* oldestIn = nullptr;
  std::size_t oldestAt = 0;
  std::uint64_t oldest = frame_;  // what this frame drew stays
  const auto consider = [&](std::vector<Raster>& rasters) {
    for (std::size_t i = 0; i < rasters.size(); ++i) {
      if (rasters[i].lastUsed < oldest) {
        oldest = rasters[i].lastUsed;
        oldestIn = &rasters;
        oldestAt = i;
      }
    }
  };
  // Only rasters are let go; the SVG text or file path stays in its entry, so the next draw can
  // make the texture again.
  for (auto& [key, picture] : pictures_) consider(picture.rasters);
  for (auto& [key, rasters] : texts_) consider(rasters);
  if (!oldestIn) return;
  // Subtracted before the erase, which destroys the raster that the size is read from.
  bytes_ -= bytesOf((*oldestIn)[oldestAt].drawable);
  oldestIn->erase(oldestIn->begin() + static_cast<std::ptrdiff_t>(oldestAt));
}

}  // namespace platform

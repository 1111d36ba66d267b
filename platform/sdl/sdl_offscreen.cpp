/*
 * Draws without a window: a software renderer paints into a 32-bit surface in memory, which can
 * then be read pixel by pixel or saved as a PNG. If the surface cannot be made there is no
 * renderer either, and both ways of reading report it by their result.
 */
#include "platform/sdl/sdl_offscreen.hpp"

#include <cstring>
#include <string>

#include "engine/log.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/sdl/sdl_library.hpp"

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height) {
  holdSdl();
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface_) {
    engine::debugLog(std::string("headless screen: no image of that size: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) engine::debugLog(std::string("headless screen: no software renderer: ") + SDL_GetError());
}

std::uint32_t OffscreenTarget::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows are stepped by the pitch, in bytes, which may be more than four times the width.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 raw = 0;
  std::memcpy(&raw, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof raw);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  Uint8 a = 0;
  SDL_GetRGBA(raw, surface_->format, &r, &g, &b, &a);
  // Red ends up in the top byte whatever the machine's byte order: opaque red reads 0xFF0000FF.
  return (std::uint32_t{r} << 24U) | (std::uint32_t{g} << 16U) | (std::uint32_t{b} << 8U) | a;
}

bool OffscreenTarget::savePng(const std::filesystem::path& file) const {
  const SdlImageLibrary* image = sdlImage();
  if (!surface_ || !image) return false;
  if (image->IMG_SavePNG(surface_.get(), file.string().c_str()) != 0) {
    engine::debugLog("a screenshot cannot be written as " + file.filename().string() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform

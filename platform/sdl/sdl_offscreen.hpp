#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// An image in memory that SDL's software renderer draws into: the headless screen. No display
// or window is involved.
class OffscreenTarget {
public:
  // 1920 x 1080 unless told otherwise.
  explicit OffscreenTarget(int width = 1920, int height = 1080);

  [[nodiscard]] bool ready() const { return renderer_ != nullptr; }
  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
  [[nodiscard]] int width() const { return surface_ ? surface_->w : 0; }
  [[nodiscard]] int height() const { return surface_ ? surface_->h : 0; }

  // The colour at a pixel (origin top-left) as 0xRRGGBBAA; 0 outside the image.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;
  // Writes the image as a PNG; false (with a debug line) when it cannot.
  bool savePng(const std::filesystem::path& file) const;

private:
  sdl::Surface surface_;
  sdl::Renderer renderer_;
};

}  // namespace platform

#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace bench {

// The benchmark program puts its own SDL_RenderClear, SDL_RenderFillRectF, SDL_RenderCopyF and
// SDL_RenderCopyExF in front of SDL's, and its own IMG_Load, IMG_LoadSizedSVG_RW and
// TTF_RenderUTF8_Blended_Wrapped in front of SDL_image's and SDL_ttf's. Each passes the call on.
// The drawing calls can be written down, so that a floor can make the very same calls with
// nothing around them; the loads are counted: a steady frame rasterises no picture and renders no
// text.

// One drawing call as the renderer made it, with the colour it drew in.
struct DrawCall {
  enum class Kind : std::uint8_t { Clear, Fill, Copy, CopyTurned };
  Kind kind = Kind::Clear;
  SDL_Texture* texture = nullptr;
  SDL_FRect rect{};
  SDL_Color colour{};  // the draw colour of a fill or a clear; the texture's tint of a copy
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  double angle = 0.0;
  SDL_FPoint centre{};
  bool hasCentre = false;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// Writes down the drawing calls made while it lives.
class DrawRecording {
public:
  DrawRecording();
  ~DrawRecording();
  DrawRecording(const DrawRecording&) = delete;
  DrawRecording& operator=(const DrawRecording&) = delete;

  [[nodiscard]] const std::vector<DrawCall>& calls() const { return calls_; }

private:
  friend void noteDrawCall(const DrawCall& call);
  std::vector<DrawCall> calls_;
};

// Makes the calls again on `renderer`, straight to SDL.
void replay(SDL_Renderer* renderer, const std::vector<DrawCall>& calls);

// Pictures loaded (SVGs rasterised, bitmaps decoded) and texts rendered so far.
struct PictureWork {
  std::uint64_t svgRasterisations = 0;
  std::uint64_t bitmapLoads = 0;
  std::uint64_t textRenders = 0;
};
[[nodiscard]] PictureWork pictureWorkSoFar();

}  // namespace bench

#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/sdl/sdl_picture_cache.hpp"
#include "platform/sdl/video_frame.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
class VideoPlayer;
class World;
}  // namespace engine

namespace platform {

// Draws a world on an SDL renderer: the logical 1920 x 1080 screen letterboxed into the
// renderer's output (black bars), the world's sprites through the main camera on the camera's
// background, then the canvases, with the sprites that lie under them. A video player shows its
// current picture in place of the sprite or image on its object, or, with neither there, over the
// whole screen behind the world.
// It keeps its lists from frame to frame, so a steady frame allocates nothing.
class SceneRenderer {
public:
  // The camera's background colour, where the world shows.
  static constexpr SDL_Color kBackground{49, 77, 121, 255};

  SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, VideoFrameSource* videos);

  // Draws the frame; the caller presents it.
  void draw(const engine::World& world);

  // Output pixels per logical pixel.
  [[nodiscard]] float outputScale() const { return outputScale_; }
  // The bytes of the textures that hold the videos' pictures.
  [[nodiscard]] std::size_t videoTextureBytes() const;

private:
  struct VideoTexture {
    sdl::Texture texture;
    int width = 0;
    int height = 0;
    std::uint64_t serial = 0;
  };

  void fitLogicalScreen();
  void drawWorld(const engine::World& world, const engine::Camera& camera);
  void drawSprite(const engine::SpriteRenderer& renderer, const engine::Camera& camera);
  void drawUiItem(const engine::UiDrawItem& item);
  void drawUiSprite(const engine::UiDrawItem& item, const SDL_FRect& rect);
  void drawText(const engine::Text& text, SDL_FRect rect);
  void drawFullScreenVideos();
  // The picture a video player on `object` shows now, if any.
  [[nodiscard]] const engine::VideoPlayer* videoOn(const engine::GameObject& object) const;
  DrawablePicture videoPicture(const engine::VideoPlayer& player);
  void fill(const SDL_FRect& rect, SDL_Color colour);
  void clear(const SDL_FRect& rect);
  void copy(DrawablePicture picture, engine::Color color, const SDL_FRect& rect, double angle = 0.0,
            const SDL_FPoint* centre = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);

  SDL_Renderer* renderer_;
  PictureCache& pictures_;
  VideoFrameSource* videos_;
  float outputScale_ = 1.0f;
  int outputWidth_ = 0;  // the output size the letterbox was fitted to
  int outputHeight_ = 0;
  std::vector<const engine::SpriteRenderer*> sprites_;
  std::vector<engine::UiDrawItem> ui_;
  std::vector<engine::VideoPlayer*> players_;
  std::unordered_map<const VideoFrame*, VideoTexture> videoTextures_;
};

// Whether a video player shows a picture now: while it plays and once it has run to its end;
// stopped (rewound), it shows what lies beneath.
[[nodiscard]] bool showsPicture(const engine::VideoPlayer& player);

}  // namespace platform

/*
 * Paints a world back to front in logical coordinates, which SDL scales and letterboxes into the
 * output. `draw` first fits the screen, because the sizes asked of the picture cache are logical
 * sizes times `outputScale_`, and gathers the video players, which the later steps search.
 * Background, full-screen videos, world sprites and the UI list follow in that order. Stills,
 * labels and video pictures all become a DrawablePicture that `copy` tints and draws, or clears
 * for a video lying beneath. The cache's `endFrame` closes the frame, once its textures have been
 * used.
 */
#include "platform/sdl/sdl_scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/sprite.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"

namespace platform {
namespace {

constexpr int kLogicalWidth = static_cast<int>(engine::kScreenSize.x);
constexpr int kLogicalHeight = static_cast<int>(engine::kScreenSize.y);

// Values outside 0 to 1 are clamped, so 1.2 gives 255; 0.5 gives 127.5, which rounds to 128.
Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// A rectangle of the logical screen (origin bottom-left, y up) in SDL's terms (top-left, y down).
SDL_FRect toSdl(engine::Rect rect) {
  // A negative size is turned into the same area with a positive one: x 100 and width -40 become x
  // 60 and width 40.
  if (rect.width < 0.0f) {
    rect.x += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0.0f) {
    rect.y += rect.height;
    rect.height = -rect.height;
  }
  // SDL wants the top edge measured from the top: on a screen 1080 high, y 100 and height 200 give
  // 1080 - 300 = 780.
  return {rect.x, engine::kScreenSize.y - (rect.y + rect.height), rect.width, rect.height};
}

}  // namespace

bool showsPicture(const engine::VideoPlayer& player) {
  // The clip is tested first because `videoPicture` dereferences it unasked; both ways to that
  // method pass through this check.
  return player.clip() && (player.isPlaying() || player.playbackTime() > 0.0f);
}

// `videos` may be null: players then show the placeholder. `pictures` is held by reference and
// must outlive the renderer.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, VideoFrameSource* videos)
    : renderer_(renderer), pictures_(pictures), videos_(videos) {}

void SceneRenderer::fitLogicalScreen() {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  // Set again whenever the output changes size: a switch to full screen does not always tell the
  // renderer in time, and the letterbox must follow the window.
  if (outputWidth != outputWidth_ || outputHeight != outputHeight_) {
    SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
  }
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  // Read after the logical size is set, since that changes the scale. An output of 1280 x 800
  // gives about 0.667, with bars of 40 pixels above and below.
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  // The lower bound keeps the scale above zero, as `drawText` divides by it.
  outputScale_ = std::max(0.01f, std::min(scaleX, scaleY));
}

void SceneRenderer::draw(const engine::World& world) {
  fitLogicalScreen();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clears the whole output, bars included. The background is then filled over the logical screen
  // only, so the bars stay black; without a main camera everything does.
  SDL_RenderClear(renderer_);
  world.findBehaviours(players_);
  if (const engine::Camera* camera = engine::Camera::main(world)) {
    const SDL_FRect screen{0.0f, 0.0f, engine::kScreenSize.x, engine::kScreenSize.y};
    fill(screen, kBackground);
    drawFullScreenVideos();
    drawWorld(world, *camera);
  } else {
    drawFullScreenVideos();
  }
  engine::collectUiDrawList(world, ui_);
  for (const engine::UiDrawItem& item : ui_) drawUiItem(item);
  pictures_.endFrame();
}

void SceneRenderer::drawWorld(const engine::World& world, const engine::Camera& camera) {
  engine::collectSpriteDrawList(world, sprites_);
  for (const engine::SpriteRenderer* sprite : sprites_) drawSprite(*sprite, camera);
}

void SceneRenderer::drawSprite(const engine::SpriteRenderer& renderer, const engine::Camera& camera) {
  const engine::Sprite& sprite = *renderer.sprite;
  const engine::Transform& transform = renderer.transform();
  const engine::Vec3 scale = transform.lossyScale();
  const float pixelsPerUnit = camera.pixelsPerUnit();
  const engine::Vec2 worldSize = sprite.worldSize();
  const float width = worldSize.x * std::abs(scale.x) * pixelsPerUnit;
  const float height = worldSize.y * std::abs(scale.y) * pixelsPerUnit;
  // Written as negated comparisons so that NaN is dropped along with zero sizes.
  if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) return;

  // A mirrored picture turns about its pivot, so the pivot mirrors with it.
  const bool flipX = renderer.flipX != (scale.x < 0.0f);
  // The scale's sign was stripped from the size and comes back as a flip. In x it is combined with
  // the renderer's own flag: a flipped sprite with a negative scale is drawn unflipped.
  const bool flipY = scale.y < 0.0f;
  const float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
  const float pivotY = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
  const engine::Vec2 at = camera.worldToScreen(transform.position());
  // Places the rectangle so that the pivot falls on `at`. With pivot (0.25, 0), size 200 x 100 and
  // `at` (960, 540), the corner is (910, 440) and the centre (50, 100). SDL counts the centre from
  // the corner, so the sprite turns about (960, 540).
  const SDL_FRect rect{at.x - pivotX * width, (engine::kScreenSize.y - at.y) - (1.0f - pivotY) * height, width, height};
  const SDL_FPoint centre{pivotX * width, (1.0f - pivotY) * height};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);

  const engine::VideoPlayer* video = videoOn(renderer.gameObject());
  // A video takes over the sprite's rectangle, turn and tint, stretched to fit whatever its own
  // proportions.
  const DrawablePicture picture = video ? videoPicture(*video)
                                        : pictures_.picture(sprite.picture, width * outputScale_, height * outputScale_);
  // The screen's y runs down, so a turn to the left is a negative angle there.
  copy(picture, renderer.color, rect, -static_cast<double>(transform.zAngle()), &centre,
       static_cast<SDL_RendererFlip>(flip));
}

// Text is tried first, then a sprite; an item with neither must carry an image, which is
// dereferenced without a check.
void SceneRenderer::drawUiItem(const engine::UiDrawItem& item) {
  const SDL_FRect rect = toSdl(item.screenRect);
  if (item.text) {
    drawText(*item.text, rect);
    return;
  }
  if (item.sprite) {
    drawUiSprite(item, rect);
    return;
  }
  const engine::Image& image = *item.image;
  // A video goes before the image's sprite, and an image with neither becomes a plain rectangle in
  // its colour.
  if (const engine::VideoPlayer* video = videoOn(image.gameObject())) {
    copy(videoPicture(*video), image.color, rect);
  } else if (image.sprite) {
    copy(pictures_.picture(image.sprite->picture, rect.w * outputScale_, rect.h * outputScale_), image.color, rect);
  } else {
    const engine::Color& c = image.color;
    fill(rect, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
  }
}

// The item brings its rectangle and flips ready made, so neither camera nor rotation plays a part
// here.
void SceneRenderer::drawUiSprite(const engine::UiDrawItem& item, const SDL_FRect& rect) {
  if (!(rect.w > 0.0f) || !(rect.h > 0.0f) || !std::isfinite(rect.w) || !std::isfinite(rect.h)) return;
  const engine::SpriteRenderer& renderer = *item.sprite;
  const engine::VideoPlayer* video = videoOn(renderer.gameObject());
  const DrawablePicture picture = video ? videoPicture(*video)
                                        : pictures_.picture(renderer.sprite->picture, rect.w * outputScale_,
                                                            rect.h * outputScale_);
  const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  copy(picture, renderer.color, rect, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::drawText(const engine::Text& text, SDL_FRect rect) {
  // Rasterised in output pixels so that the letters are sharp, then divided back to logical units
  // for placing. At scale 0.5, font size 40 is rendered at 20, and a label 90 pixels wide takes up
  // 180 logical units.
  const int fontPixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * outputScale_));
  const int wrapPixels = static_cast<int>(std::lround(rect.w * outputScale_));
  const DrawablePicture picture = pictures_.text(text.text, fontPixels, wrapPixels);
  // An empty text has no texture.
  if (!picture.texture) return;
  // The label is centred on its rectangle at the size it was rasterised for.
  const float width = static_cast<float>(picture.width) / outputScale_;
  const float height = static_cast<float>(picture.height) / outputScale_;
  // In a rectangle 300 wide, a label of 180 starts 60 in. A label larger than its rectangle sticks
  // out equally on both sides.
  const SDL_FRect placed{rect.x + (rect.w - width) * 0.5f, rect.y + (rect.h - height) * 0.5f, width, height};
  copy(picture, text.color, placed);
}

void SceneRenderer::drawFullScreenVideos() {
  for (const engine::VideoPlayer* player : players_) {
    if (!player->isActiveAndEnabled() || !showsPicture(*player)) continue;
    const engine::GameObject& object = player->gameObject();
    // With a sprite or image on its object, the video is drawn in that one's place and turn
    // instead.
    if (object.getBehaviour<engine::SpriteRenderer>() || object.getBehaviour<engine::Image>()) continue;
    const DrawablePicture picture = videoPicture(*player);
    // A picture beneath has no texture but must still reach `copy`, which clears its area. The
    // height is checked because the aspect divides by it.
    if ((!picture.texture && !picture.beneath) || picture.height <= 0) continue;
    // Fitted whole into the screen, its own proportions kept.
    const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    // Full width is tried first. A 640 x 480 picture would be 1440 high, too tall for 1080, so it
    // becomes 1440 x 1080 with 240 free on each side; one of 1920 x 800 fits at once, 140 from the
    // top.
    float width = engine::kScreenSize.x;
    float height = width / aspect;
    if (height > engine::kScreenSize.y) {
      height = engine::kScreenSize.y;
      width = height * aspect;
    }
    const SDL_FRect rect{(engine::kScreenSize.x - width) * 0.5f, (engine::kScreenSize.y - height) * 0.5f, width, height};
    copy(picture, engine::Color::white(), rect);
  }
}

std::size_t SceneRenderer::videoTextureBytes() const {
  std::size_t bytes = 0;
  // A YUV 4:2:0 texture: a full-size brightness plane and two colour planes of a quarter each.
  for (const auto& [frame, shown] : videoTextures_) {
    // A 1280 x 720 video counts as 1,382,400 bytes.
    bytes += static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height) * 3U / 2U;
  }
  return bytes;
}

// Objects are matched by address, and the first player that qualifies wins. A stopped player does
// not, so the object's own sprite or image shows again.
const engine::VideoPlayer* SceneRenderer::videoOn(const engine::GameObject& object) const {
  for (const engine::VideoPlayer* player : players_) {
    if (&player->gameObject() == &object && player->isActiveAndEnabled() && showsPicture(*player)) return player;
  }
  return nullptr;
}

DrawablePicture SceneRenderer::videoPicture(const engine::VideoPlayer& player) {
  const VideoFrame* frame = videos_ ? videos_->frameAt(*player.clip(), player.playbackTime()) : nullptr;
  if (!frame) return pictures_.placeholder();
  // Nothing is uploaded for such a frame; its size still goes along, for the proportions in
  // `drawFullScreenVideos`.
  if (frame->beneath) return {nullptr, frame->width, frame->height, true};
  // Each VideoFrame object has its own texture, found by address. Its content may change under the
  // same address, which the serial reveals.
  VideoTexture& shown = videoTextures_[frame];
  if (!shown.texture || shown.width != frame->width || shown.height != frame->height) {
    shown.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, frame->width,
                                          frame->height));
    shown.width = frame->width;
    shown.height = frame->height;
    // A new texture holds no picture yet, so the serial is reset to force the upload below. This
    // relies on frames carrying serials other than 0.
    shown.serial = 0;
    if (!shown.texture) {
      engine::debugLog(std::string("a video picture cannot be shown: ") + SDL_GetError());
      return pictures_.placeholder();
    }
    SDL_SetTextureScaleMode(shown.texture.get(), SDL_ScaleModeLinear);
  }
  // The same picture is uploaded once however often it is drawn, for instance while a video is
  // paused or runs slower than the screen.
  if (shown.serial != frame->serial) {
    SDL_UpdateYUVTexture(shown.texture.get(), nullptr, frame->planes[0], frame->pitches[0], frame->planes[1],
                         frame->pitches[1], frame->planes[2], frame->pitches[2]);
    shown.serial = frame->serial;
  }
  return {shown.texture.get(), shown.width, shown.height};
}

void SceneRenderer::fill(const SDL_FRect& rect, SDL_Color colour) {
  if (colour.a == 0) return;
  // An opaque fill needs no blending, which the software renderer does slowly, pixel by pixel.
  SDL_SetRenderDrawBlendMode(renderer_, colour.a == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

// Fully transparent, so that the picture under the drawing shows through until something is drawn over it.
void SceneRenderer::clear(const SDL_FRect& rect) {
  // With blending on, a colour of zero alpha would leave the old pixels as they were; without it,
  // the zeros are written.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRectF(renderer_, &rect);
}

void SceneRenderer::copy(DrawablePicture picture, engine::Color color, const SDL_FRect& rect, double angle,
                         const SDL_FPoint* centre, SDL_RendererFlip flip) {
  // Tested before the texture, which is null in this case; tint and turn have no effect on the
  // clearing.
  if (picture.beneath) {
    clear(rect);
    return;
  }
  if (!picture.texture || color.a <= 0.0f) return;
  // Tint and alpha stay set on the texture, and several objects may share one, so both are set
  // anew before each copy.
  SDL_SetTextureColorMod(picture.texture, channel(color.r), channel(color.g), channel(color.b));
  SDL_SetTextureAlphaMod(picture.texture, channel(color.a));
  // A plain copy where nothing turns or mirrors: the software renderer's turning path is far slower.
  if (angle == 0.0 && flip == SDL_FLIP_NONE) {
    // Sprites pass a negated angle, but -0.0 equals 0.0, so unturned ones still come this way.
    SDL_RenderCopyF(renderer_, picture.texture, nullptr, &rect);
  } else {
    // With a null centre SDL turns the picture about the middle of the rectangle.
    SDL_RenderCopyExF(renderer_, picture.texture, nullptr, &rect, angle, centre, flip);
  }
}

}  // namespace platform

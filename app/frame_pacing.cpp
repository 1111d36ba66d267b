/*
 * Reduces what a frame would draw to one 64-bit number and compares it with the number of the
 * frame last shown. plan() first lists the video players and notes whether one plays; the digest
 * and the media check then read those members, so that order must stay. The caller reports back
 * through shown() and lost(), which decide what the next plan compares against.
 */
#include "app/frame_pacing.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/video.hpp"
#include "engine/world.hpp"

namespace app {
namespace {

// Folds values into a 64-bit digest (the mix of a well-known 64-bit hash's finaliser).
class Digest {
public:
  // The state is mixed in with each value, so the order counts: the same two numbers swapped give
  // another digest. The added constant makes a zero change the state too, even at the start.
  Digest& add(std::uint64_t value) {
    state_ ^= value + 0x9e3779b97f4a7c15ULL + (state_ << 6U) + (state_ >> 2U);
    state_ ^= state_ >> 33U;
    state_ *= 0xff51afd7ed558ccdULL;
    return *this;
  }
  Digest& add(const void* pointer) { return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer))); }
  // Takes the float's bits, not its rounded value, so the smallest movement counts. 0.0 and -0.0
  // differ here, which costs at most one needless draw.
  Digest& add(float value) { return add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
  Digest& add(bool value) { return add(static_cast<std::uint64_t>(value)); }
  Digest& add(int value) { return add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
  // This hash need not be the same in another run, so digests may be compared within one run only
  // and not saved.
  Digest& add(std::string_view text) { return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text))); }
  Digest& add(engine::Vec3 v) { return add(v.x).add(v.y).add(v.z); }
  Digest& add(engine::Color c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
  Digest& add(engine::Rect r) { return add(r.x).add(r.y).add(r.width).add(r.height); }
  // The picture's name goes in beside the address, because a new sprite may be given the address
  // of a freed one. A null sprite adds its null address alone.
  Digest& add(const engine::SpriteRef& sprite) {
    add(sprite.get());
    return sprite ? add(std::string_view(sprite->picture)) : *this;
  }
  [[nodiscard]] std::uint64_t value() const { return state_; }

private:
  std::uint64_t state_ = 0;
};

// A paused video still shows its frame: stopped at 1.5 s it counts, while one that is not playing
// and stands at 0 does not.
bool showsPicture(const engine::VideoPlayer& player) {
  return player.isActiveAndEnabled() && player.clip() && (player.isPlaying() || player.playbackTime() > 0.0f);
}

}  // namespace

std::uint64_t FramePacing::lookOf(const engine::World& world) {
  Digest digest;
  if (const engine::Camera* camera = engine::Camera::main(world)) {
    digest.add(camera).add(camera->transform().position()).add(camera->orthographicSize());
  }
  engine::collectSpriteDrawList(world, sprites_);
  for (const engine::SpriteRenderer* sprite : sprites_) {
    const engine::Transform& at = sprite->transform();
    digest.add(sprite).add(sprite->sprite).add(at.position()).add(at.lossyScale()).add(at.zAngle());
    digest.add(sprite->color).add(sprite->flipX);
  }
  engine::collectUiDrawList(world, ui_);
  for (const engine::UiDrawItem& item : ui_) {
    digest.add(item.screenRect).add(item.flipX).add(item.flipY).add(item.canvasSortingOrder);
    if (item.image) digest.add(item.image).add(item.image->sprite).add(item.image->color);
    if (item.text) {
      digest.add(item.text).add(std::string_view(item.text->text)).add(item.text->fontSize).add(item.text->color);
    }
    if (item.sprite) digest.add(item.sprite).add(item.sprite->sprite).add(item.sprite->color);
  }
  // The players come from the list plan() has just filled. The playback time stands for the
  // video's current picture, so a seek while paused changes the look as well.
  for (const engine::VideoPlayer* player : players_) {
    if (showsPicture(*player)) digest.add(player).add(&player->gameObject()).add(player->playbackTime());
  }
  return digest.value();
}

// A looping sound does not keep the loop awake, but one that plays once does until it ends. The
// video answer is the one plan() worked out for this frame.
bool FramePacing::mediaWillChange(const engine::World& world) {
  world.findBehaviours(sources_);
  for (const engine::AudioSource* source : sources_) {
    if (source->isPlaying() && !source->loop()) return true;
  }
  return videoPlays_;
}

FramePlan FramePacing::plan(const engine::World& world) {
  world.findBehaviours(players_);
  videoPlays_ = std::any_of(players_.begin(), players_.end(), [](const engine::VideoPlayer* player) {
    return player->isActiveAndEnabled() && player->isPlaying();
  });
  const std::uint64_t look = lookOf(world);
  // Compares with the previous plan's look, not the shown one, since this measures how long the
  // scene has been quiet. A change at frame 100 counts as settled from frame 103.
  if (look != look_) lookChangedAt_ = world.time().frameCount;
  look_ = look;
  FramePlan plan;
  // Compares with the frame on screen, so a change that was planned but not presented stays due,
  // and one that was undone before being shown costs no draw.
  plan.draw = !shownOnce_ || videoPlays_ || look_ != shownLook_;
  // A few frames unchanged first: what a change set going (a routine's next frame, a copy that
  // joins the scene at the end of its frame) has had its frames to show.
  const bool settled = world.time().frameCount >= lookChangedAt_ + kSettledFrames;
  plan.stillUntilInput = !plan.draw && settled && world.time().timeScale == 0.0f && !mediaWillChange(world);
  return plan;
}

}  // namespace app

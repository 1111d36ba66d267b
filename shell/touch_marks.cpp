/*
 * Answers empty taps with rings from a fixed pool. A press places the next ring and stamps its
 * start time; the fade that follows in the same frame works out size and alpha from that stamp,
 * and hides the ring when its time is up.
 */
#include "shell/touch_marks.hpp"

#include <algorithm>

#include "engine/input.hpp"
#include "engine/world.hpp"

namespace shell {
namespace {

constexpr double kHidden = -1.0;

}  // namespace

void TouchMarks::onCreate() {
  startedAt_.assign(rings.size(), kHidden);
  for (const auto& ring : rings) {
    if (engine::Image* image = ring.get()) image->gameObject().setActive(false);
  }
}

void TouchMarks::onUpdate() {
  for (const engine::Vec2 press : world().input().emptyPresses()) show(press);
  fade();
}

void TouchMarks::show(engine::Vec2 screen) {
  if (rings.empty()) return;
  const std::size_t index = next_;
  // Round robin: with three rings, the fourth press restarts the first. The turn moves on even if
  // this ring's handle is empty.
  next_ = (next_ + 1) % rings.size();
  engine::Image* image = rings[index].get();
  if (!image) return;
  // The rings hang straight under the marks' canvas, whose centre is the middle of the screen.
  const engine::Vec2 fromCentre = screen - engine::Canvas::kReferenceResolution * 0.5f;
  image->transform().setLocalPosition({fromCentre.x, fromCentre.y, 0.0f});
  image->gameObject().setActive(true);
  startedAt_[index] = time().unscaledTime;
}

void TouchMarks::fade() {
  const double now = time().unscaledTime;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (startedAt_[i] < 0.0) continue;
    engine::Image* image = rings[i].get();
    // A duration of zero or less counts as finished at once, which also avoids the division.
    const float share = seconds > 0.0f ? static_cast<float>((now - startedAt_[i]) / seconds) : 1.0f;
    if (!image || share >= 1.0f) {
      startedAt_[i] = kHidden;
      if (image) image->gameObject().setActive(false);
      continue;
    }
    // Fast at first, then settling, like a drop in water.
    const float eased = 1.0f - (1.0f - share) * (1.0f - share);
    // Halfway through, eased is 0.75, so the default scale is 0.35 + 0.65 * 0.75 = 0.84.
    const float scale = startScale + (endScale - startScale) * eased;
    image->transform().setLocalScale({scale, scale, 1.0f});
    image->setAlpha(startAlpha * (1.0f - share));
  }
}

}  // namespace shell

#include "gifts/gift_box_choice.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

namespace gifts {
namespace {

// The squash: flattened for a blink, then a little larger than before, so the chosen box reads
// as pressed and opened.
constexpr engine::Vec3 kSquashed{1.12f, 0.84f, 1.0f};
constexpr engine::Vec3 kOpened{1.08f, 1.08f, 1.0f};
constexpr engine::Vec3 kResting{1.0f, 1.0f, 1.0f};
constexpr float kSquashSeconds = 0.08f;
constexpr float kOpenSeconds = 0.25f;
// The box not chosen fades back, still plainly a box: "not this one", never "broken".
constexpr engine::Color kNotChosen{0.7f, 0.7f, 0.7f, 0.6f};

}  // namespace

void GiftBoxChoice::onEnable() {
  chosen_ = false;
  setBoxesTappable(true);
  for (std::size_t box = 0; box < kBoxCount; ++box) {
    if (GiftsOnClickAnimation* opening = boxes[box].get()) {
      world().tweens().cancel(opening->gameObject());
      opening->gameObject().transform().setLocalScale(kResting);
    }
    if (engine::GameObject* glow = glows[box].get()) glow->setActive(false);
    dim(box, false);
  }
  playOwn(arrivingSound);
}

void GiftBoxChoice::choose(std::size_t box) {
  if (box >= kBoxCount) {
    engine::debugLog(fmt::format("gift boxes: there is no box {}", box));
    return;
  }
  if (chosen_) return;
  GiftsOnClickAnimation* opening = boxes[box].require("GiftBoxChoice.boxes");
  if (!opening) return;
  chosen_ = true;
  setBoxesTappable(false);
  if (engine::GameObject* glow = glows[box].get()) glow->setActive(true);
  dim(1 - box, true);
  squash(opening->gameObject());
  opening->OnTap();
}

void GiftBoxChoice::setBoxesTappable(bool tappable) {
  for (const auto& box : boxes) {
    if (GiftsOnClickAnimation* opening = box.get()) {
      if (auto* button = opening->gameObject().getBehaviour<engine::Button>()) button->interactable = tappable;
    }
  }
}

void GiftBoxChoice::squash(engine::GameObject& box) {
  engine::Tweens& tweens = world().tweens();
  const engine::Handle<engine::GameObject> handle = box.handle();
  // The box lies under the overlay that carries this choice, so the choice outlives the squash.
  // Two captures, so that the callback fits without an allocation.
  tweens.scale(box, kSquashed, kSquashSeconds, engine::Ease::Linear, [this, handle] {
    engine::GameObject* alive = handle.get();
    if (!alive) return;
    world().tweens().scale(*alive, kOpened, kOpenSeconds);
    playOwn(openedSound);
  });
}

void GiftBoxChoice::playOwn(const engine::AudioClipRef& clip) {
  engine::playClip(gameObject().getBehaviour<engine::AudioSource>(), clip);
}

void GiftBoxChoice::dim(std::size_t box, bool dimmed) {
  GiftsOnClickAnimation* opening = boxes[box].get();
  auto* image = opening ? opening->gameObject().getBehaviour<engine::Image>() : nullptr;
  if (image) image->color = dimmed ? kNotChosen : engine::Color::white();
}

}  // namespace gifts

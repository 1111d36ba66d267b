/*
 * Steers the pointing hand from two pieces of state: which steps have been pressed, and when the
 * last press or the start was. Each frame notes presses first, then chooses a target, then places
 * the hand, so a press restarts the quiet spell before the hand is judged. A pressed step stays
 * pressed for as long as the behaviour lives.
 */
#include "shell/tap_prompt.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace shell {
namespace {

// Walks up the parents, so a press on a label inside a button counts as a press on the button. A
// null object gives false.
bool isAtOrBelow(const engine::GameObject* object, const engine::GameObject* target) {
  for (const engine::GameObject* o = object; o; o = o->parent()) {
    if (o == target) return true;
  }
  return false;
}

}  // namespace

void TapPrompt::onCreate() {
  // Sized once from the steps, which must therefore be filled in before creation and not grow
  // later: the loops index both by the same number.
  pressed_.assign(steps.size(), false);
  quietSince_ = time().time;
  if (engine::GameObject* shown = hand.get()) shown->setActive(false);
}

void TapPrompt::onUpdate() {
  notePresses();
  engine::GameObject* handObject = hand.get();
  if (!handObject) return;
  const engine::GameObject* target = time().time - quietSince_ >= delay ? shownTarget() : nullptr;
  handObject->setActive(target != nullptr);
  if (target) pointAt(*handObject, *target);
}

void TapPrompt::notePresses() {
  const engine::Input& input = world().input();
  if (!input.pointerPressedThisFrame()) return;
  // A press that hits none of the targets restarts the quiet spell too.
  quietSince_ = time().time;
  const engine::GameObject* hit = input.uiHitTest(world(), input.pointerPosition());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& target : steps[i].targets) {
      if (const engine::GameObject* object = target.get(); object && isAtOrBelow(hit, object)) pressed_[i] = true;
    }
  }
}

bool TapPrompt::ready(const engine::GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  const engine::Button* button = target->getBehaviour<engine::Button>();
  return !button || button->interactable;
}

const engine::GameObject* TapPrompt::shownTarget() const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (pressed_[i]) continue;
    std::size_t readyCount = 0;
    for (const auto& target : steps[i].targets) readyCount += ready(target.get()) ? 1 : 0;
    if (readyCount == 0) continue;
    // With a delay of 1 and 1.2 per target, 3.5 quiet seconds give 2.5 / 1.2 = 2.08, so turn 2:
    // the third of three ready targets, or the first again of two.
    const double shown = (time().time - quietSince_ - delay) / perTarget;
    std::size_t turn = static_cast<std::size_t>(std::max(0.0, shown)) % readyCount;
    for (const auto& target : steps[i].targets) {
      if (!ready(target.get())) continue;
      if (turn == 0) return target.get();
      --turn;
    }
  }
  return nullptr;
}

void TapPrompt::pointAt(engine::GameObject& handObject, const engine::GameObject& target) const {
  const engine::Image* image = target.getBehaviour<engine::Image>();
  const engine::Rect rect = image ? image->screenRect() : engine::Rect{};
  const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  const double phase = std::fmod(time().time - quietSince_, static_cast<double>(bobSeconds)) / bobSeconds;
  // Runs from 0 through 1 at half a bob and back to 0, with no jump between bobs.
  const auto toward = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase));
  // The hand taps toward the target along the line from where it stands.
  const float reach = std::hypot(fingertip.x, fingertip.y);
  // The default fingertip is about 107 long, so a full tap leaves a share of 1 - 28 / 107 = 0.74.
  // A zero offset skips the division.
  const float share = reach > 0.0f ? 1.0f - toward * bobDistance / reach : 1.0f;
  engine::Vec2 at = centre + fingertip * share;
  // A target near an edge keeps the whole hand on the screen.
  const engine::Image* picture = handObject.getBehaviour<engine::Image>();
  const engine::Vec2 half = picture ? picture->size * 0.5f : engine::Vec2{};
  at = {std::clamp(at.x, half.x, engine::kScreenSize.x - half.x),
        std::clamp(at.y, half.y, engine::kScreenSize.y - half.y)};
  const engine::Vec2 fromCentre = at - engine::Canvas::kReferenceResolution * 0.5f;
  handObject.transform().setLocalPosition({fromCentre.x, fromCentre.y, 0.0f});
}

}  // namespace shell

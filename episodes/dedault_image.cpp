/*
 * Moves the character from a primary set of objects to a copy set and drives its hover animation.
 * ChangeImages refreshes the hover and then, unless the scene keeps its primary set, copies the
 * look of each pair across and swaps two primary objects. Hiding and unhiding act on the first
 * copy, and while that copy is visible onUpdate keeps the hover in step with the stored outfit.
 */
#include "episodes/dedault_image.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/sprite.hpp"
#include "episodes/episode_tables.hpp"
#include "model/outfit.hpp"
#include "model/progress.hpp"

namespace episodes {
namespace {

// Entries of the primary set with a role of their own.
constexpr std::size_t kLeavingEntry = 0;
constexpr std::size_t kArrivingEntry = 1;
constexpr std::size_t kSwitchPictureEntry = 3;

// An index past the end and an empty handle both give nullptr, so callers need a single test.
engine::GameObject* entry(const std::vector<engine::Handle<engine::GameObject>>& set, std::size_t index) {
  return index < set.size() ? set[index].get() : nullptr;
}

void copyLook(const engine::GameObject& from, engine::GameObject& to) {
  to.transform().setPosition(from.transform().position());
  to.transform().setLocalScale(from.transform().localScale());
  to.transform().setLocalRotation(from.transform().localRotation());
  auto* toRenderer = to.getBehaviour<engine::SpriteRenderer>();
  const auto* fromRenderer = from.getBehaviour<engine::SpriteRenderer>();
  if (toRenderer && fromRenderer) {
    toRenderer->sprite = fromRenderer->sprite;
    toRenderer->sortingOrder = fromRenderer->sortingOrder;
  }
  // Copies the object's own switch, so one hidden only by its parent still has its copy switched
  // on.
  to.setActive(from.activeSelf());
}

}  // namespace

void DedaultImage::onUpdate() {
  // Checked every frame while the copy set shows, so a new outfit hovers (or lands) at once.
  const engine::GameObject* lead = entry(Tweeko_Objects_New, kLeavingEntry);
  if (lead && lead->activeInHierarchy()) AnimatorEnableOrDisable();
}

void DedaultImage::AnimatorEnableOrDisable() {
  engine::Animator* animator = movingUpDown.require("DedaultImage: movingUpDown");
  if (!animator) return;
  const model::Outfit outfit = model::readOutfit(store());
  const bool floating = model::isFloating(outfit);
  // Left on while the outfit floats: asking again for the running state lets the hover run on.
  animator->setEnabled(floating);
  if (floating) animator->play(outfit.vehicle() ? kFloatingVehicleState : kFloatingPropState);
}

void DedaultImage::ChangeImages() {
  AnimatorEnableOrDisable();
  // The hover is already refreshed by now, so it follows the outfit even in a scene that does not
  // switch.
  if (sceneKeepsPrimarySet()) return;
  copyOntoCopySet();
  // Only after the copying: copyLook carries the active flag over, so switching this object off
  // earlier would switch its copy off too.
  if (engine::GameObject* leaving = entry(Tweeko_Objects, kLeavingEntry)) leaving->setActive(false);
  if (engine::GameObject* arriving = entry(Tweeko_Objects, kArrivingEntry)) arriving->setActive(true);
}

bool DedaultImage::sceneKeepsPrimarySet() const {
  const engine::GameObject* marker = entry(Tweeko_Objects, kSwitchPictureEntry);
  // A missing entry, renderer or sprite counts as a scene that switches; only the named picture
  // keeps the primary set.
  if (!marker) return false;
  const auto* renderer = marker->getBehaviour<engine::SpriteRenderer>();
  return renderer && renderer->sprite && renderer->sprite->name == kNoSwitchPicture;
}

void DedaultImage::copyOntoCopySet() {
  if (Tweeko_Objects_New.size() < Tweeko_Objects.size()) {
    engine::debugLog("DedaultImage: the copy set is shorter than the primary set");
  }
  // Pairs up to the shorter set: with 5 primary objects and 3 copies, entries 0 to 2 are copied.
  const std::size_t count = std::min(Tweeko_Objects.size(), Tweeko_Objects_New.size());
  for (std::size_t i = 0; i < count; ++i) {
    const engine::GameObject* primary = Tweeko_Objects[i].get();
    engine::GameObject* copy = Tweeko_Objects_New[i].get();
    if (primary && copy) copyLook(*primary, *copy);
  }
}

void DedaultImage::hideTweekoAndCharacter() { setCopyLeadActive(false); }

void DedaultImage::unhideTweekoAndCharacter() { setCopyLeadActive(true); }

void DedaultImage::setCopyLeadActive(bool active) {
  engine::GameObject* lead = entry(Tweeko_Objects_New, kLeavingEntry);
  if (!lead) {
    engine::debugLog("DedaultImage: the copy set has no first object");
    return;
  }
  lead->setActive(active);
}

}  // namespace episodes

#include "gifts/gift_picking.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "model/characters.hpp"
#include "model/store_keys.hpp"

namespace gifts {
namespace {

constexpr std::size_t kFirstBox = 0;
constexpr std::size_t kSecondBox = 1;
// The middle of the overlay, where the second box stands when it offers the only gift.
constexpr engine::Vec3 kOverlayMiddle{0.0f, 0.0f, 0.0f};

std::int32_t positionOf(model::GiftNumber number) { return static_cast<std::int32_t>(number.index()); }

std::string_view pictureName(const engine::SpriteRef& picture) {
  return picture ? std::string_view(picture->name) : std::string_view();
}

}  // namespace

void GiftPicking::pickingUpVechicle(std::string_view /*giftsFromCategory*/) { pick(model::GiftKind::Vehicle); }

void GiftPicking::pickingUpProp(std::string_view /*giftsFromCategory*/) { pick(model::GiftKind::Prop); }

void GiftPicking::pick(model::GiftKind kind) {
  const bool forVehicles = kind == model::GiftKind::Vehicle;
  const PictureSet& base = forVehicles ? vechicles : Props;

  showBothBoxes();

  candidates_ = model::kGiftNumbers;
  candidateCount_ = candidates_.size();
  for (model::GiftNumber number : model::kGiftNumbers) {
    if (store().hasKey(model::ownershipKey(kind, number))) removeCandidate(number);
  }

  if (const auto leftBehind = readLeftBehind(kind)) {
    offerLeftBehindBeside(base, *leftBehind);
  } else if (candidateCount_ >= 2) {
    offerTwoUnowned(base);
  } else {
    offerOneWithoutLeftBehind(base);
  }

  // The boxes now show base pictures (or, a hidden first box, what it showed before); the viewer's
  // own pictures stand at the same positions.
  takePositionsFrom(base);
  const bool forDL =
      store().stringEquals(model::keys::SelectedCharacter, model::characterCode(model::Character::DL));
  redrawFrom(!forVehicles ? Props : forDL ? vechicles : NotDLvechicles);
  recordShownPictures(kind);
}

// Every tap writes one digit 1 to 6 here; anything else comes from a hand-edited store and counts
// as no gift left behind, so it can never pick a picture outside the set.
std::optional<model::GiftNumber> GiftPicking::readLeftBehind(model::GiftKind kind) const {
  const std::string_view key = model::leftBehindKey(kind);
  if (!store().hasKey(key)) return std::nullopt;
  const std::string stored = store().getString(key);
  const auto number = model::giftNumberFromDigit(stored);
  if (!number) {
    engine::debugLog(fmt::format("gift picking: {} holds \"{}\", not a gift number; treated as no gift left behind",
                                 key, stored));
  }
  return number;
}

void GiftPicking::offerLeftBehindBeside(const PictureSet& base, model::GiftNumber leftBehind) {
  showOnBox(kSecondBox, base, positionOf(leftBehind));
  if (candidateCount_ >= 2) {
    removeCandidate(leftBehind);
    showOnBox(kFirstBox, base, positionOf(drawCandidate()));
  } else {
    standSecondBoxAlone();
  }
}

void GiftPicking::offerTwoUnowned(const PictureSet& base) {
  const model::GiftNumber first = drawCandidate();
  showOnBox(kFirstBox, base, positionOf(first));
  removeCandidate(first);
  showOnBox(kSecondBox, base, positionOf(drawCandidate()));
}

// Only a hand-edited store gets here: no gift was left behind, yet at most one is unowned. The
// last unowned gift, or any gift once all of them are owned, is offered alone.
void GiftPicking::offerOneWithoutLeftBehind(const PictureSet& base) {
  if (candidateCount_ == 0) {
    engine::debugLog("gift picking: every gift of this kind is owned and none was left behind; "
                     "one owned gift is offered");
    candidates_ = model::kGiftNumbers;
    candidateCount_ = candidates_.size();
  }
  showOnBox(kSecondBox, base, positionOf(drawCandidate()));
  standSecondBoxAlone();
}

// The first box keeps the picture it had; only its name is still recorded.
void GiftPicking::standSecondBoxAlone() {
  if (engine::GameObject* second = gifts[kSecondBox].get()) second->transform().setLocalPosition(kOverlayMiddle);
  if (engine::GameObject* first = gifts[kFirstBox].get()) first->setActive(false);
}

// Matched by name, each box on its own, so both find their position when they show the same
// picture; a box whose picture is not in the set keeps its position from the last grant.
void GiftPicking::takePositionsFrom(const PictureSet& base) {
  const engine::Image* first = boxImage(kFirstBox);
  const engine::Image* second = boxImage(kSecondBox);
  for (std::size_t k = 0; k < base.size(); ++k) {
    if (!base[k]) continue;
    const auto position = static_cast<std::int32_t>(k);
    if (first && pictureName(first->sprite) == base[k]->name) gift0Str = position;
    if (second && pictureName(second->sprite) == base[k]->name) gift1Str = position;
  }
}

void GiftPicking::redrawFrom(const PictureSet& viewer) {
  showOnBox(kFirstBox, viewer, gift0Str);
  showOnBox(kSecondBox, viewer, gift1Str);
}

// A hidden first box still has its name written: the tap on the second box reads it.
void GiftPicking::recordShownPictures(model::GiftKind kind) {
  const engine::Image* first = boxImage(kFirstBox);
  const engine::Image* second = boxImage(kSecondBox);
  store().setString(model::boxKey(kind, model::GiftBox::First), first ? pictureName(first->sprite) : "");
  store().setString(model::boxKey(kind, model::GiftBox::Second), second ? pictureName(second->sprite) : "");
}

// A box without its object or its image is reported once per grant, when the boxes are shown.
void GiftPicking::showBothBoxes() {
  for (std::size_t box = 0; box < gifts.size(); ++box) {
    engine::GameObject* object = gifts[box].get();
    if (!object) {
      engine::debugLog(fmt::format("gift picking: gift box {} is missing", box + 1));
      continue;
    }
    object->setActive(true);
    if (!boxImage(box)) engine::debugLog(fmt::format("gift picking: gift box {} has no image", box + 1));
  }
}

engine::Image* GiftPicking::boxImage(std::size_t box) const {
  engine::GameObject* object = gifts[box].get();
  return object ? object->getBehaviour<engine::Image>() : nullptr;
}

void GiftPicking::showOnBox(std::size_t box, const PictureSet& set, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= set.size()) {
    engine::debugLog(fmt::format("gift picking: position {} is outside the picture set; box {} keeps its picture",
                                 position, box + 1));
    return;
  }
  const engine::SpriteRef& picture = set[static_cast<std::size_t>(position)];
  if (!picture) engine::debugLog(fmt::format("gift picking: the picture set has no picture at position {}", position));
  if (engine::Image* image = boxImage(box)) image->sprite = picture;
}

model::GiftNumber GiftPicking::drawCandidate() {
  assert(candidateCount_ > 0 && "a gift is drawn only from a list that holds one");
  const int index = world().random().range(0, static_cast<int>(candidateCount_));
  return candidates_[static_cast<std::size_t>(index)];
}

void GiftPicking::removeCandidate(model::GiftNumber number) {
  const auto end = candidates_.begin() + static_cast<std::ptrdiff_t>(candidateCount_);
  const auto kept = std::remove(candidates_.begin(), end, number);
  candidateCount_ = static_cast<std::size_t>(kept - candidates_.begin());
}

}  // namespace gifts

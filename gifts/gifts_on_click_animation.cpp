#include "gifts/gifts_on_click_animation.hpp"

#include <fmt/format.h>

#include <string>

#include "cubby/button_color.hpp"
#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"

namespace gifts {
namespace {

// Long enough for the box's opening sound and animation before the cubby covers it.
constexpr float kOpeningSeconds = 2.0f;

}  // namespace

void GiftsOnClickAnimation::OnTap() {
  if (auto* sound = gameObject().getBehaviour<engine::AudioSource>()) {
    sound->play();
  } else {
    engine::debugLog("gift box: no audio source for the tap sound");
  }
  startRoutine(WaitAndLoad());
}

engine::Routine GiftsOnClickAnimation::WaitAndLoad() {
  co_await engine::waitSeconds(kOpeningSeconds);
  const std::string kindText = store().getString(model::keys::VEHICLEORPROP);
  openCubbyOn(kindText);
  // The owned-gifts display re-reads ownership every frame, so the gift shows in its panel from
  // the next frame on although it is recorded after the cubby opened.
  recordTakenGift(kindText);
}

void GiftsOnClickAnimation::openCubbyOn(std::string_view kindText) {
  engine::GameObject* receiverObject = world().findWithTag(kReceiverTag);
  auto* receiver = receiverObject ? receiverObject->getBehaviour<GiftsReceiverBox>() : nullptr;
  if (receiver) {
    receiver->OpeningCubbyPanel();
  } else {
    engine::debugLog("gift box: no gift receiver tagged Gifts; the cubby does not open");
  }

  engine::GameObject* tabBar = Panel.require("GiftsOnClickAnimation.Panel");
  auto* tabs = tabBar ? tabBar->getBehaviour<cubby::ButtonColor>() : nullptr;
  if (tabs) {
    tabs->WhichPanelShoudAppear(kindText);
  } else if (tabBar) {
    engine::debugLog("gift box: the tab bar has no ButtonColor; the tabs keep their colours");
  }
}

// Both numbers are the last character of a picture name; a name that does not end in a gift
// number is an asset mistake, and recording from it would write keys no gift has.
void GiftsOnClickAnimation::recordTakenGift(std::string_view kindText) {
  const auto kind = model::giftKindFromText(kindText);
  if (!kind) {
    engine::debugLog(
        fmt::format("gift box: \"{}\" under VEHICLEORPROP is no gift kind; nothing is recorded", kindText));
    return;
  }
  const auto* image = gameObject().getBehaviour<engine::Image>();
  const std::string_view name = image && image->sprite ? std::string_view(image->sprite->name) : std::string_view();
  const auto taken = model::giftNumberFromPictureName(name);
  if (!taken) {
    engine::debugLog(
        fmt::format("gift box: its picture \"{}\" does not end in a gift number; nothing is recorded", name));
    return;
  }

  const std::string firstShown = store().getString(model::boxKey(*kind, model::GiftBox::First));
  const std::string otherShown =
      name == firstShown ? store().getString(model::boxKey(*kind, model::GiftBox::Second)) : firstShown;
  if (const auto leftBehind = model::giftNumberFromPictureName(otherShown)) {
    store().setString(model::leftBehindKey(*kind), model::giftDigit(*leftBehind));
  } else {
    engine::debugLog(fmt::format("gift box: the other box's picture \"{}\" does not end in a gift number; "
                                 "no gift is recorded as left behind",
                                 otherShown));
  }
  store().setString(model::ownershipKey(*kind, *taken), model::ownedValue(*taken));
}

}  // namespace gifts

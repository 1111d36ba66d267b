/*
 * Decides which kind of gift an episode earns, fills and shows the two gift boxes, and opens and
 * closes the cubby around them. A request goes through OpenGiftBoxes to grant, which stores the
 * kind and shows the overlay; the tapped box then calls OpeningCubbyPanel, and the cubby's closing
 * call ends in OnBack. OnBack hides both layers, refreshes the scene underneath and starts the
 * oldest waiting grant. The overlay's active flag is the only sign that a grant is still in
 * progress.
 */
#include "gifts/gifts_receiver_box.hpp"

#include <fmt/format.h>

#include "cubby/change_character.hpp"
#include "cubby/cubby_vocabulary.hpp"
#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "gifts/gift_picking.hpp"
#include "gifts/gifts_vocabulary.hpp"
#include "home/home_page_controller.hpp"
#include "model/episodes.hpp"
#include "model/gifts.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"
#include "shell/change_clips.hpp"

namespace gifts {
namespace {

// The entry scene is on screen only this long before the first-launch scene takes over.
constexpr float kEntrySeconds = 0.5f;

// Only a six-item box that the episode has already handed out makes this a prop grant; an
// unknown episode code has no such box, so it grants vehicles like any first box.
model::GiftKind kindToGrant(const engine::ProgressStore& store, std::string_view episodeCode) {
  const auto episode = model::episodeFromCode(episodeCode);
  if (!episode) {
    engine::debugLog(fmt::format("gift receiver: episode code \"{}\" is unknown; granting vehicles", episodeCode));
    return model::GiftKind::Vehicle;
  }
  const bool sixItemsBoxDue = model::isYes(store, model::milestoneKey(*episode, model::Milestone::SixItems));
  return sixItemsBoxDue ? model::GiftKind::Prop : model::GiftKind::Vehicle;
}

}  // namespace

GiftsReceiverBox::GiftsReceiverBox() { registerCall(cubby::kCubbyClosedCall, [this] { OnBack(); }); }

void GiftsReceiverBox::onCreate() {
  // The wait below ends in a scene load, so the object must be kept before then, or it would go
  // with the entry scene and take its waiting grants along.
  world().keepAcrossLoads(gameObject());
  startRoutine(WaitAndLoad());
}

engine::Routine GiftsReceiverBox::WaitAndLoad() {
  co_await engine::waitSeconds(kEntrySeconds);
  world().loadScene(kFirstLaunchScene);
}

void GiftsReceiverBox::OpenGiftBoxes(std::string_view fromCategory) {
  const engine::GameObject* overlay = gifts.get();
  // The overlay stays active until OnBack hides it, so a request made while the cubby is already
  // open over the boxes waits too.
  if (overlay && overlay->activeSelf()) {
    waitingGrants_.emplace_back(fromCategory);
    return;
  }
  grant(fromCategory);
}

void GiftsReceiverBox::grant(std::string_view fromCategory) {
  const model::GiftKind kind = kindToGrant(store(), fromCategory);
  // The kind is stored before the boxes appear because a tapped box reads this key later to choose
  // the cubby tab and the ownership key. It is a single slot, which is why a second grant may not
  // overwrite it while boxes are up.
  store().setString(model::keys::VEHICLEORPROP, model::giftKindText(kind));

  engine::GameObject* overlay = gifts.require("GiftsReceiverBox.gifts");
  if (!overlay) return;
  if (auto* picking = overlay->getBehaviour<GiftPicking>()) {
    if (kind == model::GiftKind::Prop) {
      picking->pickingUpProp(fromCategory);
    } else {
      picking->pickingUpVechicle(fromCategory);
    }
  } else {
    engine::debugLog("gift receiver: the gift-box overlay has no GiftPicking; the boxes keep their gifts");
  }
  // Shown only after the picking has run, so the boxes come up with this grant's gifts.
  overlay->setActive(true);
  engine::playClip(gameObject().getBehaviour<engine::AudioSource>(), grantSound);
}

void GiftsReceiverBox::OpeningCubbyPanel() {
  engine::GameObject* canvas = mainCanvas.require("GiftsReceiverBox.mainCanvas");
  if (!canvas) return;
  canvas->setActive(true);
  if (auto* clips = canvas->getBehaviour<shell::ChangeClips>()) {
    clips->playTheClip();
  } else {
    engine::debugLog("gift receiver: the cubby canvas has no ChangeClips; no voice clip plays");
  }
}

void GiftsReceiverBox::OnBack() {
  if (engine::GameObject* canvas = mainCanvas.require("GiftsReceiverBox.mainCanvas")) canvas->setActive(false);
  // Must come before grantNextWaiting: a waiting grant shows the overlay again, and hiding it
  // afterwards would take the new boxes away.
  if (engine::GameObject* overlay = gifts.require("GiftsReceiverBox.gifts")) overlay->setActive(false);

  // Each scene has at most one of the two; neither is an error, it only tells where the cubby was.
  if (engine::GameObject* homePage = world().findWithTag(kHomePageTag)) {
    if (auto* controller = homePage->getBehaviour<home::HomePageController>()) {
      controller->comingbackFromCubby();
    } else {
      engine::debugLog(
          "gift receiver: the object tagged CANVAS has no HomePageController; the home page is not refreshed");
    }
  }
  if (engine::GameObject* presenter = world().find(kPresenterName)) {
    if (auto* character = presenter->getBehaviour<cubby::ChangeCharacter>()) {
      character->getCharacter();
    } else {
      engine::debugLog("gift receiver: CakeColorChecker has no ChangeCharacter; the presenter is not refreshed");
    }
  }
  grantNextWaiting();
}

void GiftsReceiverBox::grantNextWaiting() {
  if (waitingGrants_.empty()) return;
  // The text is moved out before the erase because grant only takes a view of it. One grant is
  // started per closing: with two waiting, the first shows now and the second after the next
  // close.
  const std::string next = std::move(waitingGrants_.front());
  waitingGrants_.erase(waitingGrants_.begin());
  grant(next);
}

}  // namespace gifts

/*
 * Answers the episode scene's buttons by writing flags to the progress store, switching the cubby
 * panel or asking the world for a scene. Leaving and opening the gifts store their flag before
 * they look for the animator or the gift receiver, so the flag stands even when that target is
 * missing.
 */
#include "episodes/birthday_ache.hpp"

#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "episodes/scene_lookups.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/episodes.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace episodes {

void BirthdayAche::onBack2Home() {
  // Stored first, so that a vehicle picture swap still pending from a tap does not happen.
  store().setString(model::keys::GOINGHOME, model::values::YES);
  // Without a chosen episode there is no leaving state to pick, so nothing plays.
  const std::optional<model::Episode> episode = model::readChosenEpisode(store());
  if (!episode) return;
  if (engine::Animator* animator = BAche.require("BirthdayAche: BAche")) animator->play(model::leavingState(*episode));
}

void BirthdayAche::OpenGifts() {
  store().setString(model::keys::SomeThingHappend, model::values::YES);
  if (gifts::GiftsReceiverBox* receiver = findGiftReceiver(world(), "BirthdayAche")) receiver->OpeningCubbyPanel();
}

void BirthdayAche::onClickCubby() { showCubbyPanel(true); }

void BirthdayAche::onClickOkay() { showCubbyPanel(false); }

void BirthdayAche::showCubbyPanel(bool shown) {
  if (engine::GameObject* panel = CubbyPanel.require("BirthdayAche: CubbyPanel")) panel->setActive(shown);
}

void BirthdayAche::LoadScene(std::string_view SName) { world().loadScene(SName); }

}  // namespace episodes

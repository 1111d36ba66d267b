/*
 * Takes an item from solved puzzle to gift box. Each frame onUpdate looks for an open item whose
 * piece counter has reached its target, closes that turn and schedules the final camera view. The
 * view starts two independent routines, one for the blast and one for the character's return.
 * After a blast the scene runs the gift check, which counts the stored done items and hands out a
 * box at three and at six.
 */
#include "episodes/episode_events.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "episodes/blast_effect.hpp"
#include "episodes/episode_tables.hpp"
#include "episodes/scene_lookups.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace episodes {

namespace values = model::values;

EpisodeEvents::EpisodeEvents(model::Episode episode) : episode_(episode) {
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    // Registers one call per item under the name that closeTurnIfSolved later invokes; the kind is
    // captured by value because the call outlives this loop.
    registerCall(std::string(item.normalViewCall), [this, kind = item.kind] { startNormalView(kind); });
  }
}

void EpisodeEvents::onUpdate() {
  for (const model::ItemKindInfo& item : model::kItemKinds) closeTurnIfSolved(item);
}

void EpisodeEvents::closeTurnIfSolved(const model::ItemKindInfo& item) {
  // Only the exact count closes the turn: pieces counted past it leave the puzzle open.
  if (!model::isYes(store(), item.flagKey)) return;
  if (store().getInt(item.counterKey) != pieceCount(episode_, item.kind)) return;
  invoke(item.normalViewCall, kFinalViewDelay);
  // Clearing the counter and the flag makes the next update return early; otherwise the final view
  // would be scheduled again every frame.
  store().setInt(item.counterKey, 0);
  store().setString(item.flagKey, values::NO);
  numberOfItemsOpened = 0;
  engine::playClip(gameObject().getBehaviour<engine::AudioSource>(), solvedSound);
}

void EpisodeEvents::startNormalView(model::ItemKind kind) {
  if (engine::Animator* camera = CameraView.require("episode controller: CameraView")) {
    camera->play(model::finalViewState(episode_, kind));
  }
  // Both waits run from the start of the final view, so a cake's blast comes kFinalViewDelay plus
  // CakeTime after the puzzle is solved. The character returns even if the blast is held back.
  startRoutine(comeBackLater(model::itemDoneKey(episode_, kind), blastDelay(kind)));
  startRoutine(comeBackLaterTweeko(characterDelay(episode_, kind)));
}

float EpisodeEvents::blastDelay(model::ItemKind kind) const {
  // The order must match the item index, as the lookup below goes by position.
  const std::array<float, model::kItemKinds.size()> delays{CakeTime, ForkTime, GiftTime, SpoonTime, HatTime, CarTime};
  return delays[model::itemKindInfo(kind).index];
}

engine::Routine EpisodeEvents::comeBackLater(std::string_view WhichItemIsFinished, float waitingTime) {
  co_await engine::waitSeconds(waitingTime);
  // A child on the way out gets no blast: the item stays not done until it is played again.
  const engine::GameObject* back = backBtn.require("episode controller: backBtn");
  if (back && back->activeInHierarchy()) co_return;
  if (BlastEffect* blast = findBlastEffect(world(), "episode controller")) blast->EffectAppear(WhichItemIsFinished);
}

engine::Routine EpisodeEvents::comeBackLaterTweeko(float waitingTime) {
  co_await engine::waitSeconds(waitingTime);
  if (engine::GameObject* character = Tweeko_new.require("episode controller: Tweeko_new")) character->setActive(true);
}

void EpisodeEvents::checkForGift() {
  // Counted afresh at every check, so two blasts finishing close together count each item once.
  numberOfItemsOpened = countDoneItems();
  // Only exact counts hand out a box: 4 or 5 done items give nothing, and a repeated check at 3
  // finds the milestone already stored as YES.
  if (numberOfItemsOpened == 3 && milestoneOpen(model::Milestone::ThreeItems)) {
    handOutGiftBox(model::Milestone::ThreeItems);
  } else if (numberOfItemsOpened == 6 && milestoneOpen(model::Milestone::SixItems)) {
    handOutGiftBox(model::Milestone::SixItems);
  }
}

int EpisodeEvents::countDoneItems() const {
  int done = 0;
  for (const model::ItemKindInfo& item : model::kItemKinds) {
    if (store().stringEquals(model::itemDoneKey(episode_, item.kind), values::DONE)) ++done;
  }
  return done;
}

bool EpisodeEvents::milestoneOpen(model::Milestone milestone) const {
  // A milestone never stored reads as NO and so counts as open.
  return store().getString(model::milestoneKey(episode_, milestone), values::NO) == values::NO;
}

void EpisodeEvents::handOutGiftBox(model::Milestone milestone) {
  // Stored first: the receiver reads it to choose between a vehicle box and a prop box.
  store().setString(model::milestoneKey(episode_, milestone), values::YES);
  if (gifts::GiftsReceiverBox* receiver = findGiftReceiver(world(), "episode controller")) {
    receiver->OpenGiftBoxes(model::episodeInfo(episode_).code);
  }
}

}  // namespace episodes

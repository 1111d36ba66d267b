#include "episodes/item_activity.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "episodes/episode_tables.hpp"
#include "model/characters.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"

namespace episodes {

namespace keys = model::keys;
namespace values = model::values;

bool ItemActivity::IsPointerOverUIObject() const { return world().input().isPointerOverUi(world()); }

void ItemActivity::onPress() {
  // The voice clip moves on with every tap, also one the interface takes.
  if (shell::ChangeClips* clips = chaneClip.require("item tap: chaneClip")) clips->changeAgain();
  if (IsPointerOverUIObject()) return;

  store().setString(keys::GOINGHOME, values::NO);
  openTurn();
  if (DedaultImage* display = dc.require("item tap: dc")) display->ChangeImages();
  store().setString(keys::CLICKEDOBJ, model::itemKindInfo(kind_).clickedObject);
  recordBlastPosition();
  store().setString(keys::SomeThingHappend, values::YES);
  startRoutine(changeImageAfterFewSeconds(kPictureSwapDelay));
}

void ItemActivity::openTurn() {
  // Outside a known episode there is no camera state to go to and no puzzle to open.
  const std::optional<model::Episode> episode = model::readChosenEpisode(store());
  if (!episode) return;
  const model::ItemKindInfo& item = model::itemKindInfo(kind_);
  store().setInt(item.counterKey, 0);
  store().setString(keys::Shuffleing, values::YES);
  store().setString(item.flagKey, values::YES);
  if (engine::Animator* camera = CameraMove.require("item tap: CameraMove")) {
    camera->play(model::cameraState(*episode, kind_));
  }
}

void ItemActivity::recordBlastPosition() {
  const engine::Vec3 position = transform().position();
  store().setFloat(keys::BLAST_X, position.x);
  store().setFloat(keys::BLAST_Y, position.y + itemKindRules(kind_).blastHeightOffset);
}

engine::Routine ItemActivity::changeImageAfterFewSeconds(float waitingTime) {
  co_await engine::waitSeconds(waitingTime);
  const engine::GameObject* back = backBtn.require("picture swap: backBtn");
  if (!back || !back->activeInHierarchy()) {
    if (DedaultImage* display = dc.require("picture swap: dc")) display->hideTweekoAndCharacter();
  }

  engine::SpriteRenderer* renderer = characterChange.require("picture swap: characterChange");
  if (!renderer) co_return;
  // A tap while a swap is pending finds the swapped picture on show; the character's own picture
  // is still the one recorded before that swap.
  const ItemActivity* pending = pendingSwapOn(*renderer);
  original = pending ? pending->original : renderer->sprite;

  const bool ridesVehicle = store().stringEquals(keys::VORPNAME, values::VECHICLE);
  const bool staying = store().stringEquals(keys::GOINGHOME, values::NO);
  if (!ridesVehicle || !staying) co_return;

  showCharacterPicture(*renderer);
  swapPendingUntil_ = std::max(swapPendingUntil_, time().time + kPictureSwapDuration);
  startRoutine(DisAppearAfterFew(original, kPictureSwapDuration));
}

void ItemActivity::showCharacterPicture(engine::SpriteRenderer& renderer) {
  const std::optional<model::Character> character = model::readSelectedCharacter(store());
  if (!character) return;
  const std::size_t index = model::characterIndex(*character);
  if (index >= charSprites.size()) {
    engine::debugLog("item tap: charSprites has no picture for the selected character");
    return;
  }
  renderer.sprite = charSprites[index];
}

engine::Routine ItemActivity::DisAppearAfterFew(engine::SpriteRef originalSprite, float returnTime) {
  co_await engine::waitSeconds(returnTime);
  if (engine::SpriteRenderer* renderer = characterChange.require("picture restore: characterChange")) {
    renderer->sprite = std::move(originalSprite);
  }
}

const ItemActivity* ItemActivity::pendingSwapOn(const engine::SpriteRenderer& renderer) const {
  // All items of a scene swap the same character picture, so any of them may have a swap pending.
  world().findBehaviours(handlers_, true);
  for (const ItemActivity* handler : handlers_) {
    if (handler->characterChange.get() == &renderer && time().time < handler->swapPendingUntil_) return handler;
  }
  return nullptr;
}

}  // namespace episodes

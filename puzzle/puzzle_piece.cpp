#include "puzzle/puzzle_piece.hpp"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "model/episodes.hpp"
#include "model/progress.hpp"
#include "model/store_keys.hpp"
#include "puzzle/puzzle_tags.hpp"
#include "puzzle/randomspan.hpp"
#include "puzzle/resetting_pieces.hpp"

namespace puzzle {
namespace {

constexpr float kSnapSeconds = 0.4f;
constexpr float kReturnSeconds = 0.7f;
constexpr float kRescaleSeconds = 0.7f;
// A dragged piece climbs this much per frame, so it stays above every piece it passes over.
constexpr int kDragSortingStep = 10;
// Where a piece settles, above the board and below a dragged piece.
constexpr int kRestingSortingOrder = 5;

template <class T>
engine::Handle<T> handleOf(T* behaviour) {
  return behaviour ? engine::Handle<T>(behaviour->handle().id()) : engine::Handle<T>();
}

engine::Vec3 onBoard(engine::Vec2 at) { return {at.x, at.y, 0.0f}; }

// The fork puzzle's root goes by its tag; the others by the item's name.
engine::GameObject* findPuzzleRoot(const engine::World& world, const std::string& clickedObject) {
  if (clickedObject == model::itemKindInfo(model::ItemKind::Fork).clickedObject) {
    return world.findWithTag(kForkPuzzleTag);
  }
  return world.find(clickedObject);
}

}  // namespace

void PuzzlePiece::onCreate() { takeStartValues(); }

// The piece's home is taken as soon as it is first active, before anything else runs on it: the
// opening of its puzzle may switch it off and send it gliding in this very activation, and a
// home taken later would be the shuffled start point.
void PuzzlePiece::takeStartValues() {
  audioSource = handleOf(gameObject().getBehaviour<engine::AudioSource>());
  mySpriteRenderer = handleOf(gameObject().getBehaviour<engine::SpriteRenderer>());
  locked = false;
  initialPosition = transform().position().xy();
  const engine::Vec3 scale = transform().localScale();
  scaleposition = {scale.x, scale.y};
  if (!audioSource) engine::debugLog(fmt::format("puzzle piece {} has no sound", gameObject().name()));
  if (!mySpriteRenderer) engine::debugLog(fmt::format("puzzle piece {} has no sprite renderer", gameObject().name()));
}

void PuzzlePiece::onEnable() {
  if (model::isYes(store(), model::keys::Shuffleing)) openPuzzle();
}

// The first piece to become active after an item tap opens the whole puzzle; the flag it writes
// back keeps the pieces activated with it (and every later activation) from opening it again.
void PuzzlePiece::openPuzzle() {
  const std::string clickedObject = store().getString(model::keys::CLICKEDOBJ);
  engine::GameObject* root = findPuzzleRoot(world(), clickedObject);
  if (!root) {
    engine::debugLog(fmt::format("no puzzle found for the item \"{}\": nothing is shuffled", clickedObject));
    return;
  }
  randomspan* shuffle = root->getBehaviour<randomspan>();
  ResettingPieces* reset = root->getBehaviour<ResettingPieces>();
  if (!shuffle || !reset) {
    engine::debugLog(
        fmt::format("puzzle {} lacks its shuffle or its reset: nothing is shuffled", root->name()));
    return;
  }
  shuffle->Shuffle();
  reset->Resetting();
  store().setString(model::keys::Shuffleing, model::values::NO);
}

void PuzzlePiece::onPress() {
  isDragging = true;
  // A piece still gliding home is picked up where the finger caught it: its glide gives way.
  if (!locked) world().tweens().cancel(gameObject());
  answerPress();
}

// A locked piece still answers with its sound; one still sounding is left to finish.
void PuzzlePiece::answerPress() {
  engine::AudioSource* sound = audioSource.get();
  if (!sound || sound->isPlaying()) return;
  if (pickUpSound) {
    engine::playClip(sound, pickUpSound);
  } else {
    sound->play();
  }
}

void PuzzlePiece::onUpdate() {
  if (isDragging && !locked) followPointer();
}

// The piece's centre sits under the pointer: there is no grab offset.
void PuzzlePiece::followPointer() {
  const engine::Camera* camera = engine::Camera::main(world());
  if (!camera) {
    engine::debugLog("no main camera: the dragged puzzle piece is let go");
    isDragging = false;
    return;
  }
  const engine::Vec3 point = camera->screenToWorld(world().input().pointerPosition());
  const engine::Vec3 piece = transform().position();
  transform().translate({point.x - piece.x, point.y - piece.y, 0.0f});
  if (engine::SpriteRenderer* renderer = mySpriteRenderer.get()) renderer->sortingOrder += kDragSortingStep;
  transform().setLocalScale({scalepoints.x, scalepoints.y, 0.0f});
}

void PuzzlePiece::onRelease() {
  isDragging = false;
  if (!locked) CheckingObjectAttachedOrNot();
}

void PuzzlePiece::CheckingObjectAttachedOrNot() {
  const engine::GameObject* target = targetPiecePosition.require("puzzle piece target");
  if (!target) {
    engine::playClip(audioSource.get(), wrongPlaceSound);
    glideHome();
    return;
  }
  const engine::Vec3 place = target->transform().position();
  const engine::Vec3 piece = transform().position();
  const bool closeEnough =
      std::abs(piece.x - place.x) <= distanceToGo && std::abs(piece.y - place.y) <= distanceToGo;
  if (closeEnough) {
    engine::playClip(audioSource.get(), snapSound);
    snapInto(place);
  } else {
    engine::playClip(audioSource.get(), wrongPlaceSound);
    glideHome();
  }
}

void PuzzlePiece::snapInto(engine::Vec3 place) {
  engine::Tweens& tweens = world().tweens();
  // The piece keeps its raised order while it lands, so it slides in over its neighbours.
  tweens.move(gameObject(), {place.x, place.y, 0.0f}, kSnapSeconds, engine::Ease::Default,
              [renderer = mySpriteRenderer] {
                if (engine::SpriteRenderer* landed = renderer.get()) landed->sortingOrder = kRestingSortingOrder;
              });
  tweens.scale(gameObject(), {scaleposition.x, scaleposition.y, 0.0f}, kRescaleSeconds, engine::Ease::SineInOut);
  locked = true;
  countForItem();
}

void PuzzlePiece::glideHome() {
  if (engine::SpriteRenderer* renderer = mySpriteRenderer.get()) renderer->sortingOrder = kRestingSortingOrder;
  engine::Tweens& tweens = world().tweens();
  tweens.move(gameObject(), onBoard(initialPosition), kReturnSeconds, engine::Ease::Default);
  tweens.scale(gameObject(), {scaleposition.x, scaleposition.y, 0.0f}, kRescaleSeconds, engine::Ease::SineInOut);
}

// A snapped piece raises the counter of the item it belongs to in the open episode.
void PuzzlePiece::countForItem() {
  const std::optional<model::Episode> episode = model::readChosenEpisode(store());
  if (!episode) {
    engine::debugLog(fmt::format("puzzle piece {} snapped with no known episode: nothing is counted", ObjName));
    return;
  }
  const std::optional<model::ItemKind> item = model::itemKindFromPieceName(*episode, ObjName);
  if (!item) {
    engine::debugLog(fmt::format("puzzle piece {} is no piece of episode {}: nothing is counted", ObjName,
                                 model::episodeInfo(*episode).code));
    return;
  }
  const std::string_view counter = model::itemKindInfo(*item).counterKey;
  store().setInt(counter, store().getInt(counter) + 1);
}

void PuzzlePiece::resetting() { locked = false; }

}  // namespace puzzle

#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/sprite.hpp"

namespace puzzle {

// One piece of an item's puzzle. The child drags it with a finger or the mouse; released close
// enough to its place it glides in, locks and counts for the item's puzzle, released elsewhere it
// glides back home. The first piece of a puzzle to become active while a shuffle is asked for
// scatters the whole puzzle (through the root's randomspan and ResettingPieces).
class PuzzlePiece final : public engine::Behaviour {
public:
  engine::Handle<engine::GameObject> targetPiecePosition;  // where the piece belongs
  engine::Vec2 scalepoints{1.0f, 1.0f};                     // local scale while dragged
  std::string ObjName;                                      // episode letter + piece base name
  float distanceToGo = 2.0f;                                // snapping tolerance per axis, world units
  bool locked = false;
  engine::Handle<engine::AudioSource> audioSource;          // taken from the piece's object
  engine::Vec2 initialPosition;                             // home: world x, y before any shuffle
  engine::Vec2 scaleposition;                               // local scale x, y before any drag
  engine::Handle<engine::SpriteRenderer> mySpriteRenderer;  // taken from the piece's object
  bool isDragging = false;
  // The piece's sounds, played on its audio source; one left empty plays nothing. Without a
  // pick-up sound a press plays whatever clip the source holds.
  engine::AudioClipRef pickUpSound;
  engine::AudioClipRef snapSound;        // dropped on its place
  engine::AudioClipRef wrongPlaceSound;  // dropped anywhere else

  // On release: glide into place and count, or glide home.
  void CheckingObjectAttachedOrNot();
  // Frees the piece again; the shuffle calls it on every piece.
  void resetting();

protected:
  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onPress() override;
  void onRelease() override;

private:
  void takeStartValues();
  void openPuzzle();
  void followPointer();
  void snapInto(engine::Vec3 place);
  void glideHome();
  void answerPress();
  void countForItem();
};

}  // namespace puzzle

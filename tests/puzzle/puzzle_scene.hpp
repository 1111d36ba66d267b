/*
 * Gives the puzzle tests a scene with a camera, a builder that wires a piece to its target, and a
 * helper that plays a whole drop. A Piece merely points at scene objects, so copies share them and
 * are good only while the scene lasts.
 */
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/collider.hpp"
#include "engine/game_object.hpp"
#include "engine/sprite.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "tests/support/scene_fixture.hpp"

namespace puzzle_test {

// A puzzle piece as a scene builds it: a unit box with a renderer, a sound and its target.
struct Piece {
  engine::GameObject* object = nullptr;
  puzzle::PuzzlePiece* behaviour = nullptr;
  engine::GameObject* target = nullptr;
  engine::AudioSource* sound = nullptr;
  engine::SpriteRenderer* renderer = nullptr;

  [[nodiscard]] engine::Vec3 position() const { return object->transform().position(); }
};

class PuzzleScene : public support::SceneFixture {
protected:
  PuzzleScene() { camera(); }

  Piece makePiece(const std::string& objName, engine::Vec3 at, engine::Vec3 targetAt,
                  engine::GameObject* parent = nullptr) {
    Piece piece;
    engine::GameObject& target = make(objName + " place");
    target.transform().setPosition(targetAt);
    engine::GameObject& object = make(objName + " piece", parent);
    object.transform().setPosition(at);
    piece.object = &object;
    piece.target = &target;
    piece.renderer = &object.addBehaviour<engine::SpriteRenderer>();
    object.addBehaviour<engine::Collider2D>(engine::BoxShape{});
    piece.sound = &object.addBehaviour<engine::AudioSource>();
    piece.sound->setClip(engine::makeAudioClip("piece", 3.0f));
    piece.behaviour = &object.addBehaviour<puzzle::PuzzlePiece>();
    piece.behaviour->targetPiecePosition = target.handle();
    // Counting goes by this bare name, not by the object's own, which ends in " piece".
    piece.behaviour->ObjName = objName;
    return piece;
  }

  // Presses the piece, holds it at exactly `at` and lets go there.
  void dropAt(const Piece& piece, engine::Vec3 at) {
    press(*piece.object);
    // Set directly, not by moving the pointer, so the tolerance tests get their exact distance
    // without screen rounding. It must come between press and release, as the release judges the
    // position.
    piece.object->transform().setPosition(at);
    releaseAt(screenOf(at));
  }
};

}  // namespace puzzle_test

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace puzzle {

// What tells the three drag parts apart: only the name their scenes know the place field by.
struct DragPartVariant {
  std::string_view className;
  std::string_view placeField;
};

inline constexpr std::array<DragPartVariant, 3> kDragPartVariants{{
    {"DragPart1", "doluPlace"},
    {"DragPart2", "lionPlace"},
    {"DragPart3", "tigerPlace"},
}};

// A touch-only puzzle part (DragPart1, DragPart2, DragPart3 are this, each with its own name for
// the place field). The child puts a finger on it and drags it; let go close to its place it
// jumps there, locks for good and, as the cake's or the fork's part, raises that puzzle's counter;
// let go elsewhere it jumps back. Only the first finger counts and the mouse moves nothing. A press
// on the part sounds it, locked or not.
class DragPart : public engine::Behaviour {
public:
  engine::Vec2 initialposition;  // world x, y when the part starts
  float deltaX = 0.0f;           // grab offset: touch point minus part position at touch-down
  float deltaY = 0.0f;
  bool locked = false;
  engine::Handle<engine::AudioSource> ASource;  // sounds when the part is touched
  std::string ObjName;                          // "Cake" or "Fork" for a part that counts
  // Played on ASource; one left empty plays nothing. Without a pick-up sound a touch plays the
  // clip ASource holds.
  engine::AudioClipRef pickUpSound;
  engine::AudioClipRef snapSound;        // let go on its place
  engine::AudioClipRef wrongPlaceSound;  // let go away from its place, after a drag

  // How close to its place, per axis in world units, a part must be let go to snap.
  static constexpr float kSnapDistance = 0.5f;

protected:
  DragPart(const DragPartVariant& variant, engine::Handle<engine::GameObject>& place)
      : variant_(variant), place_(place) {}

  void onStart() override;
  void onPress() override;
  void onUpdate() override;

private:
  // The touch's world point when the part's own collider is the topmost one under it.
  [[nodiscard]] std::optional<engine::Vec3> pointOnPart(engine::Vec2 screen) const;
  void grab(engine::Vec2 screen);
  void answerTouch();
  void follow(engine::Vec2 screen);
  void letGo();
  void goBack();
  void countForPuzzle();

  const DragPartVariant& variant_;
  engine::Handle<engine::GameObject>& place_;  // the variant's own place field
};

}  // namespace puzzle

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "model/characters.hpp"
#include "model/outfit.hpp"

namespace cubby {

// The walk-out that closes the cubby: each time its object is activated, the dressed-up
// character walks, rides or flies out over the shadow that suits the outfit, and 3 s later the
// cubby hands back to the gift receiver, which closes it and refreshes the scene behind.
class GoBack final : public engine::Behaviour {
public:
  // [0] marks where the shadow stands in the cubby, [1] is the shadow shown during the walk-out.
  using Shadow = std::array<engine::Handle<engine::GameObject>, 2>;

  static constexpr float kHandOverSeconds = 3.0f;

  GoBack();

  // The gift receiver, reached by its closing operation's name (kCubbyClosedCall), so that the
  // cubby needs nothing of the gift folder.
  engine::Handle<engine::Behaviour> gftRecvrBx;
  engine::Handle<engine::Animator> GoOutAnimations;
  std::string characterName;
  std::string vechicleOrPropName;
  std::int32_t number = 0;
  engine::Handle<engine::GameObject> dummyCanvas;
  std::vector<engine::Handle<engine::GameObject>> gameObjs;  // hidden as the walk-out starts
  Shadow BigShadow;
  Shadow smallShadow;
  Shadow propShadowTobu;
  Shadow smallShadowForVehicles;
  engine::Handle<engine::GameObject> wings;
  engine::Handle<engine::GameObject> planeFire;
  std::array<engine::Handle<engine::GameObject>, 3> Astro_Thrust;
  engine::Handle<engine::GameObject> bubbles;
  engine::Handle<engine::GameObject> magicWandEffect;

protected:
  void onEnable() override;

private:
  void startWalkOut();
  void hideWalkOutObjects();
  void rideOut(model::Character character);
  void wearOut(model::Character character);
  void walkOutPlain(std::optional<model::Character> character);
  void playWalkOut(model::Character character, const model::Outfit& outfit);
  void handOver();
};

}  // namespace cubby

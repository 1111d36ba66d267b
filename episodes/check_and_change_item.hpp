#pragma once

#include <array>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "model/episodes.hpp"

namespace episodes {

// A set of item markers: each shows exactly while its item is done, so done items can be drawn in
// full colour wherever the scene places the set.
class CheckAndChangeItem final : public engine::Behaviour {
public:
  engine::Handle<engine::GameObject> cakeColorObject;
  engine::Handle<engine::GameObject> forkColorObject;
  engine::Handle<engine::GameObject> giftColorObject;
  engine::Handle<engine::GameObject> spoonColorObject;
  engine::Handle<engine::GameObject> hatColorObject;
  engine::Handle<engine::GameObject> vehicleColorObject;
  // Put in front of the item-key stems: the episode letter of the set's episode ("" for "BA").
  std::string appendCharacter;

protected:
  void onStart() override;
  void onUpdate() override;

private:
  [[nodiscard]] std::array<const engine::Handle<engine::GameObject>*, model::kItemKinds.size()> markers() const;
  void buildKeys();

  // The item-done keys, built once per letter rather than every frame.
  std::string keysBuiltFor_;
  bool keysBuilt_ = false;
  std::array<std::string, model::kItemKinds.size()> itemKeys_;
};

}  // namespace episodes

#pragma once

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace episodes {

// Keeps the episode's character whole on whichever of its two bodies shows: the outfit's effects
// and mouths (the dress) stand on that body, move, scale and turn with it, and the one shadow
// shows with it. Only one body shows at a time: while the character's own body stands, its copy
// steps aside. With neither body shown, dress and shadow go too, so nothing floats on its own.
class CharacterDress final : public engine::Behaviour {
public:
  // The body the presenter dresses, and the copy that takes its place after an item tap.
  engine::Handle<engine::GameObject> body;
  engine::Handle<engine::GameObject> copy;
  engine::Handle<engine::GameObject> dress;
  engine::Handle<engine::GameObject> shadow;

protected:
  void onUpdate() override;

private:
  [[nodiscard]] engine::GameObject* shownBody() const;
};

}  // namespace episodes

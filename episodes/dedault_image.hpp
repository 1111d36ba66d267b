#pragma once

#include <vector>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace episodes {

// The episode's character display. The character stands in two parallel object sets: a tap on an
// item moves it over to the copy set, which the tap handlers then hide and show; while the copy
// set shows, a character in a floating outfit hovers.
class DedaultImage final : public engine::Behaviour {
public:
  // The primary set: entry 0 goes away at the switch, entry 1 comes in, and the picture on entry
  // 3 tells whether this scene switches at all.
  std::vector<engine::Handle<engine::GameObject>> Tweeko_Objects;
  // The copy set; entry i takes the place of primary entry i.
  std::vector<engine::Handle<engine::GameObject>> Tweeko_Objects_New;
  engine::Handle<engine::Animator> movingUpDown;

  // Moves the character over to the copy set (called by every accepted item tap).
  void ChangeImages();
  // Hovers the character while it rides or wears a floating outfit, and holds it still otherwise.
  void AnimatorEnableOrDisable();
  void hideTweekoAndCharacter();
  void unhideTweekoAndCharacter();

protected:
  void onUpdate() override;

private:
  [[nodiscard]] bool sceneKeepsPrimarySet() const;
  void copyOntoCopySet();
  void setCopyLeadActive(bool active);
};

}  // namespace episodes

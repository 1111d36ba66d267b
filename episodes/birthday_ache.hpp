#pragma once

#include <string_view>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace episodes {

// The episode scene's own buttons, the same in all six episodes: leaving for home, opening the
// cubby that the gift receiver keeps, and the cubby panel.
class BirthdayAche final : public engine::Behaviour {
public:
  engine::Handle<engine::GameObject> CubbyPanel;
  // The scene animator that plays the episode's leaving state.
  engine::Handle<engine::Animator> BAche;

  // Plays the leaving state; the scene's own wiring loads home after it.
  void onBack2Home();
  void OpenGifts();
  void onClickCubby();
  void onClickOkay();
  void LoadScene(std::string_view SName);

private:
  void showCubbyPanel(bool shown);
};

}  // namespace episodes

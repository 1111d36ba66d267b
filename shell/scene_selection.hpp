#pragma once

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace shell {

// The character-selection scene's loading controller, also carried by the navigation buttons of
// other scenes (go home, choose a character again, watch the theme song). Picking a character
// records it, takes off the worn outfit, plays the selection and the trail, and 1.5 s later
// loads the scene the confirming button names. Every load runs in the background.
class SceneSelection final : public engine::Behaviour {
public:
  SceneSelection();

  engine::Handle<engine::GameObject> loadingScene;  // the loading object the scene shows during a load
  int CharNo = 0;                                   // selection number of the character last tapped, 1 to 4
  int LNumber = 0;                                  // the build index that LoadingScene loads
  engine::Handle<engine::Animator> Ani;             // the selection screen: the picked character's state
  engine::Handle<engine::Animator> Tweek;           // the tweeko trail: the picked character's trail state

  // ---- Bound to the scene's buttons ----
  void SelectedChar(int cname);
  void LevelSelect(int level);
  void CharaterSelect();
  void Home();
  void ThemeSong();

  // Reached by its timed call 1.5 s after LevelSelect.
  void LoadingScene();

private:
  engine::Routine LoadYourAsyncScene(int level);
  engine::Routine MainLoadYourAsyncScene();
  engine::Routine HomeLoadYourAsyncScene();
  engine::Routine ThemeSongYourAsyncScene();

  void enlargeLoadingInMenuSelect();
};

}  // namespace shell

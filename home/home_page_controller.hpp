#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "model/characters.hpp"

namespace home {

// The home page's controller (on the object tagged "CANVAS"). It shows the selected character in
// its outfit when the page opens and whenever the cubby overlay closes, and when the child picks an
// episode it records it, walks the character out and loads the episode's scene 3 s later.
// It only reads the character and the outfit; the cubby and character selection write them.
class HomePageController final : public engine::Behaviour {
public:
  HomePageController();

  engine::Handle<engine::GameObject> CubbyPanel;
  // The four character objects, one per character code.
  engine::Handle<engine::GameObject> DL;
  engine::Handle<engine::GameObject> Tobu;
  engine::Handle<engine::GameObject> Mipa;
  engine::Handle<engine::GameObject> Kiv;
  engine::Handle<engine::GameObject> pBtn;  // the parents' button
  engine::Handle<engine::GameObject> Tweek;
  engine::Handle<engine::Animator> Ani;     // the episode buttons' selection states
  engine::Handle<engine::Animator> DLAnim;  // every character's arrival and walk-out states
  engine::Handle<engine::GameObject> ParentPanel;
  // The outfit effects beside the character.
  engine::Handle<engine::GameObject> fire;
  engine::Handle<engine::GameObject> jetFire;
  engine::Handle<engine::GameObject> jetFire2;
  engine::Handle<engine::GameObject> jetFire3;
  engine::Handle<engine::GameObject> magicStick;
  engine::Handle<engine::GameObject> bubbleEffect;
  int CharNo = 0;   // the category number of the episode button last tapped, 5 to 10
  int LNumber = 0;  // the build index of the episode scene to load
  std::vector<engine::Handle<engine::Button>> homeCategories;

  // ---- Bound to the scene's buttons ----
  // Each episode button first passes its category number, then its scene's build index.
  void SelectedChar(int cname);
  void CategorySelect(int level);
  void onClickCubby();
  void onClickOkay();
  void OpenPP();
  void ClosePP();

  // ---- Called by the page itself and by the cubby overlay when it closes ----
  void comingbackFromCubby();
  void WalkOut();
  void FireEnableOrDisable();
  // Reached by its timed call 3 s after an episode was chosen.
  void LoadingScene();

protected:
  void onCreate() override;

private:
  engine::Routine LoadYourAsyncScene(int level);

  [[nodiscard]] std::array<engine::Handle<engine::GameObject>*, 4> characterObjects();
  engine::Handle<engine::GameObject>& characterObject(model::Character character);
  void showArrivalCharacters(model::Character character);
  void playCharacterState(std::optional<std::string_view> state);
  [[nodiscard]] engine::GameObject* findFF() const;
};

}  // namespace home

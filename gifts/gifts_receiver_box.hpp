#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"

namespace gifts {

// The gift receiver that lives for the whole run (tag "Gifts"). It is created in the entry scene,
// keeps its object across every later load and hands over to the first-launch scene half a second
// later. It carries the gift-box overlay and the cubby canvas from scene to scene: the episodes ask
// it for a gift box, the gift boxes and the episodes' cubby button open the cubby through it, and
// the cubby's walk-out closes it again.
class GiftsReceiverBox final : public engine::Behaviour {
public:
  GiftsReceiverBox();

  // The cubby canvas; the same object carries the rotating voice-clip player.
  engine::Handle<engine::GameObject> mainCanvas;
  // The gift-box overlay; it carries the gift picking, whose two gift boxes are its children.
  engine::Handle<engine::GameObject> gifts;
  // The fanfare of a gift earned, as the boxes show; on the receiver's own audio source, and
  // nothing when empty.
  engine::AudioClipRef grantSound;

  // Grants a gift for the episode with this code: props once its six-item box is due, vehicles
  // before. Fills and shows the two boxes. A grant that comes while the boxes of another are still
  // up waits until the cubby closes over them, so each grant is seen and chosen on its own.
  void OpenGiftBoxes(std::string_view fromCategory);
  // Shows the cubby canvas and plays its next voice clip.
  void OpeningCubbyPanel();
  // Hides the cubby and the overlay and refreshes whichever scene lies underneath: the home page
  // or an episode's character presenter.
  void OnBack();

protected:
  void onCreate() override;

private:
  engine::Routine WaitAndLoad();
  void grant(std::string_view fromCategory);
  void grantNextWaiting();

  // Episode codes of grants waiting for the boxes, oldest first.
  std::vector<std::string> waitingGrants_;
};

}  // namespace gifts

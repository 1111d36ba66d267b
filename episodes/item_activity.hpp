#pragma once

#include <vector>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/sprite.hpp"
#include "episodes/dedault_image.hpp"
#include "model/episodes.hpp"
#include "shell/change_clips.hpp"

namespace episodes {

// The tap handler of an episode item. A tap opens the item's turn: the camera goes to the item, its
// puzzle is asked to shuffle and its flag and counter start afresh, so that the episode controller
// can tell when the puzzle is solved. The six item kinds differ only in their row of the item-kind
// table; the scenes attach the named kinds below.
class ItemActivity : public engine::Behaviour {
public:
  engine::Handle<engine::Animator> CameraMove;
  // The character picture that shows the character's own vehicle look for a while after a tap.
  engine::Handle<engine::SpriteRenderer> characterChange;
  // One picture per character, in character-index order.
  std::vector<engine::SpriteRef> charSprites;
  // The picture the character had before the swap; set at run time.
  engine::SpriteRef original;
  engine::Handle<shell::ChangeClips> chaneClip;
  engine::Handle<DedaultImage> dc;
  engine::Handle<engine::GameObject> backBtn;

  // True when some user interface lies under the pointer: the tap was meant for it, not the item.
  [[nodiscard]] bool IsPointerOverUIObject() const;

  [[nodiscard]] model::ItemKind itemKind() const { return kind_; }

protected:
  explicit ItemActivity(model::ItemKind kind) : kind_(kind) {}

  void onPress() override;

private:
  void openTurn();
  void recordBlastPosition();
  engine::Routine changeImageAfterFewSeconds(float waitingTime);
  engine::Routine DisAppearAfterFew(engine::SpriteRef originalSprite, float returnTime);
  void showCharacterPicture(engine::SpriteRenderer& renderer);
  // The item (this one or another) whose swap of this picture has not been undone yet.
  [[nodiscard]] const ItemActivity* pendingSwapOn(const engine::SpriteRenderer& renderer) const;

  model::ItemKind kind_;
  // Game time at which the last pending swap is undone. While a swap is pending the picture on show
  // is a swapped one, and must not be taken for the character's own.
  double swapPendingUntil_ = 0.0;
  // The scene's item handlers, looked up on every tap; kept so that a tap allocates nothing.
  mutable std::vector<ItemActivity*> handlers_;
};

class CakeActivity final : public ItemActivity {
public:
  CakeActivity() : ItemActivity(model::ItemKind::Cake) {}
};

class ForkActivity final : public ItemActivity {
public:
  ForkActivity() : ItemActivity(model::ItemKind::Fork) {}
};

class GiftActivity final : public ItemActivity {
public:
  GiftActivity() : ItemActivity(model::ItemKind::Gift) {}
};

class SpoonActivity final : public ItemActivity {
public:
  SpoonActivity() : ItemActivity(model::ItemKind::Spoon) {}
};

class HatActivity final : public ItemActivity {
public:
  HatActivity() : ItemActivity(model::ItemKind::Hat) {}
};

class VechActivity final : public ItemActivity {
public:
  VechActivity() : ItemActivity(model::ItemKind::Vehicle) {}
};

}  // namespace episodes

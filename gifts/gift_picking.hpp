#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "model/gifts.hpp"

namespace gifts {

// Six pictures in gift-number order: position k shows gift k + 1, and every picture's name ends
// in its gift number.
using PictureSet = std::array<engine::SpriteRef, model::GiftNumber::kCount>;

// Decides which gifts the two boxes of a grant offer, on the gift-box overlay. Over the six grants
// of a kind the child can collect all six gifts: the first box offers an unowned gift at random,
// the second box offers again the gift left behind at the last grant of that kind, and when a
// single unowned gift is left, the second box alone offers it in the middle of the overlay.
class GiftPicking final : public engine::Behaviour {
public:
  // DL's vehicle pictures, and the base that box pictures are matched against.
  PictureSet vechicles;
  // Prop pictures, the same for every character.
  PictureSet Props;
  // Vehicle pictures for every character but DL.
  PictureSet NotDLvechicles;
  // [0] the first box, [1] the second; each carries the image that shows its gift.
  std::array<engine::Handle<engine::GameObject>, 2> gifts;
  // Positions (gift number − 1) of the pictures the first and the second box show. Both kinds
  // share them, and they carry over from grant to grant for the whole run.
  std::int32_t gift0Str = 0;
  std::int32_t gift1Str = 0;

  // The episode code of the grant is passed along; the choice does not depend on it.
  void pickingUpVechicle(std::string_view giftsFromCategory);
  void pickingUpProp(std::string_view giftsFromCategory);

private:
  void pick(model::GiftKind kind);
  void showBothBoxes();
  [[nodiscard]] std::optional<model::GiftNumber> readLeftBehind(model::GiftKind kind) const;
  void offerLeftBehindBeside(const PictureSet& base, model::GiftNumber leftBehind);
  void offerTwoUnowned(const PictureSet& base);
  void offerOneWithoutLeftBehind(const PictureSet& base);
  void standSecondBoxAlone();
  void takePositionsFrom(const PictureSet& base);
  void redrawFrom(const PictureSet& viewer);
  void recordShownPictures(model::GiftKind kind);

  [[nodiscard]] engine::Image* boxImage(std::size_t box) const;
  void showOnBox(std::size_t box, const PictureSet& set, std::int32_t position);
  [[nodiscard]] model::GiftNumber drawCandidate();
  void removeCandidate(model::GiftNumber number);

  // Unowned gifts still to choose from during one pick; nothing outlives the pick.
  std::array<model::GiftNumber, model::GiftNumber::kCount> candidates_ = model::kGiftNumbers;
  std::size_t candidateCount_ = 0;
};

}  // namespace gifts

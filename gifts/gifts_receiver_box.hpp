#pragma once

#include <string_view>

#include "engine/behaviour.hpp"

namespace gifts {

// The gift receiver that lives for the whole run (tag "Gifts"). Fields and the start-up come with
// the gifts behaviours; the three operations below are what the episodes and the cubby call.
class GiftsReceiverBox final : public engine::Behaviour {
public:
  void OpenGiftBoxes(std::string_view fromCategory);
  void OpeningCubbyPanel();
  void OnBack();
};

}  // namespace gifts

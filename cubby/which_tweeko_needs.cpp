/*
 * Switches the four characters' mouth objects from the stored character and outfit whenever the
 * behaviour is enabled. One table drives three passes: first mouths by match, second mouths all
 * off, then the selected character's second mouth on if the outfit has that effect.
 */
#include "cubby/which_tweeko_needs.hpp"

#include <optional>

#include "cubby/scene_parts.hpp"
#include "engine/progress_store.hpp"
#include "model/characters.hpp"
#include "model/outfit.hpp"
#include "model/store_keys.hpp"

namespace cubby {
namespace {

struct MouthSet {
  model::Character character;
  WhichTweekoNeeds::Mouths WhichTweekoNeeds::*mouths;
  const char* first;
  const char* second;
};

// In the order the mouths are switched.
constexpr std::array<MouthSet, 4> kMouthSets{{
    {model::Character::DL, &WhichTweekoNeeds::dlMouth, "WhichTweekoNeeds.dlMouth[0]", "WhichTweekoNeeds.dlMouth[1]"},
    {model::Character::Kiv, &WhichTweekoNeeds::kivMouth, "WhichTweekoNeeds.kivMouth[0]", "WhichTweekoNeeds.kivMouth[1]"},
    {model::Character::Tobu, &WhichTweekoNeeds::tobuMouth, "WhichTweekoNeeds.tobuMouth[0]",
     "WhichTweekoNeeds.tobuMouth[1]"},
    {model::Character::Mipa, &WhichTweekoNeeds::mipaMouth, "WhichTweekoNeeds.mipaMouth[0]",
     "WhichTweekoNeeds.mipaMouth[1]"},
}};

}  // namespace

void WhichTweekoNeeds::onEnable() { whichMouth(); }

void WhichTweekoNeeds::whichMouth() {
  const std::optional<model::Character> character =
      model::characterFromCode(store().getString(model::keys::SelectedCharacter));
  // An unrecognised stored code leaves every mouth as it was.
  if (!character) return;
  const model::Outfit outfit = model::Outfit::fromStored(store().getString(model::keys::VORPNAME),
                                                         store().getInt(model::keys::VechicleOrPropNumber));

  for (const MouthSet& set : kMouthSets) setShown((this->*set.mouths)[0], set.character == *character, set.first);
  // Clears the selected character's too, so a second mouth from an earlier outfit is gone when the
  // check below returns.
  for (const MouthSet& set : kMouthSets) setShown((this->*set.mouths)[1], false, set.second);

  if (!model::showsEffect(model::EffectScene::Presenter, outfit, model::OutfitEffect::SecondMouth)) return;
  for (const MouthSet& set : kMouthSets) {
    // With Tobu selected, both entries of tobuMouth end up shown and the other six mouths hidden.
    if (set.character == *character) setShown((this->*set.mouths)[1], true, set.second);
  }
}

}  // namespace cubby

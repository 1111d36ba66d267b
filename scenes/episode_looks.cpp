/*
 * Builds picture paths from an episode's own folder or the common one, and gives each item kind
 * its file stem.
 */
#include "scenes/episode_looks.hpp"

#include <fmt/format.h>

namespace scenes {

std::string episodePicture(const EpisodeLook& look, std::string_view file) {
  return fmt::format("art/episodes/{}/{}", look.folder, file);
}

std::string commonPicture(std::string_view file) { return fmt::format("art/episodes/common/{}", file); }

std::string_view itemFileStem(model::ItemKind kind) {
  // In the order of the item index; the vehicle, last, has its pictures under "car".
  constexpr std::array<std::string_view, model::kItemKinds.size()> kStems{"cake",  "fork", "gift",
                                                                          "spoon", "hat",  "car"};
  return kStems[model::itemKindInfo(kind).index];
}

}  // namespace scenes

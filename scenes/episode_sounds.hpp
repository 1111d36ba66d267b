#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/episodes.hpp"

// The sounds of the episode scenes, by their names in the game's sound list (scenes/sounds.hpp).
// Every episode sounds like its own place: a music loop and a palette of six little sounds (a
// birthday's clinking glasses, a ball game's wooden knocks, the whales' splashes, space soup's
// blips, the jet's chimes and whooshes, the farm's birds). The narrator's lines that cheer a
// finished item and the idle prompt are the same in all six.
namespace scenes {

struct EpisodeSounds {
  model::Episode episode;
  std::string_view music;       // the loop that plays while the episode is open
  std::string_view itemTap;     // one of the six items tapped
  std::string_view pickUp;      // a puzzle piece (or a star) picked up
  std::string_view snap;        // a piece dropped on its place
  std::string_view wrongPlace;  // a piece dropped anywhere else
  std::string_view solved;      // a puzzle finished
  std::string_view blast;       // the blast that marks the item done
};

inline constexpr std::array<EpisodeSounds, model::kEpisodes.size()> kEpisodeSounds{{
    {model::Episode::Birthday, "music_ba", "ba_item_tap", "ba_pick_up", "ba_snap", "ba_wrong", "ba_solved",
     "ba_blast"},
    {model::Episode::BaseBall, "music_bb", "bb_item_tap", "bb_pick_up", "bb_snap", "bb_wrong", "bb_solved",
     "bb_blast"},
    {model::Episode::WhaleWatching, "music_ww", "ww_item_tap", "ww_pick_up", "ww_snap", "ww_wrong", "ww_solved",
     "ww_blast"},
    {model::Episode::SpaceSoup, "music_ss", "ss_item_tap", "ss_pick_up", "ss_snap", "ss_wrong", "ss_solved",
     "ss_blast"},
    {model::Episode::JetPlate, "music_jp", "jp_item_tap", "jp_pick_up", "jp_snap", "jp_wrong", "jp_solved",
     "jp_blast"},
    {model::Episode::WhenWingsFly, "music_wf", "wf_item_tap", "wf_pick_up", "wf_snap", "wf_wrong", "wf_solved",
     "wf_blast"},
}};

static_assert([] {
  for (std::size_t i = 0; i < kEpisodeSounds.size(); ++i) {
    if (static_cast<std::size_t>(kEpisodeSounds[i].episode) != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const EpisodeSounds& episodeSounds(model::Episode episode) {
  return kEpisodeSounds[static_cast<std::size_t>(model::episodeInfo(episode).episode)];
}

// The narrator cheers a finished item, a different line each time.
inline constexpr std::array<std::string_view, 3> kVoiceLines{"solved_1", "solved_2", "solved_3"};
inline constexpr std::string_view kIdlePromptLine = "idle_tap_item";

}  // namespace scenes

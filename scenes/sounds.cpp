#include "scenes/sounds.hpp"

#include <fmt/format.h>

#include <array>
#include <cassert>
#include <map>
#include <string>

#include "scenes/scene_kit.hpp"
#include "shell/place_music.hpp"

namespace scenes {
namespace {

struct SoundRow {
  std::string_view name;
  float seconds;
};

// Lengths are exact: tools/make_sound.sh sets every file to the length given here and checks it
// after encoding, and a test decodes the files against this table.
constexpr std::array<SoundRow, 85> kSounds{{
    // ---- Music, looping ----
    {"music_home", 16.0f},   // the way in, the selection and the home page
    {"music_cubby", 19.2f},  // the cubby
    {"music_gifts", 16.0f},  // the gift boxes
    {"music_ba", 16.0f},     // one loop for each episode
    {"music_bb", 15.0f},
    {"music_ww", 20.0f},
    {"music_ss", 18.0f},
    {"music_jp", 16.0f},
    {"music_wf", 17.0f},
    // ---- The hub's sounds ----
    {"opening", 3.0f},       // the chime before the theme-song video
    {"video_start", 1.0f},   // the whoosh as the video starts
    {"tap", 0.3f},           // any button
    {"pop", 0.4f},           // a character or an episode picked
    {"reward", 2.0f},        // a gift received
    {"right_answer", 1.5f},  // the parents' gate
    {"wrong_answer", 1.0f},
    // ---- The gift boxes and the cubby ----
    {"gift_rustle", 0.6f},   // a box shaken as it arrives
    {"gift_tap", 1.5f},      // a gift box opened
    {"gift_sparkle", 1.2f},  // the gift shown
    {"cubby_rustle", 0.5f},  // a tab of the cubby turned
    {"cubby_box_open", 0.8f},
    {"cubby_sparkle", 1.0f},
    {"cubby_try_on", 1.0f},  // an outfit put on
    // ---- The narrator ----
    {"cheer", 2.0f},             // a character chosen
    {"goodbye", 3.0f},           // the quit confirmation's Yes
    {"leave_question_1", 3.0f},  // the quit confirmation asks, three ways
    {"leave_question_2", 3.0f},
    {"leave_question_3", 3.0f},
    {"idle_grownup", 3.5f},      // first launch: ask a grown-up
    {"idle_pick_friend", 3.0f},  // selection: pick a friend
    {"idle_pick_game", 3.0f},    // home: pick a game
    {"idle_tap_item", 3.0f},     // an episode: tap something
    {"home_hello", 2.5f},        // home: welcome
    {"cubby_hello_1", 2.5f},     // the cubby greets, three ways
    {"cubby_hello_2", 2.5f},
    {"cubby_hello_3", 2.5f},
    {"vehicle_line_1", 2.0f},  // a vehicle chosen in the cubby
    {"vehicle_line_2", 2.0f},
    {"vehicle_line_3", 2.0f},
    {"prop_line_1", 2.0f},  // a prop chosen in the cubby
    {"prop_line_2", 2.0f},
    {"prop_line_3", 2.0f},
    {"solved_1", 1.5f},  // an episode's item finished, three ways
    {"solved_2", 2.0f},
    {"solved_3", 1.5f},
    // ---- The four friends say their names, each in their own voice ----
    {"name_dl", 1.8f},
    {"name_tobu", 1.8f},
    {"name_mipa", 1.8f},
    {"name_kiv", 1.8f},
    // ---- Each episode's palette: item tap, piece pick-up, piece snap, wrong place, item
    // solved, blast ----
    {"ba_item_tap", 0.5f},
    {"ba_pick_up", 0.3f},
    {"ba_snap", 0.4f},
    {"ba_wrong", 0.45f},
    {"ba_solved", 1.4f},
    {"ba_blast", 1.2f},
    {"bb_item_tap", 0.2f},
    {"bb_pick_up", 0.12f},
    {"bb_snap", 0.3f},
    {"bb_wrong", 0.45f},
    {"bb_solved", 1.5f},
    {"bb_blast", 1.4f},
    {"ww_item_tap", 0.1f},
    {"ww_pick_up", 0.25f},
    {"ww_snap", 0.35f},
    {"ww_wrong", 0.5f},
    {"ww_solved", 1.6f},
    {"ww_blast", 1.2f},
    {"ss_item_tap", 0.09f},
    {"ss_pick_up", 0.09f},
    {"ss_snap", 0.3f},
    {"ss_wrong", 0.5f},
    {"ss_solved", 1.5f},
    {"ss_blast", 1.0f},
    {"jp_item_tap", 0.7f},
    {"jp_pick_up", 0.22f},
    {"jp_snap", 0.3f},
    {"jp_wrong", 0.4f},
    {"jp_solved", 1.6f},
    {"jp_blast", 1.3f},
    {"wf_item_tap", 0.25f},
    {"wf_pick_up", 0.12f},
    {"wf_snap", 0.4f},
    {"wf_wrong", 0.3f},
    {"wf_solved", 1.4f},
    {"wf_blast", 1.2f},
}};

constexpr float kThemeSongSeconds = 20.0f;

const SoundRow* findRow(std::string_view name) {
  for (const SoundRow& row : kSounds) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

engine::AudioClipRef sound(std::string_view name) {
  static std::map<std::string, engine::AudioClipRef, std::less<>> cache;
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  const SoundRow* row = findRow(name);
  assert(row && "a scene asked for a sound that is not in the list");
  engine::AudioClipRef clip = engine::makeAudioClip(fmt::format("sound/{}.ogg", name), row ? row->seconds : 0.0f);
  cache.emplace(std::string(name), clip);
  return clip;
}

std::vector<engine::AudioClipRef> sounds(std::initializer_list<std::string_view> names) {
  std::vector<engine::AudioClipRef> clips;
  for (const std::string_view name : names) clips.push_back(sound(name));
  return clips;
}

void addPlaceMusic(engine::World& world, std::string_view loop, engine::GameObject* parent) {
  makeObject(world, "PlaceMusic", parent).addBehaviour<shell::PlaceMusic>().loop = sound(loop);
}

engine::VideoClipRef themeSongVideo() {
  static const engine::VideoClipRef clip = engine::makeVideoClip("video/theme_song.ogv", kThemeSongSeconds);
  return clip;
}

std::vector<engine::AudioClipRef> everySound() {
  std::vector<engine::AudioClipRef> all;
  for (const SoundRow& row : kSounds) all.push_back(sound(row.name));
  return all;
}

}  // namespace scenes

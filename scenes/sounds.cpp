#include "scenes/sounds.hpp"

#include <fmt/format.h>

#include <array>
#include <cassert>
#include <map>
#include <string>

namespace scenes {
namespace {

struct SoundRow {
  std::string_view name;
  float seconds;
};

// Lengths are exact: tools/make_sound.sh pads or trims every file to the length given here.
constexpr std::array<SoundRow, 31> kSounds{{
    {"music_loop", 16.0f},       // the background music, looping
    {"opening", 3.0f},           // the chime before the theme-song video
    {"video_start", 1.0f},       // the whoosh as the video starts
    {"tap", 0.3f},               // any button
    {"pop", 0.4f},               // a character or an episode picked
    {"gift_tap", 1.5f},          // a gift box opened
    {"reward", 2.0f},            // a gift received
    {"cheer", 1.5f},             // a character chosen
    {"goodbye", 3.0f},           // the quit confirmation's Yes
    {"leave_question_1", 3.0f},  // the quit confirmation asks, three ways
    {"leave_question_2", 3.0f},
    {"leave_question_3", 3.0f},
    {"idle_grownup", 3.5f},      // first launch: ask a grown-up
    {"idle_pick_friend", 3.0f},  // selection: pick a friend
    {"idle_pick_game", 3.0f},    // home: pick a game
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
    {"name_dl", 1.5f},  // the four names, said when tapped
    {"name_tobu", 1.5f},
    {"name_mipa", 1.5f},
    {"name_kiv", 1.5f},
    {"right_answer", 1.5f},  // the parents' gate
    {"wrong_answer", 1.0f},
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

#include "platform/web/page_video.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/video.hpp"
#include "engine/world.hpp"
#include "platform/common/asset_folder.hpp"
#include "platform/sdl/sdl_scene_renderer.hpp"

// The page's side, in platform/web/page_library.js.
extern "C" {
void tweeko_page_show_video(const char* file, int shown, int playing, double seconds, int audible);
}

namespace platform {
namespace {

// Where the page's loader puts the game's assets (app/web_main.cpp).
constexpr const char* kAssetsFolder = "/assets";

struct ShownVideo {
  std::string file;  // empty: no video in the scene
  bool shown = false;
  bool playing = false;
  double seconds = 0.0;
};

// The file the element plays: the clip's own name in the format the page ships.
std::string webmOf(const engine::VideoClip& clip) {
  std::filesystem::path name(clip.name);
  name.replace_extension(".webm");
  const auto file = AssetFolder(kAssetsFolder).find(name.generic_string(), {});
  return file ? file->string() : std::string();
}

// The scene's first video player that is switched on; the game shows one video at a time.
ShownVideo videoOf(const engine::World& world) {
  static std::vector<const engine::VideoPlayer*> players;  // kept, so that a frame allocates nothing
  world.findBehaviours(players);
  for (const engine::VideoPlayer* player : players) {
    if (!player->isActiveAndEnabled() || !player->clip()) continue;
    // Where the drawing shows no picture (stopped at its beginning) it draws the scene's own poster.
    return {webmOf(*player->clip()), showsPicture(*player), player->isPlaying(),
            static_cast<double>(player->playbackTime())};
  }
  return {};
}

}  // namespace

void followVideos(const engine::World& world, bool audible) {
  const ShownVideo video = videoOf(world);
  tweeko_page_show_video(video.file.c_str(), video.shown ? 1 : 0, video.playing ? 1 : 0, video.seconds, audible ? 1 : 0);
}

void endVideos() { tweeko_page_show_video("", 0, 0, 0.0, 0); }

}  // namespace platform

#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame_pacing.hpp"
#include "app/input_recorder.hpp"
#include "app/options.hpp"
#include "engine/audio.hpp"
#include "engine/progress_store.hpp"
#include "engine/world.hpp"
#include "platform/sdl/media_files.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_mixer_audio.hpp"
#include "platform/sdl/sdl_mixer_device.hpp"
#include "platform/sdl/sdl_offscreen.hpp"
#include "platform/sdl/raster_cache.hpp"
#include "platform/sdl/sdl_picture_cache.hpp"
#include "platform/sdl/sdl_scene_renderer.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace app {

// The font the game's texts are drawn with (Debian's fonts-dejavu-core).
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game's scenes, made with the clips of the media files.
using SceneListMaker = std::function<std::vector<engine::SceneEntry>(platform::MediaFiles& media)>;

// What a run holds decoded, at its most: pictures (the textures of the drawn pictures and texts),
// video (the decoded picture and its texture) and sound (clips and video sound tracks as samples).
struct DecodedBytes {
  std::size_t pictures = 0;
  std::size_t video = 0;
  std::size_t sound = 0;
};

// One run of the game as the options ask for it: the store, the sound, the device, the world with
// its scenes, and either a window or the headless screen. Headless, every frame is 1/60 s of game
// time stepped as fast as the machine goes; in a window the frames are the same 1/60 s steps, as
// many as real time has passed, so a recorded session replays frame for frame.
class Session {
public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // Loads the first scene of the list (by default the demo scene). With `sharedStore` the run plays
  // on that store, which the caller keeps and which outlives the session, instead of opening one:
  // several sessions on one store are restarts of the game on the same progress.
  Session(const Options& options, const std::filesystem::path& assets, const SceneListMaker& scenes = {},
          engine::ProgressStore* sharedStore = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Whether the run can go on: false when a window was asked for and could not be opened.
  [[nodiscard]] bool ready() const { return ready_; }
  [[nodiscard]] bool windowed() const { return window_ != nullptr; }

  [[nodiscard]] engine::World& world() { return *world_; }
  [[nodiscard]] engine::ProgressStore& store() { return *store_; }
  [[nodiscard]] platform::SdlDevice& device() { return *device_; }
  [[nodiscard]] platform::MediaFiles& media() { return *media_; }
  // The game's sound is heard: a sound device is open and the run is not muted.
  [[nodiscard]] bool audible() const { return sound_ != nullptr; }

  // One frame of a script: headless a plain step; in a window also its events (input from the
  // person is ignored while a script drives), the drawing and the wait for real time. False once
  // the window was closed.
  bool scriptFrame();
  // Draws the current frame off screen and writes it as a PNG.
  bool shot(const std::filesystem::path& file);
  // Draws the current frame off screen (for tests to probe).
  const platform::OffscreenTarget& drawOffscreen();

  // A headless run without a script: `frames` frames, then a line saying how it went.
  int runFrames(int frames);
  // The game in its window until the player closes it, the game closes itself or SIGTERM or
  // SIGINT asks it to stop; writes the recording, if one was asked for. A frame that changes
  // nothing on screen is not drawn, and while the world is still (see FramePacing) the loop
  // sleeps until input comes.
  int play();
  // One pass of play's loop for a loop that someone else drives (a browser calls it once per display
  // frame, and never blocks): the window's events, the steps real time asks for, the drawing. False
  // once the game has closed itself or the window was closed.
  bool playFrame();

  // The events a window gives, handled as play does (tests feed made-up SDL events through it).
  void handleEvent(const SDL_Event& event);
  // The steps play makes for `realSeconds` that passed; at most a few, so that the game does not
  // race after a stall.
  void stepFor(double realSeconds);
  [[nodiscard]] const InputRecorder* recorder() const { return recorder_ ? &*recorder_ : nullptr; }

  // The bytes decoded so far (pictures at their most, since the cache may let some go).
  [[nodiscard]] DecodedBytes decodedBytes() const;

private:
  void openStore(const Options& options, engine::ProgressStore* sharedStore);
  void openSound(const Options& options, const std::filesystem::path& assets);
  void pause(bool paused);
  void drawWindow();
  // Waits up to `milliseconds` for the window's next event and handles it.
  void waitForEvent(int milliseconds);
  void stepWorld();
  void reportFirstFrame();

  bool ready_ = true;
  bool headless_ = true;
  bool paused_ = false;
  bool driven_ = false;  // a script drives the input
  bool quit_ = false;
  bool reportStartup_ = false;  // a line goes out once the first frame has been presented
  double behind_ = 0.0;  // real time not yet stepped
  std::chrono::steady_clock::time_point setUpAt_;

  std::unique_ptr<engine::ProgressStore> ownedStore_;
  engine::ProgressStore* store_ = nullptr;  // the owned store or the caller's
  std::unique_ptr<platform::MixerDevice> mixer_;
  std::unique_ptr<platform::MediaFiles> media_;
  std::unique_ptr<platform::MixerAudio> sound_;
  engine::SilentAudio silence_;
  std::unique_ptr<platform::SdlDevice> device_;
  std::unique_ptr<engine::World> world_;

  std::filesystem::path assets_;
  std::unique_ptr<platform::RasterCache> rasters_;  // before the picture caches, which use it; none without a folder
  std::unique_ptr<platform::OffscreenTarget> offscreen_;
  std::unique_ptr<platform::PictureCache> offscreenPictures_;
  std::unique_ptr<platform::SceneRenderer> offscreenRenderer_;

  std::unique_ptr<platform::GameWindow> window_;
  std::unique_ptr<platform::PictureCache> windowPictures_;
  std::unique_ptr<platform::SceneRenderer> windowRenderer_;
  FramePacing pacing_;
  platform::SdlInputTranslator translator_;
  std::vector<platform::InputEvent> events_;
  std::optional<InputRecorder> recorder_;
  std::optional<std::filesystem::path> recordFile_;
  std::uint64_t seed_ = 0;
  Uint64 lastFrameAt_ = 0;
};

// The seed a run uses: the one asked for; headless, the same every run; in a window, a new one.
[[nodiscard]] std::uint64_t seedFor(const Options& options);

}  // namespace app

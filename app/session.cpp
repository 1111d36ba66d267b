/*
 * Sets up one run of the game from its options and carries it forward frame by frame. The
 * constructor makes the store, window, sound and device before the world that plays on them.
 * Script frames, headless runs and the window loops all advance through stepWorld, one fixed 1/60
 * s step at a time; in play and playFrame, real time gathers in behind_ and is spent in whole
 * steps. SDL events go through handleEvent, which changes the run's own state and queues input for
 * the world. The window is drawn when the pacing plan asks for it, the off-screen target on
 * demand.
 */
#include "app/session.hpp"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#include "app/demo_scene.hpp"
#include "app/stop_signals.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/store/open_store_file.hpp"
#include "platform/common/store_location.hpp"

namespace app {
namespace {

// After a stall (a window dragged, a slow disk) the game steps at most this many frames at once
// and lets the rest of the time go.
constexpr int kMostStepsAtOnce = 4;
// A paused loop waits in slices this long, so it looks at the stop signals again even when no
// event comes.
constexpr int kPausedWaitMilliseconds = 100;
// While the world is still the loop sleeps until input (a signal asking the game to stop wakes it
// too; see StopSignals).
constexpr int kUntilInput = -1;
constexpr double kShortestSleep = 0.002;
// A frame's real time, exactly; the clock's rounding never holds a frame back.
constexpr double kStepSeconds = 1.0 / 60.0;
constexpr double kClockSlack = 1e-9;

// The name is copied because a string_view need not end in the zero that getenv looks for. An
// unset variable gives nullopt, one set to nothing gives an empty string.
std::optional<std::string> environmentVariable(std::string_view name) {
  if (const char* value = std::getenv(std::string(name).c_str())) return std::string(value);
  return std::nullopt;
}

}  // namespace

std::uint64_t seedFor(const Options& options) {
  if (options.seed) return *options.seed;
  if (options.headless || options.script) return engine::WorldServices{}.randomSeed;
  std::random_device device;
  // Two draws fill the upper and lower 32 bits. The cast comes before the shift, since shifting a
  // 32-bit value by 32 is undefined.
  return (static_cast<std::uint64_t>(device()) << 32U) | device();
}

Session::Session(const Options& options, const std::filesystem::path& assets, const SceneListMaker& scenes,
                 engine::ProgressStore* sharedStore)
    : headless_(options.headless),
      driven_(options.script.has_value()),
      reportStartup_(options.reportStartup),
      setUpAt_(std::chrono::steady_clock::now()),
      assets_(assets) {
  openStore(options, sharedStore);
  if (!headless_) {
    window_ = std::make_unique<platform::GameWindow>(
        platform::WindowOptions{options.windowWidth, options.windowHeight, options.fullscreen});
    // Leaving here means the sound, device and world are never made, so a caller must check
    // ready() before it uses world(), media(), device() or any of the frame methods.
    if (!window_->ready()) {
      ready_ = false;
      window_.reset();
      return;
    }
  }
  openSound(options, assets);
  std::optional<std::filesystem::path> rasterFolder = options.pictureCache;
  // A headless run keeps rasters only in a folder the options name; it never looks one up in the
  // environment.
  if (!rasterFolder && !headless_) rasterFolder = platform::resolveRasterFolder(environmentVariable);
  if (rasterFolder) rasters_ = std::make_unique<platform::RasterCache>(std::move(*rasterFolder));
  device_ = std::make_unique<platform::SdlDevice>(
      headless_ ? platform::SdlDevice::Mode::Headless : platform::SdlDevice::Mode::Window, *store_);
  seed_ = seedFor(options);
  // The world gets a bare pointer to one of two members, so both must outlive it. silence_ stands
  // in whenever openSound made no sound_.
  engine::AudioBackend* audio = sound_ ? static_cast<engine::AudioBackend*>(sound_.get()) : &silence_;
  world_ = std::make_unique<engine::World>(engine::WorldServices{store_, device_.get(), audio, seed_});
  // The build list has to be set before loadScene(0), which picks its first entry. An empty
  // `scenes` function means the demo list.
  world_->setBuildList(scenes ? scenes(*media_) : demoBuildList(*media_));
  world_->loadScene(0);
  if (window_) {
    windowPictures_ = std::make_unique<platform::PictureCache>(window_->renderer(), platform::AssetFolder(assets), kFontFile,
                                                                rasters_.get());
    windowRenderer_ = std::make_unique<platform::SceneRenderer>(window_->renderer(), *windowPictures_, media_.get());
    // With the display gone nothing can be shown any more, but what the child did is kept.
    platform::GameWindow::whenDisplayLost([store = store_] { store->flush(); });
  }
  if (options.record) {
    recorder_.emplace(seed_);
    recordFile_ = options.record;
  }
}

Session::~Session() {
  // The handler holds a bare pointer to a store this session may own, so it is taken away before
  // the store goes.
  if (window_) platform::GameWindow::whenDisplayLost({});
  // The world goes first: its sources still tell the sound backend they stop.
  world_.reset();
}

// Tries the caller's store, then the file in the options, then (in a window only) the usual place,
// and last plain memory. A shared store leaves ownedStore_ empty, so the session never deletes it.
void Session::openStore(const Options& options, engine::ProgressStore* sharedStore) {
  if (sharedStore) {
    store_ = sharedStore;
    return;
  }
  std::optional<std::filesystem::path> file = options.store;
  if (!file && !headless_) file = platform::resolveStorePath({}, environmentVariable);
  if (file) {
    ownedStore_ = platform::openStoreFile(*file);
  } else {
    if (!headless_) engine::debugLog("no place for the progress store is known: progress stays in memory for this run");
    ownedStore_ = std::make_unique<engine::MemoryProgressStore>();
  }
  store_ = ownedStore_.get();
}

// The mixer and media files are made even for a silent run, because scenes are built from the
// media. sound_ stays null unless the mixer is audible, and audible() reports just that. Each
// object refers to the one made before it, and the members are declared in the same order, so they
// are destroyed in reverse.
void Session::openSound(const Options& options, const std::filesystem::path& assets) {
  const bool speakers = !headless_ && !options.mute;
  mixer_ = std::make_unique<platform::MixerDevice>(speakers ? platform::MixerDevice::Output::Speakers
                                                            : platform::MixerDevice::Output::Silent);
  media_ = std::make_unique<platform::MediaFiles>(platform::AssetFolder(assets), *mixer_);
  if (mixer_->audible()) sound_ = std::make_unique<platform::MixerAudio>(*media_);
}

void Session::stepWorld() {
  world_->step(kFrameSeconds);
  if (sound_) sound_->followVideos(*world_);
  // Headless, nothing is presented unless asked: the first frame is drawn off screen and
  // presented there, as a window would show it.
  if (reportStartup_ && headless_) {
    drawOffscreen();
    reportFirstFrame();
  }
}

void Session::reportFirstFrame() {
  // Cleared first, so that later frames do not print the line again.
  reportStartup_ = false;
  const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - setUpAt_;
  fmt::print("tweeko: first frame presented, {:.1f} ms after the game began setting up\n", since.count());
  // Output to a pipe is buffered; the flush lets a waiting reader see the line at once.
  std::fflush(stdout);
}

void Session::pause(bool paused) {
  // A repeated pause or resume must do nothing: resetting the clock below would throw away real
  // time still owed to the game.
  if (paused == paused_) return;
  paused_ = paused;
  if (sound_) sound_->pause(paused);
  // Back from the background, the time away is not played.
  behind_ = 0.0;
  lastFrameAt_ = SDL_GetPerformanceCounter();
}

void Session::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    // The window may have lost its picture although the world has not changed, so the pacing has
    // to be told.
    pacing_.lost();
  }
  // The buffer is reused from call to call; without clearing it, earlier input would be queued
  // again.
  events_.clear();
  const platform::WindowAction action = translator_.translate(event, events_);
  switch (action) {
    case platform::WindowAction::Quit: quit_ = true; break;
    case platform::WindowAction::ToggleFullscreen:
      if (window_) window_->toggleFullscreen();
      pacing_.lost();
      break;
    case platform::WindowAction::Pause: pause(true); break;
    case platform::WindowAction::Resume: pause(false); break;
    case platform::WindowAction::None: break;
  }
  // The window actions above still count during a script, so its window can be closed or paused;
  // only the person's input is dropped, and it is not recorded either.
  if (driven_) return;
  for (const platform::InputEvent& input : events_) {
    platform::queueInput(world_->input(), input);
    // Input is recorded under the frame to come: with frameCount at 41 it is filed under 42.
    if (recorder_) recorder_->record(world_->time().frameCount + 1, input);
  }
}

void Session::stepFor(double realSeconds) {
  if (paused_) return;
  behind_ += realSeconds;
  int steps = 0;
  while (behind_ + kClockSlack >= kStepSeconds && steps < kMostStepsAtOnce) {
    stepWorld();
    behind_ -= kStepSeconds;
    ++steps;
  }
  if (steps == kMostStepsAtOnce) behind_ = 0.0;
}

void Session::drawWindow() {
  if (!windowRenderer_) return;
  windowRenderer_->draw(*world_);
  window_->present();
  pacing_.shown();
  // Reported only after present, so the time printed includes showing the frame.
  if (reportStartup_) reportFirstFrame();
}

// Handles one event at most, and none on a timeout; the polling at the top of the next pass takes
// the rest.
void Session::waitForEvent(int milliseconds) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds) != 0) handleEvent(event);
}

// Makes exactly one step per call, however late the frame is, so a slow machine stretches a script
// in time but never skips or doubles its frames.
bool Session::scriptFrame() {
  if (stopSignalled()) return false;
  if (!window_) {
    stepWorld();
    return true;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    if (quit_ || stopSignalled()) return false;
    if (!paused_) break;
    // With a null event SDL leaves what arrived in the queue, where the poll above picks it up.
    SDL_WaitEventTimeout(nullptr, kPausedWaitMilliseconds);
  }
  stepWorld();
  if (pacing_.plan(*world_).draw) drawWindow();
  // Real time: the next frame waits for its moment.
  const Uint64 due = lastFrameAt_ + static_cast<Uint64>(frequency * kFrameSeconds);
  const Uint64 now = SDL_GetPerformanceCounter();
  // With 6 ms already spent, about 10.67 ms remain and the delay is 10 whole ms. A lastFrameAt_ of
  // 0 means no frame has been timed yet, so there is no wait; `now < due` also keeps the unsigned
  // subtraction from wrapping.
  if (lastFrameAt_ != 0 && now < due) SDL_Delay(static_cast<Uint32>(static_cast<double>(due - now) * 1000.0 / frequency));
  lastFrameAt_ = SDL_GetPerformanceCounter();
  return true;
}

// The target, its pictures and its renderer are made on the first call and kept. If the target is
// not ready, no renderer exists, nothing is drawn, and later calls do not try again. The session
// owns the returned target, and the next call draws over it.
const platform::OffscreenTarget& Session::drawOffscreen() {
  if (!offscreen_) {
    offscreen_ = std::make_unique<platform::OffscreenTarget>();
    if (offscreen_->ready()) {
      offscreenPictures_ =
          std::make_unique<platform::PictureCache>(offscreen_->renderer(), platform::AssetFolder(assets_), kFontFile,
                                                  rasters_.get());
      offscreenRenderer_ = std::make_unique<platform::SceneRenderer>(offscreen_->renderer(), *offscreenPictures_, media_.get());
    }
  }
  if (offscreenRenderer_) {
    offscreenRenderer_->draw(*world_);
    SDL_RenderPresent(offscreen_->renderer());
  }
  return *offscreen_;
}

bool Session::shot(const std::filesystem::path& file) {
  std::error_code error;
  // A bare file name has no parent to create. A failure here does not throw; the caller learns
  // only what savePng returns.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  return drawOffscreen().savePng(file);
}

DecodedBytes Session::decodedBytes() const {
  DecodedBytes bytes;
  // The two caches hold separate textures, so a picture drawn both off screen and in the window
  // counts twice. A cache or renderer never made adds nothing.
  for (const auto* pictures : {offscreenPictures_.get(), windowPictures_.get()}) {
    if (pictures) bytes.pictures += pictures->peakTextureBytes();
  }
  for (const auto* renderer : {offscreenRenderer_.get(), windowRenderer_.get()}) {
    if (renderer) bytes.video += renderer->videoTextureBytes();
  }
  if (media_) {
    bytes.video += media_->decodedVideoPictureBytes();
    bytes.sound = media_->decodedSoundBytes();
  }
  return bytes;
}

int Session::runFrames(int frames) {
  // A close request or stop signal ends the run early, still with success; the line printed gives
  // the world's own frame count, not the number asked for.
  for (int frame = 0; frame < frames && !device_->closeRequested() && !stopSignalled(); ++frame) stepWorld();
  fmt::print("tweeko: ran {} frames headless ({:.1f} s of game time) in scene \"{}\" with {} objects\n",
             world_->time().frameCount, world_->time().time, world_->activeSceneName(), world_->objects().size());
  return EXIT_SUCCESS;
}

bool Session::playFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
  if (quit_ || device_->closeRequested()) return false;
  const Uint64 now = SDL_GetPerformanceCounter();
  // The clock starts with the first frame, so that the time spent setting up is not played.
  if (lastFrameAt_ == 0) lastFrameAt_ = now;
  // lastFrameAt_ may fall behind during a pause, because pause(false) sets it anew.
  if (paused_) return true;
  stepFor(static_cast<double>(now - lastFrameAt_) / frequency);
  lastFrameAt_ = now;
  // A frame that changes nothing is not drawn: the page keeps showing the last one.
  if (pacing_.plan(*world_).draw) drawWindow();
  return !device_->closeRequested();
}

int Session::play() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  lastFrameAt_ = SDL_GetPerformanceCounter();
  while (!quit_ && !device_->closeRequested() && !stopSignalled()) {
    if (paused_) {
      waitForEvent(kPausedWaitMilliseconds);
      continue;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
    const Uint64 now = SDL_GetPerformanceCounter();
    stepFor(static_cast<double>(now - lastFrameAt_) / frequency);
    lastFrameAt_ = now;
    const FramePlan plan = pacing_.plan(*world_);
    if (plan.draw) drawWindow();
    // Tested after drawing, so the window already shows the latest frame when the loop goes to
    // sleep.
    if (plan.stillUntilInput) {
      waitForEvent(kUntilInput);
      // The still time is not played (it would change nothing); what woke the loop is handled
      // in the very next frame.
      behind_ = kStepSeconds;
      lastFrameAt_ = SDL_GetPerformanceCounter();
      continue;
    }
    // Without vertical sync the loop would spin: it sleeps until the next step is due, or until
    // input comes.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    // With 0.004 s left over and 0.003 s spent on this pass, about 0.0097 s remain and the wait is
    // 9 ms. Rounding down wakes the loop early rather than late; a remainder of 2 ms or less is
    // not slept at all.
    const double untilDue = kStepSeconds - behind_ - spent;
    if (untilDue > kShortestSleep) waitForEvent(static_cast<int>(untilDue * 1000.0));
  }
  // Progress is flushed before the recording is written, so a recording that fails costs only the
  // exit status.
  store_->flush();
  if (recorder_ && recordFile_ && !recorder_->write(*recordFile_, world_->time().frameCount)) {
    fmt::print(stderr, "tweeko: the recording cannot be written to {}\n", recordFile_->string());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace app

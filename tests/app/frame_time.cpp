// Measures how long the frontend takes to step and draw one frame of the demo scene: off screen
// with SDL's software renderer, or (with --window) in a real window. A measurement, not a test.
#include <fmt/core.h>

#include <chrono>
#include <string_view>

#include "app/demo_scene.hpp"
#include "app/session.hpp"
#include "engine/memory_progress_store.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

// These frames run untimed, so work that only the first frames do stays out of the average.
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;

// Calls `frame` 660 times and divides the time of the last 600 by 600, so 3000 ms spent gives
// 5.00. The result is a mean: a single slow frame does not show in it.
template <class Frame>
double millisecondsPerFrame(Frame&& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i) frame();
  // The duration holds a double, so fractions of a millisecond are kept.
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kMeasuredFrames;
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::string_view(argv[1]) == "--window";
  app::Options options;
  // Set with --window too: the session then lends only its world and media, and the window opened
  // below does the drawing.
  options.headless = true;
  app::Session session(options, TWEEKO_ASSETS_DIR);
  const auto stepAndDrawOffscreen = [&session] {
    session.world().step(app::Session::kFrameSeconds);
    (void)session.drawOffscreen();
  };
  if (!window) {
    fmt::print("software renderer, off screen 1920x1080: {:.2f} ms a frame (step and draw)\n",
               millisecondsPerFrame(stepAndDrawOffscreen));
    return 0;
  }
  platform::GameWindow shown(platform::WindowOptions{});
  // No window means no figure, so the run ends with a failure code.
  if (!shown.ready()) return 1;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(shown.renderer(), &info);
  platform::PictureCache pictures(shown.renderer(), platform::AssetFolder(TWEEKO_ASSETS_DIR), app::kFontFile);
  platform::SceneRenderer renderer(shown.renderer(), pictures, &session.media());
  const double ms = millisecondsPerFrame([&] {
    session.world().step(app::Session::kFrameSeconds);
    renderer.draw(session.world());
    shown.present();
  });
  fmt::print("window 1280x720 with the {} renderer: {:.2f} ms a frame (step, draw, present)\n", info.name, ms);
  return 0;
}

// The idle figure's floor: the least an SDL program does to show a still picture in a window.
// It opens a window as the game does (the same size, the GPU's renderer with vertical sync, else
// SDL's software one, the picture letterboxed onto a 1920 x 1080 logical screen), shows the
// picture, and then only waits for events, drawing again when the window is uncovered.
// Usage: bare_idle PICTURE.png WIDTH HEIGHT SETTLE SECONDS: after SETTLE seconds it measures its
// own CPU time (every thread) for SECONDS seconds, prints "bare idle: N us of CPU" and ends.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Free {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

void show(SDL_Renderer* renderer, SDL_Texture* picture) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, picture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: bare_idle PICTURE.png WIDTH HEIGHT SETTLE SECONDS\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const std::unique_ptr<SDL_Window, Free> window(SDL_CreateWindow("bare idle", SDL_WINDOWPOS_CENTERED,
                                                                  SDL_WINDOWPOS_CENTERED, std::atoi(argv[2]),
                                                                  std::atoi(argv[3]), SDL_WINDOW_RESIZABLE));
  if (!window) return 1;
  std::unique_ptr<SDL_Renderer, Free> renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return 1;
  SDL_RenderSetLogicalSize(renderer.get(), 1920, 1080);
  const std::unique_ptr<SDL_Texture, Free> picture(IMG_LoadTexture(renderer.get(), argv[1]));
  if (!picture) return 1;
  show(renderer.get(), picture.get());

  const Uint64 start = SDL_GetTicks64();
  const Uint64 settleEnds = start + static_cast<Uint64>(std::atof(argv[4]) * 1000.0);
  const Uint64 ends = settleEnds + static_cast<Uint64>(std::atof(argv[5]) * 1000.0);
  double measuredFrom = -1.0;
  for (Uint64 now = start; now < ends; now = SDL_GetTicks64()) {
    if (measuredFrom < 0.0 && now >= settleEnds) measuredFrom = cpuSeconds();
    const Uint64 until = measuredFrom < 0.0 ? settleEnds : ends;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(until - now)) == 0) continue;
    if (event.type == SDL_QUIT) return 0;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) show(renderer.get(), picture.get());
  }
  if (measuredFrom < 0.0) measuredFrom = cpuSeconds();
  std::printf("bare idle: %.0f us of CPU\n", (cpuSeconds() - measuredFrom) * 1e6);
  IMG_Quit();
  SDL_Quit();
  return 0;
}

// The floor of the game's start-up: the least any SDL program does to show a first frame, plus
// reading the game's assets. It reads every file under the folder it is given, creates a
// 1920 x 1080 image and SDL's software renderer on it, as the headless game does, clears it,
// presents it and says so on its standard output, as the game does with --report-startup.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Every file read whole, as the game reads a picture, a sound or the video.
std::size_t readEveryFile(const std::filesystem::path& folder) {
  std::size_t bytes = 0;
  std::vector<char> content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    content.resize(static_cast<std::size_t>(entry.file_size()));
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    bytes += static_cast<std::size_t>(in.gcount());
  }
  return bytes;
}

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct DestroyRenderer {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

int presentHeadless() {
  const std::unique_ptr<SDL_Surface, FreeSurface> surface(
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return 1;
  const std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer.get(), 49, 77, 121, 255);
  SDL_RenderClear(renderer.get());
  SDL_RenderPresent(renderer.get());
  std::puts("bare start: first frame presented");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tweeko_bare_start ASSETS_FOLDER\n", stderr);
    return 2;
  }
  if (readEveryFile(argv[1]) == 0) return 1;
  return presentHeadless();
}

// Draws the game's icon from its own art at build time: icon_raster SVG FOLDER writes
// FOLDER/<size>/tweeko.png for each size of the desktop's icon theme, and FOLDER/window_icon.inc,
// the window's 64 px icon as RGBA bytes for the executable to carry.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::array kThemeSizes{48, 64, 128, 256, 512};
constexpr int kWindowIconSize = 64;

// Lets unique_ptr release a surface through SDL, so early returns need no cleanup.
struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// Gives a size by size picture owned by the caller, or null when opening, drawing or converting
// fails.
Surface rasterise(const std::filesystem::path& svg, int size) {
  SDL_RWops* file = SDL_RWFromFile(svg.c_str(), "rb");
  if (!file) return nullptr;
  Surface drawn(IMG_LoadSizedSVG_RW(file, size, size));
  // The loader leaves the stream open, so it is closed here, before the result is tested, on
  // success and failure alike.
  SDL_RWclose(file);
  if (!drawn) return nullptr;
  // RGBA32 means the byte order R, G, B, A on every machine, which writeWindowIcon relies on.
  return Surface(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

bool writeWindowIcon(const SDL_Surface& icon, const std::filesystem::path& file) {
  std::ofstream out(file);
  const auto* rows = static_cast<const unsigned char*>(icon.pixels);
  for (int y = 0; y < icon.h; ++y) {
    // Rows start pitch bytes apart, which may exceed the four bytes per pixel, so padding is left
    // out. The cast prints 255 as a number, not a character.
    for (int x = 0; x < icon.w * 4; ++x) out << static_cast<int>(rows[y * icon.pitch + x]) << ',';
    out << '\n';
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_raster SVG FOLDER\n");
    return 2;
  }
  const std::filesystem::path svg = argv[1];
  const std::filesystem::path folder = argv[2];
  for (const int size : kThemeSizes) {
    const Surface icon = rasterise(svg, size);
    const std::filesystem::path png = folder / std::to_string(size) / "tweeko.png";
    // Creates FOLDER too, which the window icon needs later, as opening an ofstream creates no
    // folders.
    std::filesystem::create_directories(png.parent_path());
    if (!icon || IMG_SavePNG(icon.get(), png.c_str()) != 0) {
      std::fprintf(stderr, "icon_raster: %s cannot be drawn at %d px: %s\n", svg.c_str(), size, SDL_GetError());
      return 1;
    }
  }
  const Surface window = rasterise(svg, kWindowIconSize);
  if (!window || !writeWindowIcon(*window, folder / "window_icon.inc")) {
    std::fprintf(stderr, "icon_raster: the window's icon cannot be written\n");
    return 1;
  }
  return 0;
}

#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_extras.hpp"

#include <memory>

namespace platform::sdl {

// Owners of SDL's objects: each frees its object with the library's own call.
struct Free {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  // A font or a chunk exists only once its library has been loaded.
  void operator()(TTF_Font* font) const { sdlTtf()->TTF_CloseFont(font); }
  void operator()(Mix_Chunk* chunk) const { sdlMixer()->Mix_FreeChunk(chunk); }
};

using Surface = std::unique_ptr<SDL_Surface, Free>;
using Texture = std::unique_ptr<SDL_Texture, Free>;
using Renderer = std::unique_ptr<SDL_Renderer, Free>;
using Window = std::unique_ptr<SDL_Window, Free>;
using Font = std::unique_ptr<TTF_Font, Free>;
using Chunk = std::unique_ptr<Mix_Chunk, Free>;

}  // namespace platform::sdl

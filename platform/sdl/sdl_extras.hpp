#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace platform {

// SDL_image, SDL_ttf and SDL_mixer bring some fifty libraries with them (picture codecs, font
// shaping, music synthesisers and their own dependencies), and binding them all before the game's
// first line runs would hold up its first frame by about nine milliseconds, although a start that
// finds its pictures' rasters kept needs none of them. So each is loaded the first time the game
// needs it (from any thread) and reached through its table. The functions are looked up among
// everything loaded, so that a program in front of them (the benchmarks count the pictures
// rasterised) is called first. A library that cannot be loaded, or lacks a function, gives no
// table, with one debug line: the game then draws placeholders, plain text boxes or plays silently.

struct SdlImageLibrary {
  static constexpr const char* kFile = "libSDL2_image-2.0.so.0";
  decltype(&::IMG_Load) IMG_Load = nullptr;
  decltype(&::IMG_LoadSizedSVG_RW) IMG_LoadSizedSVG_RW = nullptr;
  decltype(&::IMG_SavePNG) IMG_SavePNG = nullptr;
  decltype(&::IMG_Quit) IMG_Quit = nullptr;
};

struct SdlTtfLibrary {
  static constexpr const char* kFile = "libSDL2_ttf-2.0.so.0";
  decltype(&::TTF_Init) TTF_Init = nullptr;
  decltype(&::TTF_WasInit) TTF_WasInit = nullptr;
  decltype(&::TTF_Quit) TTF_Quit = nullptr;
  decltype(&::TTF_OpenFont) TTF_OpenFont = nullptr;
  decltype(&::TTF_CloseFont) TTF_CloseFont = nullptr;
  decltype(&::TTF_SetFontSize) TTF_SetFontSize = nullptr;
  decltype(&::TTF_SetFontWrappedAlign) TTF_SetFontWrappedAlign = nullptr;
  decltype(&::TTF_RenderUTF8_Blended_Wrapped) TTF_RenderUTF8_Blended_Wrapped = nullptr;
};

struct SdlMixerLibrary {
  static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";
  decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) Mix_LoadWAV = nullptr;
  decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
  decltype(&::Mix_Volume) Mix_Volume = nullptr;
  decltype(&::Mix_Pause) Mix_Pause = nullptr;
  decltype(&::Mix_Resume) Mix_Resume = nullptr;
};

// The table, the library loaded on the first call; nullptr when it cannot be had.
[[nodiscard]] const SdlImageLibrary* sdlImage();
[[nodiscard]] const SdlTtfLibrary* sdlTtf();
[[nodiscard]] const SdlMixerLibrary* sdlMixer();

// The table when the library has been loaded already; never loads it (for the end of the program).
[[nodiscard]] const SdlImageLibrary* sdlImageIfLoaded();
[[nodiscard]] const SdlTtfLibrary* sdlTtfIfLoaded();

}  // namespace platform

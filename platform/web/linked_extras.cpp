// The web build links SDL_image, SDL_ttf and SDL_mixer into the game itself (a page loads one
// WebAssembly module and nothing later), so the tables of platform/sdl/sdl_extras.hpp hold the
// linked functions from the start, and the desktop's loading on first use is left out.
#include "platform/sdl/sdl_extras.hpp"

namespace platform {
namespace {

constexpr SdlImageLibrary kImage{&::IMG_Load, &::IMG_LoadSizedSVG_RW, &::IMG_SavePNG, &::IMG_Quit};

constexpr SdlTtfLibrary kTtf{&::TTF_Init,     &::TTF_WasInit,           &::TTF_Quit,
                             &::TTF_OpenFont, &::TTF_CloseFont,         &::TTF_SetFontSize,
                             &::TTF_SetFontWrappedAlign, &::TTF_RenderUTF8_Blended_Wrapped};

constexpr SdlMixerLibrary kMixer{&::Mix_OpenAudioDevice, &::Mix_CloseAudio, &::Mix_QuerySpec, &::Mix_AllocateChannels,
                                 &::Mix_LoadWAV,         &::Mix_QuickLoad_RAW, &::Mix_FreeChunk, &::Mix_PlayChannel,
                                 &::Mix_HaltChannel,     &::Mix_Volume,      &::Mix_Pause,     &::Mix_Resume};

}  // namespace

const SdlImageLibrary* sdlImage() { return &kImage; }
const SdlTtfLibrary* sdlTtf() { return &kTtf; }
const SdlMixerLibrary* sdlMixer() { return &kMixer; }
const SdlImageLibrary* sdlImageIfLoaded() { return &kImage; }
const SdlTtfLibrary* sdlTtfIfLoaded() { return &kTtf; }

}  // namespace platform

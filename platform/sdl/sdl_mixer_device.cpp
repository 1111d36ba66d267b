#include "platform/sdl/sdl_mixer_device.hpp"

#include <SDL.h>

#include <string>

#include "engine/log.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/sdl/sdl_library.hpp"

namespace platform {
namespace {

constexpr int kSamplesPerBuffer = 1024;
// The silent device's thread sleeps one buffer at a time, and closing waits for it: a short buffer
// keeps the end of every headless run (and every end-to-end test) from waiting on a sound nobody hears.
constexpr int kSilentSamplesPerBuffer = 128;

}  // namespace

MixerDevice::MixerDevice(Output output) {
  holdSdl();
  if (output == Output::Speakers) {
    audible_ = openWith(nullptr);
    if (!audible_) engine::debugLog(std::string("sound: no sound device (") + SDL_GetError() + "); the game plays silently");
  }
}

bool MixerDevice::ready() {
  if (open_ || triedSilent_) return open_;
  triedSilent_ = true;
  if (!openWith("dummy")) engine::debugLog(std::string("sound: clips cannot be decoded: ") + SDL_GetError());
  return open_;
}

bool MixerDevice::openWith(const char* driver) {
  const SdlMixerLibrary* mixer = sdlMixer();
  if (!mixer) return false;
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No changes allowed: SDL converts to the device, and clips keep one format everywhere.
  const int samples = driver ? kSilentSamplesPerBuffer : kSamplesPerBuffer;
  if (mixer->Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, samples, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  return true;
}

MixerDevice::~MixerDevice() {
  if (!open_) return;
  sdlMixer()->Mix_HaltChannel(-1);  // open, so loaded
  sdlMixer()->Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace platform

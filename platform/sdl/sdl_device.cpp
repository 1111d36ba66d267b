#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/log.hpp"

namespace platform {

void SdlDevice::holdScreenAwake(bool awake) {
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

SdlDevice::~SdlDevice() { reapOpeners(); }

// The system's opener gets the link as its one argument, straight from exec: no shell ever reads
// it, so none of the characters an address may carry can start a command.
void SdlDevice::showLink(const std::string& url) {
  reapOpeners();
  std::string program(kOpener);
  std::string link = url;
  char* const arguments[] = {program.data(), link.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, kOpener, nullptr, nullptr, arguments, environ) != 0) {
    engine::debugLog("device: the browser could not be asked to open a link");
    return;
  }
  openers_.push_back(child);
}

// Openers that have finished are collected without waiting for those still running.
void SdlDevice::reapOpeners() {
  std::erase_if(openers_, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace platform

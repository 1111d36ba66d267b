#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/link_filter.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"

namespace platform {

void SdlDevice::keepScreenAwake(bool awake) {
  screenKeptAwake_ = awake;
  if (mode_ != Mode::Window) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlDevice::closeGame() {
  // What the game wrote is already on its way to disk; waiting for it here loses nothing.
  store_.flush();
  closeRequested_ = true;
}

void SdlDevice::openLink(std::string_view url) {
  // The game's buttons check their links too; this check holds for any other caller.
  const engine::LinkVerdict verdict = engine::checkLink(url);
  if (verdict != engine::LinkVerdict::Openable) {
    engine::debugLog("device: a link was not opened, " + std::string(engine::describe(verdict)));
    return;
  }
  openedLinks_.emplace_back(url);
  if (mode_ != Mode::Window) return;
  startOpener(openedLinks_.back());
}

SdlDevice::~SdlDevice() { reapOpeners(); }

// The system's opener gets the link as its one argument, straight from exec: no shell ever reads
// it, so none of the characters an address may carry can start a command.
void SdlDevice::startOpener(const std::string& url) {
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

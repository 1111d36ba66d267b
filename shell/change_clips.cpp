/*
 * Creation, changeAgain and playTheClip all go through pickNextClip, which advances the shared
 * counter, remembers the clip and puts it on the object's audio source.
 */
#include "shell/change_clips.hpp"

#include <fmt/format.h>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "shell/shell_names.hpp"

namespace shell {

void ChangeClips::onCreate() {
  engine::AudioSource* source = pickNextClip();
  // The quit confirmation speaks as soon as it appears; every other player waits to be asked.
  if (source && gameObject().name() == names::ConfirmScreenCopy) source->play();
}

void ChangeClips::changeAgain() { pickNextClip(); }

void ChangeClips::playTheClip() {
  if (engine::AudioSource* source = pickNextClip()) source->play();
}

engine::AudioSource* ChangeClips::pickNextClip() {
  if (clips.empty()) {
    engine::debugLog(fmt::format("voice clips on {}: the list is empty; nothing to pick", gameObject().name()));
    return nullptr;
  }
  ++clipNumber;
  // The counter may come from a player with a longer list: after 4, a list of three sees 5 and
  // starts again at 0. Being raised before use, a counter at 0 picks index 1 first.
  if (clipNumber < 0 || clipNumber >= static_cast<int>(clips.size())) clipNumber = 0;
  selectedClip = clips[static_cast<std::size_t>(clipNumber)];

  auto* source = gameObject().getBehaviour<engine::AudioSource>();
  if (!source) {
    engine::debugLog(fmt::format("voice clips on {}: no audio source to give the clip to", gameObject().name()));
    return nullptr;
  }
  source->setClip(selectedClip);
  return source;
}

}  // namespace shell

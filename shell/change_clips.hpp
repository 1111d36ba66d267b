#pragma once

#include <vector>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"

namespace shell {

// The rotating voice-clip player, on an object with its own audio source. Every pick of every
// player in the game moves one shared counter on, so the child hears a different line each time;
// players with lists of different lengths therefore influence each other's next pick.
class ChangeClips final : public engine::Behaviour {
public:
  std::vector<engine::AudioClipRef> clips;  // at least one
  engine::AudioClipRef selectedClip;        // the clip picked last
  // Shared by every player, 0 when the program starts, kept across scenes for the whole run.
  static inline int clipNumber = 0;

  // One pick of the next clip, without playing it.
  void changeAgain();
  // One pick, then the audio source plays it.
  void playTheClip();

protected:
  void onCreate() override;

private:
  // The object's audio source holding the new pick; nullptr when nothing could be picked or there
  // is no source.
  engine::AudioSource* pickNextClip();
};

}  // namespace shell

#pragma once

#include "engine/behaviour.hpp"

namespace shell {

// The idle prompt: the object's own audio source plays its voice clip once the child has done
// nothing in the scene for `waitingTime` seconds, and again after each further `waitingTime` (or as
// soon as the clip has finished, when it is longer), until something happens.
class WaitAndPlay final : public engine::Behaviour {
public:
  float waitingTime = 0.0f;  // seconds of inactivity before the prompt
  float elapsedTime = 0.0f;  // counted since the scene started or the prompt last started

protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace shell

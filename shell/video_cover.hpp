#pragma once

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/video.hpp"

namespace shell {

// A stopped video is a still, dimmed picture with a big play symbol over it, never an empty
// screen: shows `cover` while `video` stands stopped at its beginning (stopping rewinds it) and
// the opening's `curtain` is gone, and hides it while the video plays or has played to its end.
class VideoCover final : public engine::Behaviour {
public:
  engine::Handle<engine::VideoPlayer> video;
  engine::Handle<engine::GameObject> cover;
  engine::Handle<engine::GameObject> curtain;

protected:
  void onUpdate() override;
};

}  // namespace shell

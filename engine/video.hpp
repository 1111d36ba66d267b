#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/event.hpp"

namespace engine {

// A video asset: its name (which the frontend loads it by) and its length in seconds.
struct VideoClip {
  std::string name;
  float length = 0.0f;
};
using VideoClipRef = std::shared_ptr<const VideoClip>;

// A clip of `seconds` (less than 0 counts as 0).
[[nodiscard]] VideoClipRef makeVideoClip(std::string name, float seconds);

// Plays a video clip. The player keeps the clock; a frontend reads `playbackTime` each frame to
// show the matching picture. It runs on real time, like the sound that goes with a video; the
// quit confirmation stops the video itself rather than relying on frozen game time.
//
// - `play` continues a playing video, and starts a stopped or finished one from its beginning.
//   Without a clip, or on an inactive object or a switched-off player, it only writes a debug line.
// - `stop` rewinds to the beginning.
// - A player that the world has not taken in yet (made this frame) reads as playing at once and
//   starts its clock when it joins the scene at the end of the frame; switched off, or its object
//   deactivated, before then, it never starts.
// - `loopPointReached` is raised when the video reaches its end: once for a video that does not
//   loop (which then stops, holding its last picture), and at every loop point for one that does,
//   once per pass also when one long frame runs over several (up to 16 in one frame; the whole
//   passes past those are skipped without their events). A listener that stops, restarts or
//   switches off the player ends the frame's remaining loop points.
// - Giving the player another clip, switching it off, deactivating its object or destroying it
//   stops it.
class VideoPlayer final : public Behaviour {
public:
  VideoPlayer() : Behaviour(TickPass::Media) {}

  [[nodiscard]] const VideoClipRef& clip() const { return clip_; }
  void setClip(VideoClipRef clip);

  void play();
  void stop();
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the clip.
  [[nodiscard]] float playbackTime() const { return time_; }

  [[nodiscard]] bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  Event<VideoPlayer&> loopPointReached;

protected:
  void onCreate() override;
  void onUpdate() override;
  void onDisable() override;

private:
  void startPlaying();
  // Moves a looping video on by `deltaTime`; the number of loop points passed.
  int advanceLoop(float deltaTime);
  void raiseLoopPoints(int count);

  VideoClipRef clip_;
  bool loop_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  std::uint64_t run_ = 0;  // counts starts and stops, so a listener's restart is seen
  bool joined_ = false;    // the world has taken the player in (its created hook ran)
  JoinRequest playOnJoin_;
};

}  // namespace engine

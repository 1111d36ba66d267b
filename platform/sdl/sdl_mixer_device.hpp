#pragma once

namespace platform {

// Opens SDL_mixer. Every clip is decoded to the one format the device is opened with, so a clip's
// length is the same with speakers or without.
//
// With speakers it opens the system's sound device at once; silent (headless, muted) or when no
// sound device can be opened, SDL's dummy device, which plays nothing but lets clips be decoded,
// and only when the first clip is decoded: a headless run of the game decodes none, and opening
// and closing the device costs it milliseconds at both ends.
class MixerDevice {
public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerSample = 2;

  enum class Output { Speakers, Silent };

  explicit MixerDevice(Output output);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  // Clips can be decoded; opens the silent device the first time it is asked.
  [[nodiscard]] bool ready();
  // Sound reaches the speakers.
  [[nodiscard]] bool audible() const { return audible_; }

  // Seconds of sound in `bytes` of decoded samples.
  [[nodiscard]] static double secondsOf(unsigned bytes) {
    return static_cast<double>(bytes) / (kRate * kChannels * kBytesPerSample);
  }

private:
  bool openWith(const char* driver);

  bool open_ = false;
  bool audible_ = false;
  bool triedSilent_ = false;
};

}  // namespace platform

#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/device.hpp"

namespace engine {
class ProgressStore;
}

namespace platform {

// The device as SDL offers it. Every request is remembered (the automation checks them); with a
// window, links open in the system's browser through its opener ("xdg-open", started with the link
// as its one argument, never through a shell), and the screen saver follows the game's wish.
// Whoever asks, a link opens only if it passes the game's link check (`engine::checkLink` against
// `engine::linkHosts`). Closing the game makes the store durable and asks the frame loop to end.
class SdlDevice final : public engine::DeviceServices {
public:
  enum class Mode { Window, Headless };

  SdlDevice(Mode mode, engine::ProgressStore& store) : mode_(mode), store_(store) {}
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void keepScreenAwake(bool awake) override;
  void closeGame() override;
  void openLink(std::string_view url) override;

  [[nodiscard]] bool closeRequested() const { return closeRequested_; }
  // The links that passed the check, in the order they were opened.
  [[nodiscard]] const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  [[nodiscard]] bool screenKeptAwake() const { return screenKeptAwake_; }

private:
  static constexpr const char* kOpener = "xdg-open";

  // What a frontend does with a request in its window (the desktop's and the page's device define them).
  void holdScreenAwake(bool awake);
  void showLink(const std::string& url);
  void reapOpeners();

  Mode mode_;
  engine::ProgressStore& store_;
  bool closeRequested_ = false;
  bool screenKeptAwake_ = true;
  std::vector<std::string> openedLinks_;
  std::vector<pid_t> openers_;  // started and not yet collected
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device beyond drawing and sound.
class DeviceServices {
public:
  virtual ~DeviceServices() = default;
  virtual void keepScreenAwake(bool awake) = 0;
  virtual void closeGame() = 0;
  virtual void openLink(std::string_view url) = 0;
};

// Records every request; used by tests and the headless runner.
class RecordingDevice final : public DeviceServices {
public:
  void keepScreenAwake(bool awake) override { screenKeptAwake = awake; }
  void closeGame() override { ++closeRequests; }
  void openLink(std::string_view url) override { openedLinks.emplace_back(url); }

  bool screenKeptAwake = false;
  int closeRequests = 0;
  std::vector<std::string> openedLinks;
};

}  // namespace engine

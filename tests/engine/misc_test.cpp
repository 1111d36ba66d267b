#include <array>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/event.hpp"
#include "engine/random.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

TEST(Random, SameSeedGivesSameSequenceWithinTheHalfOpenRange) {
  engine::Random a(42);
  engine::Random b(42);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = a.range(11, 50);
    EXPECT_EQ(value, b.range(11, 50));
    ++seen[value];
  }
  EXPECT_EQ(seen.begin()->first, 11);
  EXPECT_EQ(seen.rbegin()->first, 49);
  EXPECT_EQ(seen.size(), 39u);
  EXPECT_EQ(a.range(5, 5), 5) << "an empty range yields its start";
}

TEST(Event, ListenersRunInTheOrderAttached) {
  engine::Event<int> event;
  std::vector<int> order;
  event.addListener([&](int v) { order.push_back(v * 10 + 1); });
  event.addListener([&](int v) {
    order.push_back(v * 10 + 2);
    event.addListener([&](int w) { order.push_back(w * 10 + 3); });
  });
  event.raise(1);
  EXPECT_EQ(order, (std::vector<int>{11, 12})) << "a listener added while raising waits for the next raise";
  order.clear();
  event.raise(2);
  EXPECT_EQ(order, (std::vector<int>{21, 22, 23}));
}

TEST(Event, ListenersMayAttachOrClearWhileTheyRun) {
  engine::Event<> event;
  int runs = 0;
  int afterAttach = 0;
  event.addListener([&] {
    for (int i = 0; i < 64; ++i) event.addListener([&] { ++runs; });  // grows the list under this listener
    ++afterAttach;  // this listener's own captures are still there
  });
  event.raise();
  EXPECT_EQ(afterAttach, 1);
  EXPECT_EQ(runs, 0);
  engine::Event<> clearing;
  int second = 0;
  clearing.addListener([&] { clearing.clear(); });
  clearing.addListener([&] { ++second; });
  clearing.raise();
  EXPECT_EQ(second, 0) << "a clear stops the raise after the listener that asked for it";
  EXPECT_EQ(clearing.listenerCount(), 0u);
}

TEST(Event, AThrowingListenerLeavesTheEventUsable) {
  engine::Event<> event;
  int runs = 0;
  event.addListener([] { throw std::runtime_error("lost sticker"); });
  EXPECT_THROW(event.raise(), std::runtime_error);
  event.clear();
  EXPECT_EQ(event.listenerCount(), 0u) << "the clear after a failed raise takes effect at once";
  event.addListener([&] { ++runs; });
  event.raise();
  EXPECT_EQ(runs, 1);
}

TEST(RecordingDevice, RecordsWhatTheGameAsked) {
  engine::RecordingDevice device;
  engine::DeviceServices& services = device;
  services.keepScreenAwake(true);
  services.openLink("https://example.org/privacy");
  services.closeGame();
  EXPECT_TRUE(device.screenKeptAwake);
  EXPECT_EQ(device.openedLinks, (std::vector<std::string>{"https://example.org/privacy"}));
  EXPECT_EQ(device.closeRequests, 1);
}

}  // namespace

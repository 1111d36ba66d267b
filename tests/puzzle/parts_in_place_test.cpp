/*
 * Checks that a chart of three parts raises AllInPlace in the step after the last one locks, and
 * not again while all stay locked.
 */
#include "puzzle/parts_in_place.hpp"

#include <gtest/gtest.h>

#include <array>

#include "puzzle/drag_part1.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class PartsInPlaceTest : public support::SceneFixture {
protected:
  PartsInPlaceTest() {
    for (puzzle::DragPart1*& part : parts) {
      part = &make("Star").addBehaviour<puzzle::DragPart1>();
      chart.parts.push_back(engine::Handle<puzzle::DragPart>(part->handle().id()));
    }
    chart.AllInPlace.addListener([this] { ++celebrations; });
    settle();
  }

  std::array<puzzle::DragPart1*, 3> parts{};
  puzzle::PartsInPlace& chart = make("StarChart").addBehaviour<puzzle::PartsInPlace>();
  int celebrations = 0;
};

TEST_F(PartsInPlaceTest, TheLastPartInPlaceIsCelebratedOnce) {
  // The middle part is left for last, so a chart that looked only at its final entry would
  // celebrate too early.
  parts[0]->locked = true;
  parts[2]->locked = true;
  step(3);
  EXPECT_EQ(celebrations, 0);
  parts[1]->locked = true;
  step();
  EXPECT_EQ(celebrations, 1);
  step(60);
  EXPECT_EQ(celebrations, 1);
}

}  // namespace

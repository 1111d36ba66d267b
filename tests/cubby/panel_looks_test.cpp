#include "cubby/panel_looks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cubby/cubby_vocabulary.hpp"
#include "engine/ui.hpp"
#include "model/store_keys.hpp"
#include "tests/cubby/cubby_test_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using cubby::PanelLooks;
using cubby_test::handleOf;
using engine::GameObject;
using engine::Image;

// Two vehicle panels and a prop panel of items, each with its badge, and the two tabs.
class PanelLooksTest : public support::SceneFixture {
protected:
  PanelLooksTest() {
    for (std::size_t i = 0; i < looks.vehicles.size(); ++i) looks.vehicles[i] = item("Vehicle" + std::to_string(i));
    for (std::size_t i = 0; i < looks.props.size(); ++i) looks.props[i] = item("Prop" + std::to_string(i));
    for (std::size_t tab = 0; tab < 2; ++tab) {
      looks.tabs[tab] = handleOf(make("Tab").addBehaviour<Image>());
      GameObject& glow = make("Glow");
      glow.setActive(false);
      looks.tabGlows[tab] = glow.handle();
    }
    settle();
  }

  PanelLooks::Item item(const std::string& name) {
    GameObject& object = make(name);
    GameObject& badge = make(name + "Worn", &object);
    badge.setActive(false);
    return {handleOf(object.addBehaviour<Image>()), badge.handle()};
  }

  void wear(const char* kind, int number) {
    store.setString(model::keys::VORPNAME, kind);
    store.setInt(model::keys::VechicleOrPropNumber, number);
    step();
  }

  // "w" for an item with the worn mark and its badge, "." for one with the normal look.
  [[nodiscard]] static std::string marks(const auto& items) {
    std::string out;
    for (const PanelLooks::Item& item : items) {
      const bool worn = item.image.get()->color == cubby::kWornMark && item.badge.get()->activeSelf();
      const bool normal = item.image.get()->color == cubby::kPanelItemNormal && !item.badge.get()->activeSelf();
      out += worn ? 'w' : (normal ? '.' : '?');
    }
    return out;
  }

  PanelLooks& looks = make("Cubby").addBehaviour<PanelLooks>();
};

TEST_F(PanelLooksTest, OnlyTheItemWornIsMarkedInEveryPanelThatShowsIt) {
  wear("VECHICLE", 3);
  EXPECT_EQ(marks(looks.vehicles), "..w.....w...");
  EXPECT_EQ(marks(looks.props), "......");

  // A mark left on DL's panel by an earlier tap goes once the outfit changes.
  looks.vehicles[8].image.get()->color = cubby::kWornMark;
  wear("PROP", 6);
  EXPECT_EQ(marks(looks.vehicles), "............");
  EXPECT_EQ(marks(looks.props), ".....w");

  wear("NONE", 6);  // a friend just chosen: the outfit number is an earlier one's
  EXPECT_EQ(marks(looks.props), "......");
  wear("VECHICLE", 9);
  EXPECT_EQ(marks(looks.vehicles), "............");
}

TEST_F(PanelLooksTest, TheSelectedTabStandsOnAGlow) {
  looks.tabs[0].get()->color = cubby::kSelectedTab;
  step();
  EXPECT_TRUE(looks.tabGlows[0].get()->activeSelf());
  EXPECT_FALSE(looks.tabGlows[1].get()->activeSelf());
  looks.tabs[0].get()->color = cubby::kUnselectedTab;
  looks.tabs[1].get()->color = cubby::kSelectedTab;
  step();
  EXPECT_FALSE(looks.tabGlows[0].get()->activeSelf());
  EXPECT_TRUE(looks.tabGlows[1].get()->activeSelf());
}

}  // namespace

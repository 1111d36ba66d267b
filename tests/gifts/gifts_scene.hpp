/*
 * Builds the scene shared by the gift tests: a receiver with its overlay of two boxes and its
 * cubby canvas, connected through handles. Member initialisers create the objects, parents first;
 * the constructor then fills the handles, adds tabs and panels, hides the overlay and the canvas,
 * and settles. Tests start from that closed state, write to the progress store, call behaviours or
 * tap boxes, and read the outcome through the small helpers.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cubby/button_color.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/progress_store.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "gifts/gift_picking.hpp"
#include "gifts/gifts_on_click_animation.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/vehicles_received_or_not.hpp"
#include "shell/change_clips.hpp"
#include "tests/support/scene_fixture.hpp"

namespace gifts::testing {

// Makes a handle of the concrete type T from the id of the behaviour's own handle, for fields such
// as the tab bar's vehicle and prop buttons.
template <class T>
engine::Handle<T> handleTo(T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

// Six pictures named prefix + gift number, as the scenes name them.
inline PictureSet pictureSet(std::string_view prefix) {
  PictureSet set;
  for (std::size_t k = 0; k < set.size(); ++k) {
    // Pictures count from 1 and slots from 0, so the prefix Prop puts Prop1 in slot 0. The name is
    // passed for both sprite arguments, which lets tests tell pictures apart by name alone.
    const std::string name = std::string(prefix) + std::to_string(k + 1);
    set[k] = engine::makeSprite(name, name);
  }
  return set;
}

// The display compares the vehicle tab with this grey exactly, alpha included, so changing a
// component here changes which panel opens.
inline constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr engine::Color kWhite = engine::Color::white();

// The gift receiver as the entry scene builds it: the overlay with its two boxes, and the cubby
// canvas with its tab bar, its three panels of items and the owned-gifts display. Overlay, canvas,
// panels and items start hidden.
class GiftsScene : public support::SceneFixture {
protected:
  static constexpr engine::Vec3 kFirstBoxPlace{-300.0f, 0.0f, 0.0f};
  static constexpr engine::Vec3 kSecondBoxPlace{300.0f, 0.0f, 0.0f};

  // Declaration order matters from here on: members are initialised from top to bottom, and a
  // child's make call takes the address of a parent that must already be declared above it.
  engine::GameObject& receiverObject = make("GiftsReceiver");
  GiftsReceiverBox& receiver = receiverObject.addBehaviour<GiftsReceiverBox>();

  engine::GameObject& overlay = make("GiftBoxes", &receiverObject);
  GiftPicking& picking = overlay.addBehaviour<GiftPicking>();
  std::array<engine::GameObject*, 2> boxes{&make("GiftBox1", &overlay), &make("GiftBox2", &overlay)};

  engine::GameObject& canvas = make("MainCanvas", &receiverObject);
  engine::AudioSource& voice = canvas.addBehaviour<engine::AudioSource>();
  shell::ChangeClips& clips = canvas.addBehaviour<shell::ChangeClips>();
  VehiclesReceivedOrNot& display = canvas.addBehaviour<VehiclesReceivedOrNot>();

  engine::GameObject& tabBar = make("TabBar", &canvas);
  cubby::ButtonColor& tabs = tabBar.addBehaviour<cubby::ButtonColor>();
  engine::GameObject& vehicleTab = make("VehicleTab", &tabBar);
  engine::GameObject& propTab = make("PropTab", &tabBar);

  // [0] for Tobu, Mipa and Kiv, [1] for DL.
  std::array<engine::GameObject*, 2> vehiclePanels{&make("VehiclesPanel", &canvas), &make("DLVehiclesPanel", &canvas)};
  engine::GameObject& propPanel = make("PropsPanel", &canvas);
  // Both vehicle panels share one array: item k of panel p sits at p * 6 + k. Vehicle 2 is
  // therefore at index 1, and its twin in the DL panel at 7. The slots are null until buildPanels
  // fills them.
  std::array<engine::GameObject*, 12> vehicleItems{};
  std::array<engine::GameObject*, 6> propItems{};

  GiftsScene() {
    receiverObject.setTag("Gifts");
    receiver.mainCanvas = canvas.handle();
    receiver.gifts = overlay.handle();
    clips.clips = {engine::makeAudioClip("WhatDoYouWear", 2.0f), engine::makeAudioClip("LetsDressUp", 2.0f)};

    picking.vechicles = pictureSet("DLVehic");
    picking.NotDLvechicles = pictureSet("TKVehic");
    picking.Props = pictureSet("Prop");
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      engine::GameObject& box = *boxes[i];
      picking.gifts[i] = box.handle();
      box.transform().setLocalPosition(i == 0 ? kFirstBoxPlace : kSecondBoxPlace);
      box.addBehaviour<engine::Image>();
      box.addBehaviour<engine::AudioSource>().setClip(engine::makeAudioClip("BoxOpens", 1.0f));
      auto& opening = box.addBehaviour<GiftsOnClickAnimation>();
      opening.Panel = tabBar.handle();
      // Capturing the local reference binds to the behaviour itself, so the listener stays valid
      // after this iteration ends, for as long as the box keeps that behaviour.
      box.addBehaviour<engine::Button>().onClick.addListener([&opening] { opening.OnTap(); });
    }

    buildTabs();
    buildPanels();
    // Both are switched off before settling, so the scene settles with the overlay and the cubby
    // already closed.
    overlay.setActive(false);
    canvas.setActive(false);
    settle();
  }

  // ---- The overlay ----
  [[nodiscard]] engine::Image& boxImage(std::size_t box) const { return *boxes[box]->getBehaviour<engine::Image>(); }
  // A box without a sprite reads as an empty name instead of dereferencing null.
  [[nodiscard]] std::string boxPicture(std::size_t box) const {
    const auto& sprite = boxImage(box).sprite;
    return sprite ? sprite->name : std::string();
  }
  // Only the image changes; nothing is written to the store, so a test that also needs the stored
  // record has to set it itself.
  void showOnBox(std::size_t box, std::string_view pictureName) {
    boxImage(box).sprite = engine::makeSprite(std::string(pictureName), std::string(pictureName));
  }
  // The child's tap on a box; its gift is recorded two seconds later.
  void tapBox(std::size_t box) { boxes[box]->getBehaviour<engine::Button>()->click(); }
  // Waits 2.1 s, just past the two seconds, so that the gift is recorded by the time this returns.
  void takeBox(std::size_t box) {
    tapBox(box);
    advance(2.1f);
  }

  // ---- The store ----
  void own(std::string_view kind, int number) {
    // For example, PROP and 5 store YES_5 under EXISTED_PROP_5. The display goes by the key's
    // presence and not by this value.
    store.setString("EXISTED_" + std::string(kind) + "_" + std::to_string(number), "YES_" + std::to_string(number));
  }
  [[nodiscard]] bool owns(std::string_view kind, int number) const {
    return store.hasKey("EXISTED_" + std::string(kind) + "_" + std::to_string(number));
  }
  // Boxes count from 1 here, unlike in boxPicture: PROP and 1 read PROP_GIFTS_1_APPEARED.
  [[nodiscard]] std::string appeared(std::string_view kind, int box) const {
    return store.getString(std::string(kind) + "_GIFTS_" + std::to_string(box) + "_APPEARED");
  }
  [[nodiscard]] std::string leftBehind(std::string_view kind) const {
    return store.getString("PREVIOUS_" + std::string(kind));
  }

  // ---- The cubby ----
  [[nodiscard]] engine::Image& tabImage(engine::GameObject& tab) const { return *tab.getBehaviour<engine::Image>(); }
  [[nodiscard]] engine::Image& itemImage(engine::GameObject* item) const {
    return *item->getBehaviour<engine::Image>();
  }

private:
  void buildTabs() {
    for (engine::GameObject* tab : {&vehicleTab, &propTab}) {
      tab->addBehaviour<engine::Image>();
      tab->addBehaviour<engine::Button>();
    }
    // The buttons must exist by now, because the looked-up behaviours are dereferenced unchecked.
    // The tab bar refers to the tabs by button and the display by object, but both mean the same
    // two tabs.
    tabs.vehicle = handleTo(*vehicleTab.getBehaviour<engine::Button>());
    tabs.prop = handleTo(*propTab.getBehaviour<engine::Button>());
    display.VehiclesObj = vehicleTab.handle();
    display.PropsObj = propTab.handle();
  }

  // The twin items in the two vehicle panels carry the same names, Vehicle1 to Vehicle6, so tests
  // address them by index and not by name. The tab bar and the display must receive the panels in
  // the same order.
  void buildPanels() {
    for (std::size_t panel = 0; panel < vehiclePanels.size(); ++panel) {
      tabs.vehiclePanel[panel] = vehiclePanels[panel]->handle();
      display.VehiclesPanel[panel] = vehiclePanels[panel]->handle();
      for (std::size_t k = 0; k < 6; ++k) {
        vehicleItems[panel * 6 + k] = &makeItem("Vehicle" + std::to_string(k + 1), *vehiclePanels[panel]);
        display.vehicles[panel * 6 + k] = vehicleItems[panel * 6 + k]->handle();
      }
      vehiclePanels[panel]->setActive(false);
    }
    tabs.propPanel = propPanel.handle();
    display.PropsPanel = propPanel.handle();
    for (std::size_t k = 0; k < 6; ++k) {
      propItems[k] = &makeItem("Prop" + std::to_string(k + 1), propPanel);
      display.props[k] = propItems[k]->handle();
    }
    propPanel.setActive(false);
  }

  // Each item is hidden through its own flag, apart from its panel's. Tests read activeSelf, so an
  // item can count as shown while the panel around it is still hidden.
  engine::GameObject& makeItem(std::string name, engine::GameObject& panel) {
    engine::GameObject& item = make(std::move(name), &panel);
    item.addBehaviour<engine::Image>();
    item.addBehaviour<engine::Button>();
    item.setActive(false);
    return item;
  }
};

}  // namespace gifts::testing

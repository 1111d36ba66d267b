/*
 * Builds two hidden interfaces under a receiver object: the cubby canvas, with its dress-up
 * figure, tabs, gift panels, picker and walk-out, and the overlay with two gift boxes. The
 * builders only create objects, store handles in behaviours and register tap listeners; the
 * behaviours do the work later. CubbyParts passes pieces from one cubby builder to the next, so
 * the order of calls matters: the dress-up comes before the panels that feed it, and the walk-out
 * comes last because it copies the dress-up's handles and hooks onto the leave button. Where
 * images overlap, the one created first lies underneath.
 */
#include <fmt/format.h>

#include <array>
#include <string>

#include "cubby/button_color.hpp"
#include "cubby/cubby_vocabulary.hpp"
#include "cubby/go_back.hpp"
#include "cubby/on_click_gift.hpp"
#include "cubby/owned_slots.hpp"
#include "cubby/panel_looks.hpp"
#include "cubby/panel_opener.hpp"
#include "gifts/gift_box_choice.hpp"
#include "gifts/gift_picking.hpp"
#include "gifts/gifts_on_click_animation.hpp"
#include "gifts/gifts_receiver_box.hpp"
#include "gifts/vehicles_received_or_not.hpp"
#include "home/scene_names.hpp"
#include "model/character_states.hpp"
#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/change_clips.hpp"

namespace scenes {
namespace {

using engine::Vec2;
using engine::Vec3;

// The gift-box overlay lies over every scene's interface; the cubby over the overlay, which stays
// up while the cubby is open.
constexpr int kOverlaySortingOrder = 20;

// The gift-box overlay, in canvas pixels: each box is the offered gift's picture with the box's
// front below it; the front, the gift and the sparkle all take the tap.
struct OverlayLayout {
  float boxSpacing;  // each box's centre this far left and right of the middle
  Vec2 giftSize;
  Vec3 frontOffset;
  Vec2 frontSize;
  // Measured from the box's centre, like the front's offset, because both pictures are children of
  // the box.
  Vec3 sparkleOffset;
  Vec2 sparkleSize;
  // Added to the box's own position instead, because the glow is a sibling of the box and not its
  // child.
  Vec3 glowOffset;
  Vec2 glowSize;
};
// The boxes stand at x -340 and 340 and are 400 wide, which leaves 280 pixels between them. The
// front spans y -260 to -110 while the gift's picture ends at -150, so the front covers the lowest
// 40 pixels of the gift.
constexpr OverlayLayout kOverlay{
    340.0f, {400.0f, 300.0f}, {0.0f, -185.0f, 0.0f}, {340.0f, 150.0f}, {170.0f, 130.0f, 0.0f}, {140.0f, 140.0f},
    {0.0f, -40.0f, 0.0f}, {640.0f, 640.0f},
};
// Has to stay above the overlay's 20 and below the confirm screen's 100.
constexpr int kCubbySortingOrder = 30;

// Shared by the dress-up figures, their clips and the walk-out's figure, so the walk starts
// exactly where the dressed character stood. The clips write it as the figure's position, so the
// figure can't be moved by changing its object alone.
constexpr Vec3 kFigureAt{-330.0f, -20.0f, 0.0f};
constexpr Vec2 kFigureSize{480.0f, 480.0f};
constexpr Vec2 kItemSize{220.0f, 170.0f};
constexpr Vec2 kTabSize{180.0f, 180.0f};
constexpr Vec3 kPanelAt{470.0f, -90.0f, 0.0f};
// The outfit effects are placed in half-size units around the figure, which keeps the offsets
// the dress-up gives them on the picture.
constexpr float kEffectsScale = 0.5f;
// Serves as both the clip's length and the time of its last key, so the walk ends just as the clip
// does. At 1500 pixels across, the walker covers about 577 pixels a second.
constexpr float kWalkOutSeconds = 2.6f;

// Lays slots out from the left in two rows of three: slot 0 goes to (-240, 110) and slot 4 to
// column 0 of the lower row, (0, -110). It holds six slots; slot 6 would land on slot 3, because
// everything from 3 up shares the lower row. With 220 by 170 items the grid measures 700 by 390,
// inside the 780 by 520 panel.
Vec3 itemPlace(std::size_t slot) {
  const float column = static_cast<float>(slot % 3) - 1.0f;
  const float row = slot < 3 ? 110.0f : -110.0f;
  return {column * 240.0f, row, 0.0f};
}

// Returns the effect switched off, so nothing shows until a behaviour or a clip turns it on. That
// is why the callers hand the result on as a handle.
engine::Image& effectImage(engine::GameObject& parent, std::string name, Effect effect, Vec3 at, Vec2 size) {
  engine::Image& image = makeImage(parent, std::move(name), effectSprite(effect), at, size, false);
  image.gameObject().setActive(false);
  return image;
}

// The panels' looks: an empty slot where a gift not yet owned will stand, the badge on the item
// worn, the glow under the selected tab.
struct PanelLayout {
  Vec3 badgeOffset;  // from the item's centre
  Vec2 badgeSize;
  Vec2 tabGlowSize;
};
// The badge reaches x 120 and y 94 from the item's centre, so it hangs over the 220 by 170 item's
// corner by 10 and 9 pixels. The glow is 80 pixels wider than a tab and shows as a 40-pixel rim.
constexpr PanelLayout kPanels{{78.0f, 52.0f, 0.0f}, {84.0f, 84.0f}, {260.0f, 260.0f}};

// Working notes for one run of buildCubbyCanvas. The pointers own nothing and stay null until the
// builder that makes the piece has run. The struct is gone when the build returns, so a listener
// must capture the behaviour or object it needs and not this struct.
struct CubbyParts {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* leaveButton = nullptr;
  engine::GameObject* shadows = nullptr;
  // The index is the key: buildWalkOut pairs each mark with a shadow field and a look by position,
  // so a change of order here has to be made there too.
  std::array<engine::GameObject*, 4> shadowMarks{};  // big, small, Tobu's small, small vehicle
  cubby::OnClickGift* dressUp = nullptr;
  gifts::VehiclesReceivedOrNot* display = nullptr;
  cubby::PanelLooks* looks = nullptr;
};

// ---- Dress-up: the character in its outfit, its shadows, voices and effects ----

// The wings of prop 5 show only while its state plays.
void addOutfitStates(engine::Animator& animator) {
  // Each clip below keys the wings, on or off, so entering a state sets them outright instead of
  // relying on what the previous state left.
  const auto wingsShown = [](bool shown, engine::AnimationClip& clip) {
    clip.active("Effects/FireWings", {{0.0f, shown}});
  };
  auto hover = std::make_shared<engine::AnimationClip>(2.0f, true);
  // The empty path means the animator's own object, here the outfit figure. The last key equals
  // the first, so the movement can repeat without a jump.
  hover->position({}, {{0.0f, kFigureAt}, {1.0f, kFigureAt + Vec3{0.0f, 30.0f, 0.0f}}, {2.0f, kFigureAt}});
  wingsShown(false, *hover);
  auto still = std::make_shared<engine::AnimationClip>(1.0f, false);
  still->position({}, {{0.0f, kFigureAt}});
  wingsShown(false, *still);
  auto flap = std::make_shared<engine::AnimationClip>(0.8f, true);
  // Rises 18 pixels in 0.3 seconds and sinks back over the remaining 0.5, which makes the lift
  // quicker than the fall.
  flap->position({}, {{0.0f, kFigureAt}, {0.3f, kFigureAt + Vec3{0.0f, 18.0f, 0.0f}}, {0.8f, kFigureAt}});
  wingsShown(true, *flap);
  addState(animator, model::states::Character_UpDown, hover);
  addState(animator, model::states::FireFighter_Cubby_Stop, still);
  // The characters have state names of their own but share this one clip, so a change to the flap
  // changes it for all of them.
  for (const model::CharacterInfo& info : model::kCharacters) {
    addState(animator, model::fireFighterCubbyState(info.character), flap);
  }
}

engine::GameObject& buildShadows(engine::World& world, CubbyParts& parts) {
  engine::GameObject& shadows = makeObject(world, "Shadows", parts.canvas);
  // Comes to (-330, -270), 10 pixels below the bottom edge of the 480-pixel figure.
  const Vec3 under = kFigureAt + Vec3{0.0f, -250.0f, 0.0f};
  parts.shadowMarks[0] =
      &makeImage(shadows, "BigShadow", effectSprite(Effect::BigShadow), under, {360.0f, 80.0f}, false).gameObject();
  parts.shadowMarks[1] =
      &makeImage(shadows, "SmallShadow", effectSprite(Effect::SmallShadow), under, {220.0f, 60.0f}, false).gameObject();
  parts.shadowMarks[2] = &makeImage(shadows, "SmallShadowTobu", effectSprite(Effect::SmallShadow),
                                    under + Vec3{-20.0f, 0.0f, 0.0f}, {260.0f, 70.0f}, false)
                              .gameObject();
  parts.shadowMarks[3] =
      &makeImage(shadows, "VehicleShadow", effectSprite(Effect::VehicleShadow), under, {260.0f, 60.0f}, false)
           .gameObject();
  engine::Animator& animator = makeAnimator(shadows);
  addState(animator, model::states::Shadows_UpDown, pulseClip(0.8f, 2.0f));
  auto still = std::make_shared<engine::AnimationClip>(1.0f, false);
  // Keys full size explicitly, so that stopping partway through the pulse brings the shadows back
  // to their normal scale.
  still->scale({}, {{0.0f, {1.0f, 1.0f, 1.0f}}});
  addState(animator, model::states::Shadows_Stop, still);
  parts.shadows = &shadows;
  return shadows;
}

// The shadows are built first for two reasons: they must lie under the figure, and the handles
// stored further down are read from the marks and the animator that buildShadows leaves in parts.
// The panels and the walk-out later work on the behaviour published here.
void buildDressUp(engine::World& world, CubbyParts& parts) {
  buildShadows(world, parts);
  engine::GameObject& dressUpObject = makeObject(world, std::string(names::DressUp), parts.canvas);
  auto& dressUp = dressUpObject.addBehaviour<cubby::OnClickGift>();
  dressUp.tryOnSound = sound("cubby_try_on");
  parts.dressUp = &dressUp;

  // Two figures share one spot: a plain one and one for outfits. Neither has a picture yet; the
  // behaviour receives the picture sets below and handles to both. Only the outfit figure is
  // animated.
  engine::Image& plain = makeImage(dressUpObject, "Character", nullptr, kFigureAt, {360.0f, 480.0f}, false);
  engine::Image& outfit = makeImage(dressUpObject, "OutfitFigure", nullptr, kFigureAt, kFigureSize, false);
  engine::GameObject& figure = outfit.gameObject();
  addOutfitStates(makeAnimator(figure));
  // The name is part of the path Effects/FireWings that the outfit clips use, and so is its place
  // directly under the figure. Renaming or moving it would cut the clips off from the wings.
  engine::GameObject& effects = makeObject(world, "Effects", &figure);
  effects.transform().setLocalScale({kEffectsScale, kEffectsScale, 1.0f});

  dressUp.Character = plain.gameObject().handle();
  dressUp.VehicleOrPropChanger = figure.handle();
  // Counts by the destination, so the source must hold at least that many pictures; extra ones are
  // ignored. The position in the list is the only link between a gift and its picture.
  const auto copySet = [](const std::vector<engine::SpriteRef>& from, cubby::OnClickGift::PictureSet& to) {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = from[i];
  };
  using model::Character;
  using model::GiftKind;
  copySet(outfitSprites(Character::Kiv, GiftKind::Vehicle), dressUp.KivVehicles);
  copySet(outfitSprites(Character::Kiv, GiftKind::Prop), dressUp.KivProps);
  copySet(outfitSprites(Character::Tobu, GiftKind::Vehicle), dressUp.TobuVehicles);
  copySet(outfitSprites(Character::Tobu, GiftKind::Prop), dressUp.TobuProps);
  copySet(outfitSprites(Character::Mipa, GiftKind::Vehicle), dressUp.MipaVehicles);
  copySet(outfitSprites(Character::Mipa, GiftKind::Prop), dressUp.MpiaProps);
  copySet(outfitSprites(Character::DL, GiftKind::Vehicle), dressUp.DrumloVehicles);
  copySet(outfitSprites(Character::DL, GiftKind::Prop), dressUp.DrumloProps);
  const std::vector<engine::SpriteRef> plainSprites = plainCharacterSprites();
  for (std::size_t i = 0; i < dressUp.charSprite.size(); ++i) dressUp.charSprite[i] = plainSprites[i];

  // Both of these hang on the canvas and not on the figure, so they stay put while the figure
  // hovers.
  dressUp.vehicleTweeko =
      effectImage(*parts.canvas, "TweekoRiding", Effect::Tweeko, {-700.0f, 90.0f, 0.0f}, {160.0f, 160.0f})
          .gameObject()
          .handle();
  dressUp.propTweeko =
      effectImage(*parts.canvas, "TweekoWalking", Effect::Tweeko, {-620.0f, -180.0f, 0.0f}, {160.0f, 160.0f})
          .gameObject()
          .handle();
  dressUp.bigShadow = parts.shadowMarks[0]->handle();
  dressUp.smallShadow = parts.shadowMarks[1]->handle();
  dressUp.smallShadow_Tobu = parts.shadowMarks[2]->handle();
  dressUp.smallShadowOfVehicles = parts.shadowMarks[3]->handle();
  dressUp.shadowsAnimation = handleOf(*parts.shadows->getBehaviour<engine::Animator>());
  dressUp.fireWings = effectImage(effects, "FireWings", Effect::Wings, {}, {720.0f, 480.0f}).gameObject().handle();
  dressUp.bubbles = effectImage(figure, "Bubbles", Effect::Bubbles, {}, {560.0f, 560.0f}).gameObject().handle();
  dressUp.rocketFire =
      effectImage(figure, "RocketFire", Effect::Fire, {-250.0f, -60.0f, 0.0f}, {220.0f, 160.0f}).gameObject().handle();
  // Placed under the half-scale Effects object, so (-520, 40) falls 260 pixels left and 20 above
  // the figure's centre, and 300 by 220 shows as 150 by 110. The rocket's fire above hangs on the
  // figure itself and keeps its full numbers.
  dressUp.planeFire =
      effectImage(effects, "PlaneFire", Effect::Fire, {-520.0f, 40.0f, 0.0f}, {300.0f, 220.0f}).gameObject().handle();
  for (std::size_t jet = 0; jet < dressUp.Astro_Thrust.size(); ++jet) {
    // Jet 0 is at x -120 and each next one 120 further right, which the parent's scale halves to
    // -60 and steps of 60. The names count from 1, the array from 0.
    dressUp.Astro_Thrust[jet] =
        effectImage(effects, fmt::format("AstroThrust{}", jet + 1), Effect::JetFire,
                    {-120.0f + 120.0f * static_cast<float>(jet), -400.0f, 0.0f}, {160.0f, 360.0f})
            .gameObject()
            .handle();
  }
  dressUp.WandEffect = effectImage(effects, "WandEffect", Effect::Wand, {}, {240.0f, 400.0f}).gameObject().handle();
  dressUp.shadowsAll = parts.shadows->handle();
}

// ---- Tabs and panels of owned gifts ----

engine::GameObject& buildPanel(engine::GameObject& parent, std::string_view name) {
  // The vehicle and prop panels all stand on the same spot, so they start hidden and leave it to
  // the behaviours that hold their handles to show the right one.
  engine::GameObject& panel =
      makeImage(parent, std::string(name), backdropSprite(Backdrop::Panel), kPanelAt, {780.0f, 520.0f}).gameObject();
  panel.setActive(false);
  return panel;
}

// The source starts without a clip, and the lines go to ChangeClips. That behaviour looks for the
// object's first source, so any further source has to be added after this call.
void addVoice(engine::GameObject& object, std::initializer_list<std::string_view> lines) {
  addAudio(object, nullptr);
  object.addBehaviour<shell::ChangeClips>().clips = sounds(lines);
}

// Fills one panel and enters each item in the shared tables. firstSlot moves only the vehicle
// entries: the DL panel passes the gift count n, so its item k is stored at n + k behind the other
// panel's items, while it still stands at place k on its own panel. For props the argument has no
// effect.
void buildPanelItems(engine::GameObject& panel, const std::vector<engine::SpriteRef>& pictures, bool vehicles,
                     CubbyParts& parts, std::size_t firstSlot) {
  cubby::OnClickGift& dressUp = *parts.dressUp;
  gifts::VehiclesReceivedOrNot& display = *parts.display;
  const engine::SpriteRef emptySlot = art("art/gifts/empty_slot.svg", kItemSize);
  const engine::SpriteRef wornBadge = art("art/gifts/worn_badge.svg", kPanels.badgeSize);
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    const std::string name = fmt::format("{}{}", vehicles ? "Vehicle" : "Prop", k + 1);
    // A separate image behind the button and not a part of it, so the empty place stays in view
    // while the button is hidden.
    makeImage(panel, name + "Slot", emptySlot, itemPlace(k), kItemSize, false);
    engine::Button& button = makeButton(panel, name, pictures[k], itemPlace(k), kItemSize);
    addAudio(button.gameObject(), nullptr);  // the outfit's try-on
    engine::GameObject& badge =
        makeImage(button.gameObject(), name + "Worn", wornBadge, kPanels.badgeOffset, kPanels.badgeSize, false)
            .gameObject();
    badge.setActive(false);
    cubby::PanelLooks::Item& look = vehicles ? parts.looks->vehicles[firstSlot + k] : parts.looks->props[k];
    look = {handleOf(imageOf(button)), badge.handle()};
    // The listener outlives this loop and parts, so it copies this pointer and refers to the
    // behaviours themselves.
    engine::Button* tapped = &button;
    button.onClick.addListener([&dressUp, &display, tapped, vehicles] {
      // Called for props as well as vehicles, despite its name, with only the button to say which
      // gift was tapped. The kind matters just for the display's call that follows.
      dressUp.changeVehicle(*tapped);
      if (vehicles) {
        display.FadeOutColorOfVechicles(*tapped);
      } else {
        display.FadeOutColorOfProps(*tapped);
      }
    });
    // Hidden along with its badge until the gift is to be shown; the display keeps the handle for
    // that.
    button.gameObject().setActive(false);
    if (vehicles) {
      display.vehicles[firstSlot + k] = button.gameObject().handle();
      // Only the first vehicle panel is entered here. The DL panel runs through the same values of
      // k and would overwrite these entries.
      if (firstSlot == 0) dressUp.VehicleObjs[k] = handleOf(imageOf(button));
    } else {
      display.props[k] = button.gameObject().handle();
      dressUp.PropObjs[k] = handleOf(imageOf(button));
    }
  }
}

// Needs the dress-up, the display and the looks already in parts, because the items write straight
// into all three.
void buildTabsAndPanels(engine::World& world, CubbyParts& parts) {
  engine::GameObject& tabBar = makeObject(world, "TabBar", parts.canvas, {470.0f, 330.0f, 0.0f});
  auto& tabs = tabBar.addBehaviour<cubby::ButtonColor>();
  // The glows come first, so that they lie under the tabs.
  const engine::SpriteRef glow = art("art/gifts/glow.svg", kPanels.tabGlowSize);
  std::array<engine::GameObject*, 2> tabGlows{};
  for (std::size_t tab = 0; tab < tabGlows.size(); ++tab) {
    // Centred on the tabs at x -130 and 130. At 260 wide, the two glows span -260 to 0 and 0 to
    // 260, so they meet in the middle without overlapping.
    tabGlows[tab] = &makeImage(tabBar, fmt::format("TabGlow{}", tab + 1), glow,
                               {tab == 0 ? -130.0f : 130.0f, 0.0f, 0.0f}, kPanels.tabGlowSize, false)
                         .gameObject();
    tabGlows[tab]->setActive(false);
    parts.looks->tabGlows[tab] = tabGlows[tab]->handle();
  }
  // The tab's number, 0 for vehicles and 1 for props, follows the same order as the glows and tab
  // images stored in the looks.
  engine::Button& vehicleTab = makeButton(tabBar, std::string(names::VehicleTab), iconSprite(Icon::VehicleTab),
                                          {-130.0f, 0.0f, 0.0f}, kTabSize, [&tabs] { tabs.ColorChange(0); });
  engine::Button& propTab = makeButton(tabBar, std::string(names::PropTab), iconSprite(Icon::PropTab),
                                       {130.0f, 0.0f, 0.0f}, kTabSize, [&tabs] { tabs.ColorChange(1); });
  // Gives the vehicle tab its selected colour from the start, before any tap has called
  // ColorChange.
  imageOf(vehicleTab).color = cubby::kSelectedTab;
  addAudio(vehicleTab.gameObject(), nullptr);
  addAudio(propTab.gameObject(), nullptr);
  tabs.turnSound = sound("cubby_rustle");
  tabs.vehicle = handleOf(vehicleTab);
  tabs.prop = handleOf(propTab);
  parts.looks->tabs = {handleOf(imageOf(vehicleTab)), handleOf(imageOf(propTab))};

  // One shelf holds both vehicle panels and speaks for them, so its voice works whichever panel
  // the character uses.
  engine::GameObject& shelf = makeObject(world, "VehicleShelf", parts.canvas);
  addVoice(shelf, {"vehicle_line_1", "vehicle_line_2", "vehicle_line_3"});
  engine::GameObject& othersPanel = buildPanel(shelf, names::VehiclesPanel);
  engine::GameObject& dlPanel = buildPanel(shelf, names::DLVehiclesPanel);
  engine::GameObject& propPanel = buildPanel(*parts.canvas, names::PropsPanel);
  addVoice(propPanel, {"prop_line_1", "prop_line_2", "prop_line_3"});

  buildPanelItems(othersPanel, vehiclePictureSet(false), true, parts, 0);
  // Starts behind the other panel's run, so display.vehicles and looks->vehicles each need room
  // for twice the gift count.
  buildPanelItems(dlPanel, vehiclePictureSet(true), true, parts, model::GiftNumber::kCount);
  buildPanelItems(propPanel, propPictureSet(), false, parts, 0);

  // The tabs and the display both get the pair in the same order, the DL panel second. Change it
  // in both places or in neither.
  tabs.vehiclePanel = {othersPanel.handle(), dlPanel.handle()};
  tabs.propPanel = propPanel.handle();
  gifts::VehiclesReceivedOrNot& display = *parts.display;
  display.VehiclesPanel = {othersPanel.handle(), dlPanel.handle()};
  display.PropsPanel = propPanel.handle();
  display.VehiclesObj = vehicleTab.gameObject().handle();
  display.PropsObj = propTab.gameObject().handle();
  // The shelf is handed over and not one of its panels, so the dress-up reaches the voice that
  // speaks for both.
  parts.dressUp->vehiclesPanelObject = shelf.handle();
  parts.dressUp->propPanelObject = propPanel.handle();
}

// ---- The headgear and car picker: a little dressing table at the top left ----

// The picker's layout, in canvas pixels from the picker's corner at the top left. A panel holds a
// row of slots; each slot shows an owned gift, with the mark of its changer's empty place on its
// corner, and the changer shows the gift chosen right over its slot.
struct PickerLayout {
  Vec3 corner;          // the picker, on the cubby canvas
  Vec2 openerSize;      // the goggles, helmets and cars buttons
  float openerSpacing;
  Vec3 headgearPanel;   // the goggles and the helmets panels (one shows at a time)
  Vec3 carPanel;
  Vec2 panelSize;
  Vec2 slotSize;
  float slotSpacing;
  Vec3 markOffset;      // an empty place's mark, on its slot's corner
  Vec2 markSize;
  float headgearChangerScale;  // a 200-pixel prop picture, a little over its slot
  float carChangerScale;       // a 240 x 180 vehicle picture
  Vec3 carStand;        // the car's stand (hidden once a car is chosen) and its rider
  Vec2 carStandSize;
  Vec3 carRider;
  Vec2 carRiderSize;
};
// The values are matched to the fields by position, so a new field needs its value at the same
// place. Added to the corner, the headgear panels centre on (-220, 260), 10 pixels below the
// opener buttons, and the car panel on (-220, -440), 10 pixels above the bottom of the 1080-pixel
// room.
constexpr PickerLayout kPicker{
    {-600.0f, 430.0f, 0.0f}, {140.0f, 140.0f}, 160.0f, {380.0f, -170.0f, 0.0f}, {380.0f, -870.0f, 0.0f},
    {900.0f, 180.0f}, {140.0f, 140.0f}, 145.0f, {50.0f, 50.0f, 0.0f}, {50.0f, 50.0f}, 0.8f, 0.65f,
    {0.0f, -70.0f, 0.0f}, {700.0f, 30.0f}, {-410.0f, 0.0f, 0.0f}, {80.0f, 80.0f},
};

// Centres a row on the panel: two slots stand at -72.5 and 72.5, six run from -362.5 to 362.5 and,
// with their 140-pixel width, just fit the 900-pixel panel. The count must be at least 1, because
// it is unsigned and count - 1 would wrap round at 0.
Vec3 slotPlace(std::size_t slot, std::size_t count) {
  const float first = -kPicker.slotSpacing * static_cast<float>(count - 1) * 0.5f;
  return {first + kPicker.slotSpacing * static_cast<float>(slot), 0.0f, 0.0f};
}

using HeadgearField = engine::Handle<engine::GameObject> cubby::PanelOpener::*;
using SlotOperation = void (cubby::PanelOpener::*)(engine::Button&);

// One slot of the picker: the gift it offers, what its tap does, and the changer it shows and
// the placeholder it hides (as the picker's own table pairs them).
struct PickerSlot {
  model::GiftKind kind;
  model::GiftNumber gift;
  SlotOperation operation;
  HeadgearField changer;
  HeadgearField placeholder;
};
using cubby::PanelOpener;
// The numbers in the field names don't follow the gift numbers: gift 2 goes with GoggleChanger2
// and Goggle4, gift 5 with GoggleChanger and Goggle5. Take the pairs from these rows and not from
// the names.
constexpr std::array<PickerSlot, 2> kGoggleSlots{{
    {model::GiftKind::Prop, model::GiftNumber::of(2), &PanelOpener::changeImg5, &PanelOpener::GoggleChanger2,
     &PanelOpener::Goggle4},
    {model::GiftKind::Prop, model::GiftNumber::of(5), &PanelOpener::changeImg6, &PanelOpener::GoggleChanger,
     &PanelOpener::Goggle5},
}};
// Together with the goggles, these rows use each of props 1 to 6 once.
constexpr std::array<PickerSlot, 4> kHelmetSlots{{
    {model::GiftKind::Prop, model::GiftNumber::of(1), &PanelOpener::changeImg1, &PanelOpener::HelmateChanger3,
     &PanelOpener::Goggle6},
    {model::GiftKind::Prop, model::GiftNumber::of(3), &PanelOpener::changeImg2, &PanelOpener::HelmateChanger,
     &PanelOpener::Goggle1},
    {model::GiftKind::Prop, model::GiftNumber::of(4), &PanelOpener::changeImg3, &PanelOpener::HelmateChanger4,
     &PanelOpener::Goggle2},
    {model::GiftKind::Prop, model::GiftNumber::of(6), &PanelOpener::changeImg4, &PanelOpener::HelmateChanger2,
     &PanelOpener::Goggle3},
}};
// Here the numbers do agree: gift n has CarChanger n and the dummy n, and only the first operation
// goes without a number.
constexpr std::array<PickerSlot, 6> kCarSlots{{
    {model::GiftKind::Vehicle, model::GiftNumber::of(1), &PanelOpener::changeVehicle, &PanelOpener::CarChanger1,
     &PanelOpener::Vehicle1Dummy},
    {model::GiftKind::Vehicle, model::GiftNumber::of(2), &PanelOpener::changeVehicle2, &PanelOpener::CarChanger2,
     &PanelOpener::Vehicle2Dummy},
    {model::GiftKind::Vehicle, model::GiftNumber::of(3), &PanelOpener::changeVehicle3, &PanelOpener::CarChanger3,
     &PanelOpener::Vehicle3Dummy},
    {model::GiftKind::Vehicle, model::GiftNumber::of(4), &PanelOpener::changeVehicle4, &PanelOpener::CarChanger4,
     &PanelOpener::Vehicle4Dummy},
    {model::GiftKind::Vehicle, model::GiftNumber::of(5), &PanelOpener::changeVehicle5, &PanelOpener::CarChanger5,
     &PanelOpener::Vehicle5Dummy},
    {model::GiftKind::Vehicle, model::GiftNumber::of(6), &PanelOpener::changeVehicle6, &PanelOpener::CarChanger6,
     &PanelOpener::Vehicle6Dummy},
}};

// Lives for a single statement in buildPicker. What it makes stays behind in the world, so no
// listener may hold on to the builder itself.
class PickerBuilder {
public:
  PickerBuilder(engine::World& world, engine::GameObject& canvas)
      : world_(world),
        picker_(makeObject(world, "Picker", &canvas, kPicker.corner)),
        opener_(picker_.addBehaviour<cubby::PanelOpener>()),
        stock_(picker_.addBehaviour<cubby::OwnedSlots>()) {}

  // The panels come first because the openers need them as targets. The car stand and rider are
  // made before the car slots, so that the slots lie over them.
  void build() {
    engine::GameObject& goggles = panel("GogglesPanel", kPicker.headgearPanel);
    engine::GameObject& helmets = panel("HelmetsPanel", kPicker.headgearPanel);
    engine::GameObject& cars = panel("CarsPanel", kPicker.carPanel);
    opener_.GogglesPanel = goggles.handle();
    opener_.HelmatesPanel = helmets.handle();
    buildOpeners(goggles, helmets, cars);
    buildCarStand(cars);
    fill(goggles, kGoggleSlots);
    fill(helmets, kHelmetSlots);
    fill(cars, kCarSlots);
  }

private:
  engine::GameObject& panel(std::string name, Vec3 at) {
    engine::GameObject& object =
        makeImage(picker_, std::move(name), backdropSprite(Backdrop::Panel), at, kPicker.panelSize).gameObject();
    object.setActive(false);
    return object;
  }

  void buildOpeners(engine::GameObject& goggles, engine::GameObject& helmets, engine::GameObject& cars) {
    // This local name lets the listeners capture the behaviour itself. Writing opener_ in them
    // would capture the builder, which is gone before the first tap.
    PanelOpener& opener = opener_;
    const auto at = [](int column) { return Vec3{kPicker.openerSpacing * static_cast<float>(column), 0.0f, 0.0f}; };
    engine::Button& gogglesButton = makeButton(picker_, "GogglesButton", iconSprite(Icon::Goggles), at(0),
                                               kPicker.openerSize, [&opener] { opener.openGogglesPanel(); });
    engine::Button& helmetsButton = makeButton(picker_, "HelmetsButton", iconSprite(Icon::Helmets), at(1),
                                               kPicker.openerSize, [&opener] { opener.openHelmatesPanel(); });
    engine::GameObject* carsPanel = &cars;
    // The car panel opens and closes on its own button, without going through the PanelOpener as
    // the two headgear panels do.
    engine::Button& carsButton = makeButton(picker_, "CarsButton", iconSprite(Icon::Cars), at(2), kPicker.openerSize,
                                            [carsPanel] { carsPanel->setActive(!carsPanel->activeSelf()); });
    opener_.PGoggle = gogglesButton.gameObject().handle();
    // Holds the helmets button, whatever the field's name suggests; the cars button isn't handed
    // over at all.
    opener_.PVechicle = helmetsButton.gameObject().handle();
    creakOnOpening(gogglesButton, goggles);
    creakOnOpening(helmetsButton, helmets);
    creakOnOpening(carsButton, cars);
  }

  // A drawer of the dressing table creaks as it opens. The drawer carries the sound, since the
  // goggles' and the helmets' openers hide themselves as they open theirs.
  static void creakOnOpening(engine::Button& opener, engine::GameObject& drawer) {
    engine::AudioSource& creak = addAudio(drawer, sound("cubby_box_open"));
    engine::GameObject* opened = &drawer;
    // Added after the listener that opens the drawer, and has to run after it, because it looks at
    // the result. A first tap on the cars button turns the panel on and it creaks; a second turns
    // it off and stays silent.
    opener.onClick.addListener([&creak, opened] {
      if (opened->activeSelf()) creak.play();
    });
  }

  void buildCarStand(engine::GameObject& cars) {
    opener_.PanelImage =
        makeImage(cars, "CarStand", effectSprite(Effect::BigShadow), kPicker.carStand, kPicker.carStandSize, false)
            .gameObject()
            .handle();
    engine::GameObject& rider =
        makeImage(cars, "CarRider", effectSprite(Effect::Tweeko), kPicker.carRider, kPicker.carRiderSize, false)
            .gameObject();
    rider.setActive(false);
    opener_.Drumlo1 = rider.handle();
  }

  // Each slot: an empty place behind it, the gift's button (shown once owned), the mark of its
  // changer's empty place on its corner, and the changer right over it.
  template <std::size_t N>
  void fill(engine::GameObject& panel, const std::array<PickerSlot, N>& slots) {
    const engine::SpriteRef emptySlot = art("art/gifts/empty_slot.svg", kPicker.slotSize);
    for (std::size_t i = 0; i < N; ++i) {
      const PickerSlot& slot = slots[i];
      const Vec3 at = slotPlace(i, N);
      // Builds on the panel's name, so the first goggles slot is GogglesPanelSlot1, and its parts
      // add Place, Mark or Chosen.
      const std::string name = fmt::format("{}Slot{}", panel.name(), i + 1);
      makeImage(panel, name + "Place", emptySlot, at, kPicker.slotSize, false);
      const bool car = slot.kind == model::GiftKind::Vehicle;
      engine::Button& button = makeButton(panel, name, car ? vehiclePicture(false, slot.gift) : propPicture(slot.gift),
                                          at, kPicker.slotSize);
      engine::Button* tapped = &button;
      PanelOpener& opener = opener_;
      engine::AudioSource& sparkle = addAudio(button.gameObject(), sound("cubby_sparkle"));
      button.onClick.addListener([&opener, &sparkle, tapped, operation = slot.operation] {
        (opener.*operation)(*tapped);
        sparkle.play();
      });
      // The button isn't hidden here, unlike the items of the gift panels. OwnedSlots gets it with
      // its kind and number, which is what it needs to match the slot to a gift.
      stock_.slots.push_back({button.gameObject().handle(), slot.kind, slot.gift});

      // The table's member pointer picks which field of the opener to fill. The mark is a child of
      // the button and so appears and disappears with it.
      opener_.*slot.placeholder =
          makeImage(button.gameObject(), name + "Mark", effectSprite(car ? Effect::VehicleShadow : Effect::Sparkle),
                    kPicker.markOffset, kPicker.markSize, false)
              .gameObject()
              .handle();
      // A child of the panel and not of the button, at the slot's own place, so it doesn't depend
      // on the button being active. It takes no size, hence the scale below: a 240 by 180 car at
      // 0.65 comes to 156 by 117.
      engine::GameObject& changer = makeWorldSprite(world_, name + "Chosen", nullptr, at, kChangerOrder, &panel);
      const float scale = car ? kPicker.carChangerScale : kPicker.headgearChangerScale;
      changer.transform().setLocalScale({scale, scale, 1.0f});
      changer.setActive(false);
      opener_.*slot.changer = changer.handle();
    }
  }

  // Between the cubby canvas's 30 and the confirm screen's 100, so that a chosen gift shows over
  // the picker but not over the question.
  static constexpr int kChangerOrder = 40;

  engine::World& world_;
  // Has to stay declared ahead of opener_ and stock_: members are initialised in the order of
  // declaration, and both are added to this object.
  engine::GameObject& picker_;
  PanelOpener& opener_;
  cubby::OwnedSlots& stock_;
};

void buildPicker(engine::World& world, CubbyParts& parts) { PickerBuilder(world, *parts.canvas).build(); }

// ---- Leaving: the walk-out across the room, then the hand-over ----

void addWalkOutStates(engine::Animator& animator, engine::Image& figure) {
  // Floating outfits leave 420 pixels higher than the others. The offset applies to the walker, so
  // a figure starting at x -330 ends with its centre at 1170, beyond the room's right edge at 960.
  const auto exitFor = [](const model::Outfit& outfit) {
    return model::isFloating(outfit) ? Vec3{1500.0f, 420.0f, 0.0f} : Vec3{1500.0f, 0.0f, 0.0f};
  };
  for (const model::CharacterInfo& info : model::kCharacters) {
    std::vector<model::Outfit> outfits{model::Outfit::none()};
    for (const model::GiftNumber number : model::kGiftNumbers) {
      outfits.push_back(model::Outfit::vehicle(number));
      outfits.push_back(model::Outfit::prop(number));
    }
    for (const model::Outfit& outfit : outfits) {
      // Not every outfit has to have a walk-out for a character; a combination without a state
      // gets no clip.
      const auto state = model::cubbyWalkOutState(info.character, outfit);
      if (!state) continue;
      auto clip = std::make_shared<engine::AnimationClip>(kWalkOutSeconds, false);
      clip->position("Walker", {{0.0f, {}}, {kWalkOutSeconds, exitFor(outfit)}});
      // The picture is part of the clip, set at time 0, so playing a state both dresses the figure
      // and moves it. The figure therefore starts without a sprite.
      clip->sprite(showPicture(figure, characterSprite(info.character, outfit)), {{0.0f, 0}});
      addState(animator, *state, clip);
    }
  }
}

// Runs last of the cubby builders, since it reads the shadow marks, the leave button and the
// handles that buildDressUp stored; these are copied here, so later changes to them wouldn't reach
// the walk-out.
void buildWalkOut(engine::World& world, CubbyParts& parts, gifts::GiftsReceiverBox& receiver) {
  engine::GameObject& stage = makeObject(world, std::string(names::WalkOut), parts.canvas);
  auto& walkOut = stage.addBehaviour<cubby::GoBack>();
  engine::Animator& animator = makeAnimator(stage);
  // The walk-out clips find this object by its name under the stage, so the name must match their
  // path.
  engine::GameObject& walker = makeObject(world, "Walker", &stage);

  std::array<cubby::GoBack::Shadow*, 4> shadows{&walkOut.BigShadow, &walkOut.smallShadow, &walkOut.propShadowTobu,
                                                &walkOut.smallShadowForVehicles};
  constexpr std::array<Effect, 4> kShadowLooks{Effect::BigShadow, Effect::SmallShadow, Effect::SmallShadow,
                                               Effect::VehicleShadow};
  for (std::size_t i = 0; i < shadows.size(); ++i) {
    engine::GameObject& mark = *parts.shadowMarks[i];
    (*shadows[i])[0] = mark.handle();
    // The walking copy takes its size from the standing mark, so a change in buildShadows carries
    // over to both. Entry 0 of each pair is the standing mark, entry 1 the walking one.
    const engine::Image& look = *mark.getBehaviour<engine::Image>();
    (*shadows[i])[1] =
        effectImage(walker, mark.name() + "Walking", kShadowLooks[i], {}, look.size).gameObject().handle();
  }
  engine::Image& figure = makeImage(walker, "Figure", nullptr, kFigureAt, kFigureSize, false);
  engine::GameObject& effects = makeObject(world, "Effects", &figure.gameObject());
  effects.transform().setLocalScale({kEffectsScale, kEffectsScale, 1.0f});
  walkOut.wings =
      effectImage(effects, "Wings", Effect::Wings, {-70.0f, 240.0f, 0.0f}, {720.0f, 480.0f}).gameObject().handle();
  walkOut.planeFire =
      effectImage(figure.gameObject(), "PlaneFire", Effect::Fire, {-250.0f, -60.0f, 0.0f}, {220.0f, 160.0f})
          .gameObject()
          .handle();
  for (std::size_t jet = 0; jet < walkOut.Astro_Thrust.size(); ++jet) {
    // The first jet is at x -204 and each next one 160 further right; at half scale that is -102
    // and steps of 80 on the figure.
    walkOut.Astro_Thrust[jet] =
        effectImage(effects, fmt::format("AstroThrust{}", jet + 1), Effect::JetFire,
                    {-204.0f + 160.0f * static_cast<float>(jet), -447.0f, 0.0f}, {160.0f, 360.0f})
            .gameObject()
            .handle();
  }
  walkOut.bubbles =
      effectImage(figure.gameObject(), "Bubbles", Effect::Bubbles, {}, {560.0f, 560.0f}).gameObject().handle();
  walkOut.magicWandEffect =
      effectImage(effects, "WandEffect", Effect::Wand, {260.0f, 50.0f, 0.0f}, {240.0f, 400.0f}).gameObject().handle();
  addWalkOutStates(animator, figure);

  walkOut.gftRecvrBx = handleOf(receiver);
  walkOut.GoOutAnimations = handleOf(animator);
  // The stage hides itself when it hands over, so the next leave starts the walk afresh.
  walkOut.dummyCanvas = stage.handle();
  cubby::OnClickGift& dressUp = *parts.dressUp;
  walkOut.gameObjs = {dressUp.Character,  dressUp.VehicleOrPropChanger, dressUp.vehicleTweeko,
                      dressUp.propTweeko, parts.shadows->handle(),      parts.leaveButton->handle()};
  stage.setActive(false);

  engine::GameObject* stageObject = &stage;
  parts.leaveButton->getBehaviour<engine::Button>()->onClick.addListener([stageObject] {
    // Switching off first makes the switch to on a real change even if the stage is still active,
    // so the walk begins again from its start. Nothing else here starts it: activation is the
    // signal.
    stageObject->setActive(false);
    stageObject->setActive(true);
  });
}

}  // namespace

// Returns the canvas hidden, for the caller to place and open. The receiver must already carry its
// GiftsReceiverBox, which is dereferenced without a check. The room picture is made before the
// other pieces because it covers the whole canvas and has to lie behind them.
engine::GameObject& buildCubbyCanvas(engine::World& world, engine::GameObject& receiver) {
  engine::Canvas& canvas = makeCanvas(world, std::string(home::names::MainCanvas), kCubbySortingOrder, &receiver);
  engine::GameObject& canvasObject = canvas.gameObject();
  // The canvas's own voice greets the child each time the cubby opens.
  addVoice(canvasObject, {"cubby_hello_1", "cubby_hello_2", "cubby_hello_3"});
  addPlaceMusic(world, "music_cubby", &canvasObject);
  CubbyParts parts;
  parts.canvas = &canvasObject;
  parts.display = &canvasObject.addBehaviour<gifts::VehiclesReceivedOrNot>();
  parts.looks = &canvasObject.addBehaviour<cubby::PanelLooks>();
  makeImage(canvasObject, "CubbyRoom", backdropSprite(Backdrop::Cubby), {}, {1920.0f, 1080.0f});

  buildDressUp(world, parts);
  buildTabsAndPanels(world, parts);
  buildPicker(world, parts);
  engine::Button& leave = makeButton(canvasObject, std::string(names::LeaveButton), iconSprite(Icon::Leave),
                                     {-800.0f, -400.0f, 0.0f}, {180.0f, 180.0f});
  parts.leaveButton = &leave.gameObject();
  // Set here and not in buildDressUp, because the button doesn't exist until now.
  parts.dressUp->backBtn = leave.gameObject().handle();
  buildWalkOut(world, parts, *receiver.getBehaviour<gifts::GiftsReceiverBox>());
  canvasObject.setActive(false);
  return canvasObject;
}

// Returns the overlay hidden. The tab bar must exist beforehand, since both boxes store a handle
// to it. Index i ties a box together throughout: its name, its pictures, its entry in the picking,
// its opening animation and its glow.
engine::GameObject& buildGiftBoxOverlay(engine::World& world, engine::GameObject& receiver,
                                        engine::GameObject& cubbyTabBar) {
  engine::Canvas& canvas = makeCanvas(world, std::string(names::GiftBoxes), kOverlaySortingOrder, &receiver);
  engine::GameObject& overlay = canvas.gameObject();
  auto& picking = overlay.addBehaviour<gifts::GiftPicking>();
  addPlaceMusic(world, "music_gifts", &overlay);
  makeImage(overlay, "Dim", nullptr, {}, {1920.0f, 1080.0f}, true, {0.1f, 0.1f, 0.3f, 0.55f});
  const auto copySet = [](const std::vector<engine::SpriteRef>& from, gifts::PictureSet& to) {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = from[i];
  };
  // The set fetched with true is the DL one, as on the cubby's panels, and the one fetched with
  // false goes to the field for everyone else.
  copySet(vehiclePictureSet(true), picking.vechicles);
  copySet(propPictureSet(), picking.Props);
  copySet(vehiclePictureSet(false), picking.NotDLvechicles);

  constexpr std::array<std::string_view, 2> kBoxNames{names::GiftBox1, names::GiftBox2};
  constexpr std::array<model::GiftBox, 2> kBoxes{model::GiftBox::First, model::GiftBox::Second};
  auto& choice = overlay.addBehaviour<gifts::GiftBoxChoice>();
  addAudio(overlay, nullptr);
  choice.arrivingSound = sound("gift_rustle");
  choice.openedSound = sound("gift_sparkle");
  for (std::size_t i = 0; i < kBoxNames.size(); ++i) {
    const Vec3 at{i == 0 ? -kOverlay.boxSpacing : kOverlay.boxSpacing, 0.0f, 0.0f};
    // The glow is drawn before its box, so it shines out around it.
    engine::Image& glow =
        makeImage(overlay, fmt::format("{}Glow", kBoxNames[i]), art("art/gifts/glow.svg", kOverlay.glowSize),
                  at + kOverlay.glowOffset, kOverlay.glowSize, false);
    glow.gameObject().setActive(false);
    engine::Button& box = makeButton(overlay, std::string(kBoxNames[i]), giftBoxSprite(kBoxes[i]), at, kOverlay.giftSize);
    engine::GameObject& boxObject = box.gameObject();
    addAudio(boxObject, sound("gift_tap"));
    auto& opening = boxObject.addBehaviour<gifts::GiftsOnClickAnimation>();
    opening.Panel = cubbyTabBar.handle();
    // Copies i, because the loop variable is gone by the time of a tap, and refers to the
    // behaviour, which lives on with the overlay.
    box.onClick.addListener([&choice, i] { choice.choose(i); });
    // The box's front and its sparkle are part of the box: a tap on them is a tap on the box.
    makeImage(boxObject, "BoxFront", giftBoxFrontSprite(kBoxes[i]), kOverlay.frontOffset, kOverlay.frontSize);
    makeImage(boxObject, "Sparkle", effectSprite(Effect::Sparkle), kOverlay.sparkleOffset, kOverlay.sparkleSize);
    picking.gifts[i] = boxObject.handle();
    choice.boxes[i] = handleOf(opening);
    choice.glows[i] = glow.gameObject().handle();
  }
  overlay.setActive(false);
  return overlay;
}

}  // namespace scenes

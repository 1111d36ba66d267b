/*
 * Dresses the character in the cubby and keeps the choice in the progress store. A tap enters at
 * changeVehicle, which remembers the picture and calls ChangeCharacterSprite; creation and
 * activation call that directly. It saves the remembered picture as the outfit, reads the outfit
 * back, sets shadows and effects for riding or standing, and then draws either the outfit picture
 * or the plain character. The store is thus the link between tapping and drawing, and the order
 * matters: saving precedes reading, and the shadows precede the drawing, which looks at them.
 */
#include "cubby/on_click_gift.hpp"

#include <cassert>
#include <fmt/format.h>

#include "cubby/cubby_vocabulary.hpp"
#include "cubby/scene_parts.hpp"
#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/progress_store.hpp"
#include "model/character_states.hpp"
#include "model/outfit.hpp"
#include "model/store_keys.hpp"
#include "shell/change_clips.hpp"

namespace cubby {

using model::GiftNumber;

// Describes how one character wears one kind of outfit. `pictures` points to the member array
// indexed by gift number, and an empty `fireWingsAt` leaves the fire wings where they are, as all
// vehicle rows do.
struct OnClickGift::OutfitRow {
  model::Character character;
  model::OutfitKind kind;
  PictureSet OnClickGift::*pictures;
  bool forceOpaque;  // Mipa's props keep the opacity the scene gives the outfit image
  std::optional<engine::Vec3> fireWingsAt;
};

namespace {

using model::OutfitKind;

// Tested in this order; the first row of the character and the outfit kind applies.
constexpr std::array<OnClickGift::OutfitRow, 8> kOutfitRows{{
    {model::Character::Kiv, OutfitKind::Vehicle, &OnClickGift::KivVehicles, true, std::nullopt},
    {model::Character::Kiv, OutfitKind::Prop, &OnClickGift::KivProps, true, engine::Vec3{-70.0f, 240.0f, 0.0f}},
    {model::Character::Tobu, OutfitKind::Vehicle, &OnClickGift::TobuVehicles, true, std::nullopt},
    {model::Character::Tobu, OutfitKind::Prop, &OnClickGift::TobuProps, true, engine::Vec3{-90.0f, 285.0f, 0.0f}},
    {model::Character::Mipa, OutfitKind::Vehicle, &OnClickGift::MipaVehicles, true, std::nullopt},
    {model::Character::Mipa, OutfitKind::Prop, &OnClickGift::MpiaProps, false, engine::Vec3{-30.0f, 220.0f, 0.0f}},
    {model::Character::DL, OutfitKind::Vehicle, &OnClickGift::DrumloVehicles, true, std::nullopt},
    {model::Character::DL, OutfitKind::Prop, &OnClickGift::DrumloProps, true, engine::Vec3{-70.0f, 210.0f, 0.0f}},
}};

// Null for an unknown character or for a kind that is neither vehicle nor prop;
// ChangeCharacterSprite takes null as the sign to draw the plain character.
const OnClickGift::OutfitRow* outfitRow(std::optional<model::Character> character, OutfitKind kind) {
  if (!character) return nullptr;
  for (const OnClickGift::OutfitRow& row : kOutfitRows) {
    if (row.character == *character && row.kind == kind) return &row;
  }
  return nullptr;
}

// Where prop 2's jets burn for each character, by character index: [0] for everyone, [1] only
// for Tobu, whose third jet stays where the scene put it.
struct JetPlacement {
  engine::Vec3 position;
  float zDegrees;
};
using JetPlacements = std::array<std::optional<JetPlacement>, 2>;
// Rows follow model::characterIndex, so row 1, the one with a second placement, is Tobu's.
// Positions are local to each jet's parent.
constexpr std::array<JetPlacements, 4> kJetPlacements{{
    {JetPlacement{{-130.0f, -218.0f, 0.0f}, -22.0f}, std::nullopt},
    {JetPlacement{{-204.0f, -447.0f, 0.0f}, 0.0f}, JetPlacement{{-42.0f, -456.0f, 0.0f}, 0.0f}},
    {JetPlacement{{-106.0f, -223.0f, 0.0f}, -22.0f}, std::nullopt},
    {JetPlacement{{-110.0f, -223.0f, 0.0f}, -16.0f}, std::nullopt},
}};
constexpr engine::Vec3 kJetScale{0.8f, 0.8f, 0.0f};

constexpr engine::Vec3 kTobuWandAt{220.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kWandAt{260.0f, 50.0f, 0.0f};

constexpr std::array<const char*, 3> kAstroThrustNames{"OnClickGift.Astro_Thrust[0]", "OnClickGift.Astro_Thrust[1]",
                                                       "OnClickGift.Astro_Thrust[2]"};

void whiten(const engine::Handle<engine::Image>& item, std::string_view what) {
  if (engine::Image* image = item.require(what)) image->color = kPanelItemNormal;
}

}  // namespace

void OnClickGift::onCreate() { ChangeCharacterSprite(); }

// Redraws on each activation, so a character or outfit changed in the store meanwhile is picked
// up. vechOrPropSprite may still hold an earlier tap; whether it counts is decided in
// rememberTappedOutfit.
void OnClickGift::onEnable() {
  setShown(backBtn, true, "OnClickGift.backBtn");
  setShown(shadowsAll, true, "OnClickGift.shadowsAll");
  ChangeCharacterSprite();
}

void OnClickGift::ChangeCharacterSprite() {
  // Needed on every redraw: showRidingLook can light planeFire but does not put it out, and it
  // does not touch the wand or the jets at all.
  hideOutfitEffects();
  characterName = store().getString(model::keys::SelectedCharacter);
  setShown(VehicleOrPropChanger, true, "OnClickGift.VehicleOrPropChanger");
  // Must come before the two reads below, since it may write the very keys they read. Otherwise a
  // tap would draw the previous outfit.
  rememberTappedOutfit();

  vechicleOrPropName = store().getString(model::keys::VORPNAME);
  number = store().getInt(model::keys::VechicleOrPropNumber);
  // Hidden up front because showTobuPropShadow can only turn it on; without this it would stay
  // after Tobu mounts a vehicle or another character is chosen.
  setShown(smallShadow_Tobu, false, "OnClickGift.smallShadow_Tobu");

  const std::optional<model::Character> character = model::characterFromCode(characterName);
  const OutfitKind kind = model::outfitKindFromText(vechicleOrPropName);
  // The look has to be set before anything is drawn: both drawing methods may call
  // showTobuPropShadow, which acts only if smallShadow is already showing.
  if (kind == OutfitKind::Vehicle) {
    showRidingLook();
  } else {
    showWearingLook(character);
  }
  if (const OutfitRow* row = outfitRow(character, kind)) {
    drawOutfitPicture(*row);
  } else {
    drawPlainCharacter(character);
  }
}

void OnClickGift::changeVehicle(engine::Button& img) {
  // Written before the picture is checked, so even a tap that dresses nothing records YES.
  store().setString(model::keys::SomeThingHappend, model::values::YES);
  const engine::Image* tapped = imageOf(img.gameObject(), "OnClickGift.changeVehicle");
  if (!tapped) return;
  // A picture that names no gift would store an outfit nobody can draw: the tap dresses nothing,
  // and the outfit chosen before (or the plain character) stays.
  const engine::SpriteRef picture = tapped->sprite;
  // A tapped image without a sprite gives an empty name here, which avoids reading through an
  // empty reference.
  const std::string_view name = picture ? std::string_view(picture->name) : std::string_view();
  const std::optional<GiftNumber> gift = model::giftNumberFromPictureName(name);
  if (!gift) {
    engine::debugLog(fmt::format("cubby: the tapped picture \"{}\" names no gift; nothing is dressed", name));
    return;
  }

  // Must be stored before ChangeCharacterSprite runs: while the flag is YES, or has never been
  // written, rememberTappedOutfit returns without saving, and the tap would have no effect on the
  // outfit.
  store().setString(model::keys::CHARRESET, model::values::NO);
  vechOrPropSprite = picture;
  if (auto* changer = partOf<engine::Image>(VehicleOrPropChanger, "OnClickGift.VehicleOrPropChanger")) {
    // The table row for Mipa's props leaves the opacity alone, so for those this is the place
    // where a tap makes the outfit image opaque.
    AlphaSetting(*changer);
  }
  setShown(VehicleOrPropChanger, true, "OnClickGift.VehicleOrPropChanger");
  ChangeCharacterSprite();
  engine::playClip(img.gameObject().getBehaviour<engine::AudioSource>(), tryOnSound);

  const bool isVehicle = name.size() == kVehiclePictureNameLength;
  vechicleOrPropName = isVehicle ? model::values::VECHICLE : model::values::PROP;
  number = gift->value();
  // The voice comes from the panel that matches the kind of the tapped picture, and after the
  // redraw, so the child already sees the outfit.
  if (isVehicle) {
    sayPanelVoice(vehiclesPanelObject, "OnClickGift.vehiclesPanelObject");
  } else {
    sayPanelVoice(propPanelObject, "OnClickGift.propPanelObject");
  }
}

void OnClickGift::AlphaSetting(engine::Image& vorhImage) { vorhImage.setAlpha(1.0f); }

void OnClickGift::PropUpdateInPanel(engine::Image& vorh) { vorh.color = kWornMark; }

void OnClickGift::hideOutfitEffects() {
  setShown(planeFire, false, "OnClickGift.planeFire");
  setShown(WandEffect, false, "OnClickGift.WandEffect");
  for (std::size_t jet = 0; jet < Astro_Thrust.size(); ++jet) setShown(Astro_Thrust[jet], false, kAstroThrustNames[jet]);
}

// Once the child has tapped a gift since the character was chosen, the tapped picture is the
// outfit: its last character is the gift number, and only vehicle pictures have long names.
void OnClickGift::rememberTappedOutfit() {
  // Nothing tapped yet in this object's life, so the stored outfit stands as it is.
  if (!vechOrPropSprite) return;
  const std::string& name = vechOrPropSprite->name;
  const std::optional<GiftNumber> gift = model::giftNumberFromPictureName(name);
  if (!gift) {
    engine::debugLog(fmt::format("cubby: the remembered picture \"{}\" names no gift; the outfit stays", name));
    return;
  }
  // Provisional: ChangeCharacterSprite reads the number from the store right after this method, so
  // when the next check returns early the stored number wins.
  number = gift->value();
  const OutfitKind kind = name.size() >= kVehiclePictureNameLength ? OutfitKind::Vehicle : OutfitKind::Prop;
  // The default is YES, so a flag never written counts as a reset. A picture tapped for an earlier
  // character is then not saved for the new one until a fresh tap stores NO.
  if (store().getString(model::keys::CHARRESET, model::values::YES) == model::values::YES) return;
  // Kind and number are saved together, as readers combine them. A name of
  // kVehiclePictureNameLength characters ending in 3 is stored as the vehicle kind with number 3;
  // a shorter one ending in 3 as the prop kind with 3.
  store().setString(model::keys::VORPNAME, model::outfitKindText(kind));
  store().setInt(model::keys::VechicleOrPropNumber, number);
}

void OnClickGift::showRidingLook() {
  setShown(vehicleTweeko, true, "OnClickGift.vehicleTweeko");
  setShown(propTweeko, false, "OnClickGift.propTweeko");
  // Vehicle 1 flies low over a small shadow of its own; the others stand on the big one.
  const bool bigVehicle = number >= 2;
  setShown(bigShadow, bigVehicle, "OnClickGift.bigShadow");
  setShown(smallShadow, false, "OnClickGift.smallShadow");
  setShown(smallShadowOfVehicles, !bigVehicle, "OnClickGift.smallShadowOfVehicles");

  // A number outside the gift range gives an empty optional, which equals neither gift below, so
  // bubbles and rocket fire both go off.
  const std::optional<GiftNumber> gift = GiftNumber::from(number);
  setShown(bubbles, gift == GiftNumber::of(4), "OnClickGift.bubbles");
  if (gift == GiftNumber::of(5)) {
    setShown(rocketFire, true, "OnClickGift.rocketFire");
    setShown(planeFire, true, "OnClickGift.planeFire");
  } else {
    // Only rocketFire needs an explicit off: planeFire was already put out by hideOutfitEffects at
    // the start of the redraw.
    setShown(rocketFire, false, "OnClickGift.rocketFire");
  }
}

// Every kind but "VECHICLE" stands on foot, also no outfit at all: the stored number then decides
// the wand and the jets, which the scene keeps under the outfit image.
void OnClickGift::showWearingLook(std::optional<model::Character> character) {
  setShown(vehicleTweeko, false, "OnClickGift.vehicleTweeko");
  setShown(propTweeko, true, "OnClickGift.propTweeko");
  setShown(bigShadow, false, "OnClickGift.bigShadow");
  setShown(smallShadow, true, "OnClickGift.smallShadow");
  setShown(smallShadowOfVehicles, false, "OnClickGift.smallShadowOfVehicles");
  // Bubbles and rocket fire are not covered by hideOutfitEffects, so without these two lines they
  // would stay on when the child goes from a vehicle to a prop.
  setShown(bubbles, false, "OnClickGift.bubbles");
  setShown(rocketFire, false, "OnClickGift.rocketFire");
  for (std::size_t jet = 0; jet < Astro_Thrust.size(); ++jet) setShown(Astro_Thrust[jet], false, kAstroThrustNames[jet]);

  const std::optional<GiftNumber> gift = GiftNumber::from(number);
  if (gift == GiftNumber::of(6)) {
    // An empty character compares unequal to Tobu and so gets the general wand position. The wand
    // is placed before it is shown, so it does not appear at its old spot.
    placeLocally(WandEffect, character == model::Character::Tobu ? kTobuWandAt : kWandAt, "OnClickGift.WandEffect");
    setShown(WandEffect, true, "OnClickGift.WandEffect");
  } else if (gift == GiftNumber::of(2)) {
    // The first jet burns for whoever wears prop 2; placeJetFire adds the further ones and moves
    // them.
    setShown(Astro_Thrust[0], true, kAstroThrustNames[0]);
    placeJetFire(character);
  }
}

// Showing and placing are separate loops with different bounds. For Tobu the count is 3: jets 1
// and 2 are switched on, then jets 0 and 1 are placed. For the others the count is 1, so the first
// loop does nothing and only jet 0 is placed.
void OnClickGift::placeJetFire(std::optional<model::Character> character) {
  const auto jets = static_cast<std::size_t>(model::jetFireCount(character));
  assert(jets >= 1 && jets <= Astro_Thrust.size() && "prop 2 burns one to three jets");
  for (std::size_t jet = 1; jet < jets; ++jet) setShown(Astro_Thrust[jet], true, kAstroThrustNames[jet]);
  // Without a character there is no row to look up, so the jets burn where they last stood.
  if (!character) return;

  const JetPlacements& placements = kJetPlacements[model::characterIndex(*character)];
  for (std::size_t jet = 0; jet < placements.size(); ++jet) {
    if (!placements[jet]) continue;
    engine::GameObject* fire = Astro_Thrust[jet].require(kAstroThrustNames[jet]);
    if (!fire) continue;
    fire->transform().setLocalPosition(placements[jet]->position);
    fire->transform().setLocalRotation(engine::Quat::aroundZ(placements[jet]->zDegrees));
    fire->transform().setLocalScale(kJetScale);
  }
}

void OnClickGift::drawOutfitPicture(const OutfitRow& row) {
  setShown(Character, false, "OnClickGift.Character");
  // May be null. The sprite and opacity steps check for that, while the panel mark, the fire wings
  // and the shadow do not depend on it.
  engine::Image* outfitImage = partOf<engine::Image>(VehicleOrPropChanger, "OnClickGift.VehicleOrPropChanger");
  if (row.forceOpaque && outfitImage) AlphaSetting(*outfitImage);

  const bool riding = row.kind == OutfitKind::Vehicle;
  if (const std::optional<GiftNumber> gift = GiftNumber::from(number)) {
    // Picture and panel item share one index, the gift number less one: number 4 takes picture 3
    // and marks item 3 of the matching panel.
    if (outfitImage) outfitImage->sprite = (this->*row.pictures)[gift->index()];
    playOutfitStates(row.character, riding, *gift);
    const PanelItems& items = riding ? VehicleObjs : PropObjs;
    if (engine::Image* item = items[gift->index()].require("OnClickGift worn panel item")) PropUpdateInPanel(*item);
  } else {
    engine::debugLog(fmt::format("cubby: outfit number {} is no gift number; no outfit picture is drawn", number));
  }

  // Moves the fire wings without showing them, and does so outside the number check, so their
  // place depends on the character and the kind alone.
  if (row.fireWingsAt) placeLocally(fireWings, *row.fireWingsAt, "OnClickGift.fireWings");
  if (row.character == model::Character::Tobu && !riding) showTobuPropShadow();
}

// Floating outfits bob up and down with their shadows; prop 5 has a firefighter state of its
// own; everything else stands still.
void OnClickGift::playOutfitStates(model::Character character, bool riding, GiftNumber gift) {
  const model::Outfit outfit = riding ? model::Outfit::vehicle(gift) : model::Outfit::prop(gift);
  // Both states start as standstill and are played on every draw. If they were played only for
  // special outfits, the bobbing of a floating one would carry on under the next.
  std::string_view outfitState = model::states::FireFighter_Cubby_Stop;
  std::string_view shadowState = model::states::Shadows_Stop;
  if (model::isFloating(outfit)) {
    outfitState = model::states::Character_UpDown;
    shadowState = model::states::Shadows_UpDown;
  } else if (outfit.prop() == GiftNumber::of(5)) {
    outfitState = model::fireFighterCubbyState(character);
  }
  if (auto* animator = partOf<engine::Animator>(VehicleOrPropChanger, "OnClickGift.VehicleOrPropChanger")) {
    animator->play(outfitState);
  }
  if (engine::Animator* shadows = shadowsAnimation.require("OnClickGift.shadowsAnimation")) shadows->play(shadowState);
}

void OnClickGift::drawPlainCharacter(std::optional<model::Character> character) {
  setShown(Character, true, "OnClickGift.Character");
  // Takes back what ChangeCharacterSprite switched on earlier in the same redraw; otherwise the
  // last outfit picture would lie beside the plain character.
  setShown(VehicleOrPropChanger, false, "OnClickGift.VehicleOrPropChanger");
  if (character) {
    if (auto* image = partOf<engine::Image>(Character, "OnClickGift.Character")) {
      image->sprite = charSprite[model::characterIndex(*character)];
    }
  }
  if (character == model::Character::Tobu) showTobuPropShadow();
  // Nothing is worn in this state, so the worn mark is cleared from both panels, whichever item
  // had it.
  for (std::size_t item = 0; item < VehicleObjs.size(); ++item) {
    whiten(PropObjs[item], "OnClickGift.PropObjs");
    whiten(VehicleObjs[item], "OnClickGift.VehicleObjs");
  }
}

// Tobu stands wider than the others, on a shadow of his own.
void OnClickGift::showTobuPropShadow() {
  // The check makes this a swap and not an addition: if smallShadow is not showing, as after
  // showRidingLook, Tobu's own shadow stays hidden too.
  if (!isShown(smallShadow)) return;
  setShown(smallShadow, false, "OnClickGift.smallShadow");
  setShown(smallShadow_Tobu, true, "OnClickGift.smallShadow_Tobu");
}

void OnClickGift::sayPanelVoice(const engine::Handle<engine::GameObject>& panel, std::string_view what) {
  // The two parts are looked up separately, so a panel that lacks one still uses the other.
  // changeAgain goes first, so whatever it changes is in place when the voice starts.
  if (auto* voices = partOf<shell::ChangeClips>(panel, what)) voices->changeAgain();
  if (auto* voice = partOf<engine::AudioSource>(panel, what)) voice->play();
}

}  // namespace cubby

#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/characters.hpp"
#include "model/gifts.hpp"
#include "model/store_keys.hpp"

namespace model {

// What "VORPNAME" says the character rides or wears. Only the exact texts "VECHICLE" and "PROP"
// name an outfit; "NONE", absence and every other text ("VEHICLE", "prop", …) are no outfit.
enum class OutfitKind : std::uint8_t { None, Vehicle, Prop };

[[nodiscard]] constexpr std::string_view outfitKindText(OutfitKind kind) {
  constexpr std::array<std::string_view, 3> kTexts{values::NONE, values::VECHICLE, values::PROP};
  const auto slot = static_cast<std::size_t>(kind);
  assert(slot < kTexts.size() && "OutfitKind holds a value outside the enumeration");
  return kTexts[slot];
}

[[nodiscard]] constexpr OutfitKind outfitKindFromText(std::string_view text) {
  if (text == values::VECHICLE) return OutfitKind::Vehicle;
  if (text == values::PROP) return OutfitKind::Prop;
  return OutfitKind::None;
}

// The outfit as the progress store holds it, read from "VORPNAME" and "VechicleOrPropNumber".
// Four cases, all telling apart:
//   none              isNone()    kind None; any number is ignored
//   vehicle n, prop n isWorn()    kind Vehicle or Prop and a number 1 to 6
//   broken outfit     isInvalid() kind Vehicle or Prop with a number outside 1 to 6 (0 when the
//                                 number key is absent, 7, −1 …)
// A broken outfit keeps its kind, because some scenes still draw by it (the cubby's walk-out shows
// the riding or the wearing shadow), but it has no number: it plays no outfit state and shows no
// outfit effect, and it can never reach a picture set as an index.
class Outfit {
public:
  // No outfit.
  constexpr Outfit() = default;

  [[nodiscard]] static constexpr Outfit none() { return Outfit(OutfitKind::None, std::nullopt); }
  [[nodiscard]] static constexpr Outfit vehicle(GiftNumber number) { return Outfit(OutfitKind::Vehicle, number); }
  [[nodiscard]] static constexpr Outfit prop(GiftNumber number) { return Outfit(OutfitKind::Prop, number); }

  // From the stored kind text and number (0 stands for an absent number key).
  [[nodiscard]] static constexpr Outfit fromStored(std::string_view kindText, std::int32_t number) {
    const OutfitKind kind = outfitKindFromText(kindText);
    if (kind == OutfitKind::None) return none();
    return Outfit(kind, GiftNumber::from(number));
  }

  // The kind "VORPNAME" named, also for a broken outfit.
  [[nodiscard]] constexpr OutfitKind kind() const { return kind_; }
  // The gift number of a worn outfit; nullopt for none and for a broken outfit.
  [[nodiscard]] constexpr std::optional<GiftNumber> number() const { return number_; }

  [[nodiscard]] constexpr bool isNone() const { return kind_ == OutfitKind::None; }
  [[nodiscard]] constexpr bool isWorn() const { return kind_ != OutfitKind::None && number_.has_value(); }
  [[nodiscard]] constexpr bool isInvalid() const { return kind_ != OutfitKind::None && !number_.has_value(); }

  // The number when riding vehicle n / wearing prop n; nullopt otherwise.
  [[nodiscard]] constexpr std::optional<GiftNumber> vehicle() const { return numberIf(OutfitKind::Vehicle); }
  [[nodiscard]] constexpr std::optional<GiftNumber> prop() const { return numberIf(OutfitKind::Prop); }

  constexpr bool operator==(const Outfit&) const = default;

private:
  constexpr Outfit(OutfitKind kind, std::optional<GiftNumber> number) : kind_(kind), number_(number) {}

  [[nodiscard]] constexpr std::optional<GiftNumber> numberIf(OutfitKind wanted) const {
    return kind_ == wanted ? number_ : std::nullopt;
  }

  OutfitKind kind_ = OutfitKind::None;
  std::optional<GiftNumber> number_;
};

// The prop names differ by the scenes whose states use them: prop 4 is "SHero" in the episodes'
// presenter, "Wizard" on the home page and "Hero" in the cubby's walk-out; prop 6 is "Magesain",
// except "Magician" in the walk-out.
enum class PropFamily : std::uint8_t { Presenter, HomePage, CubbyWalkOut };

// Per gift number: the fragments of the character states, and whether the outfit floats (the
// character hovers and its shadow is animated).
struct OutfitNumberInfo {
  GiftNumber number;
  std::string_view vehicle;
  std::array<std::string_view, 3> props;  // by PropFamily
  bool vehicleFloats;
  bool propFloats;
};

inline constexpr std::array<OutfitNumberInfo, GiftNumber::kCount> kOutfitNumbers{{
    {GiftNumber::of(1), "BPlane", {"Chef", "Chef", "Chef"}, true, false},
    {GiftNumber::of(2), "PPlane", {"Astro", "Astro", "Astro"}, false, true},
    {GiftNumber::of(3), "BCab", {"Royal", "Royal", "Royal"}, false, false},
    {GiftNumber::of(4), "PCab", {"SHero", "Wizard", "Hero"}, true, true},
    {GiftNumber::of(5), "BFly", {"FF", "FF", "FF"}, true, false},
    {GiftNumber::of(6), "PFly", {"Magesain", "Magesain", "Magician"}, false, true},
}};

static_assert([] {
  for (std::size_t i = 0; i < kOutfitNumbers.size(); ++i) {
    if (kOutfitNumbers[i].number.index() != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const OutfitNumberInfo& outfitNumberInfo(GiftNumber number) {
  return kOutfitNumbers[number.index()];
}

[[nodiscard]] constexpr std::string_view vehicleName(GiftNumber number) { return outfitNumberInfo(number).vehicle; }

[[nodiscard]] constexpr std::string_view propName(PropFamily family, GiftNumber number) {
  return outfitNumberInfo(number).props[static_cast<std::size_t>(family)];
}

// Vehicle 1, 4 or 5, or prop 2, 4 or 6. None and broken outfits do not float.
[[nodiscard]] constexpr bool isFloating(const Outfit& outfit) {
  if (const auto number = outfit.vehicle()) return outfitNumberInfo(*number).vehicleFloats;
  if (const auto number = outfit.prop()) return outfitNumberInfo(*number).propFloats;
  return false;
}

// Effect objects that some outfits show beside the character. A scene first hides all of its
// effect objects and then shows those its outfit calls for.
enum class OutfitEffect : std::uint8_t {
  SmallVehicleShadow,  // the small vehicle shadow instead of the big one
  Bubbles,
  Fire,
  JetFire,      // one jet, three for Tobu (jetFireCount)
  SecondMouth,  // the character's second mouth
  Wings,
  MagicWand,
};

// The scenes that show the character, each with its own choice of effects.
enum class EffectScene : std::uint8_t { HomePage, Cubby, Presenter, WalkOut };

struct OutfitEffectRow {
  OutfitKind kind;
  GiftNumber number;
  OutfitEffect effect;
  std::array<bool, 4> shownIn;  // by EffectScene
};

// The home page shows prop 5's wings as an object of its own ("FF"), so Wings is not a home effect.
inline constexpr std::array<OutfitEffectRow, 8> kOutfitEffects{{
    //                                                                home   cubby  presenter walkOut
    {OutfitKind::Vehicle, GiftNumber::of(1), OutfitEffect::SmallVehicleShadow, {false, true, false, true}},
    {OutfitKind::Vehicle, GiftNumber::of(4), OutfitEffect::Bubbles, {true, true, true, true}},
    {OutfitKind::Vehicle, GiftNumber::of(5), OutfitEffect::Fire, {true, true, true, true}},
    {OutfitKind::Vehicle, GiftNumber::of(6), OutfitEffect::Fire, {true, false, false, false}},
    {OutfitKind::Prop, GiftNumber::of(2), OutfitEffect::JetFire, {true, true, true, true}},
    {OutfitKind::Prop, GiftNumber::of(2), OutfitEffect::SecondMouth, {false, false, true, false}},
    {OutfitKind::Prop, GiftNumber::of(5), OutfitEffect::Wings, {false, false, true, true}},
    {OutfitKind::Prop, GiftNumber::of(6), OutfitEffect::MagicWand, {true, true, true, true}},
}};

// Whether `scene` shows `effect` for `outfit`. No outfit and a broken outfit show nothing.
[[nodiscard]] constexpr bool showsEffect(EffectScene scene, const Outfit& outfit, OutfitEffect effect) {
  if (!outfit.isWorn()) return false;
  for (const OutfitEffectRow& row : kOutfitEffects) {
    if (row.kind == outfit.kind() && row.number == *outfit.number() && row.effect == effect) {
      return row.shownIn[static_cast<std::size_t>(scene)];
    }
  }
  return false;
}

// How many jet fires prop 2 shows: three for Tobu, one for everyone else (also for an unknown
// character).
[[nodiscard]] constexpr int jetFireCount(std::optional<Character> character) {
  return character == Character::Tobu ? 3 : 1;
}

}  // namespace model

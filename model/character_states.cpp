/*
 * Builds the character's animator state names at compile time and answers lookups from those
 * tables. Each outfit family is one flat table, filled by buildFamily from the family's fixed text
 * parts and read through lookUp, which turns a character and an outfit into a slot. Building and
 * reading share the same slot functions, so the layout is decided in one place. Only
 * presenterPoseState assembles a string at run time, because its suffix comes from the caller.
 */
#include "model/character_states.hpp"

#include <array>
#include <cstddef>

#include "model/fixed_name.hpp"

namespace model {
namespace {

using detail::FixedName;

// Each family is a table per character of 13 states: vehicles 1 to 6, props 1 to 6, no outfit.
constexpr std::size_t kPropSlots = GiftNumber::kCount;
// Vehicles take slots 0 to 5 and props 6 to 11, which leaves 12 for no outfit.
constexpr std::size_t kNoOutfitSlot = 2 * GiftNumber::kCount;
constexpr std::size_t kOutfitSlots = kNoOutfitSlot + 1;

using FamilyTable = std::array<FixedName, kCharacters.size() * kOutfitSlots>;

// nullopt for a broken outfit, which has no state in any family.
constexpr std::optional<std::size_t> outfitSlot(const Outfit& outfit) {
  if (outfit.isNone()) return kNoOutfitSlot;
  if (const auto number = outfit.vehicle()) return number->index();
  if (const auto number = outfit.prop()) return kPropSlots + number->index();
  return std::nullopt;
}

// Characters are laid out in blocks of 13: Tobu (index 1) in prop 3 (slot 6 + 2 = 8) is entry 1 *
// 13 + 8 = 21.
constexpr std::size_t tableSlot(Character character, std::size_t outfit) {
  return characterIndex(character) * kOutfitSlots + outfit;
}

// What follows C + "_" + V, C + "_" + P and C in a family's states.
struct Family {
  PropFamily props;
  std::string_view afterVehicle;
  std::string_view afterProp;
  std::string_view noOutfit;
};

// The prop column is part of the family because the same prop can be named differently from one
// family to another; vehicle names are shared by all families.
constexpr FamilyTable buildFamily(const Family& family) {
  FamilyTable table{};
  for (const CharacterInfo& character : kCharacters) {
    for (const OutfitNumberInfo& number : kOutfitNumbers) {
      table[tableSlot(character.character, number.number.index())] =
          FixedName{character.code, "_", number.vehicle, family.afterVehicle};
      table[tableSlot(character.character, kPropSlots + number.number.index())] =
          FixedName{character.code, "_", propName(family.props, number.number), family.afterProp};
    }
    table[tableSlot(character.character, kNoOutfitSlot)] = FixedName{character.code, family.noOutfit};
  }
  return table;
}

// A state that breaks its family's pattern.
struct Exception {
  Character character;
  Outfit outfit;
  std::string_view state;
};

// Takes the table by value, so the finished copy can initialise a constexpr table. The exception
// must not name a broken outfit: its empty slot would be dereferenced, which is no constant
// expression and stops the build.
constexpr FamilyTable withException(FamilyTable table, const Exception& exception) {
  table[tableSlot(exception.character, *outfitSlot(exception.outfit))] = FixedName{exception.state};
  return table;
}

// The presenter's outfit states end in a suffix that each presenter carries, so this table holds
// them without it.
constexpr FamilyTable kPresenterStems = buildFamily({PropFamily::Presenter, "_", "_Walk_", "_Walk"});
constexpr FamilyTable kHomeArrival = buildFamily({PropFamily::HomePage, "", "_Walk", "_Walk"});
constexpr FamilyTable kHomeWalkOut = buildFamily({PropFamily::HomePage, "_Out", "_Walk_Out", "_Walk_Out"});
constexpr FamilyTable kCubbyWalkOut =
    withException(buildFamily({PropFamily::CubbyWalkOut, "_Walk_Out", "_Walk_Out", "_Walk_Out"}),
                  {Character::Tobu, Outfit::prop(GiftNumber::of(1)), "Tob_Chef_Walk_Out"});

template <typename Compose>
constexpr auto perCharacter(Compose compose) {
  std::array<FixedName, kCharacters.size()> table{};
  for (const CharacterInfo& character : kCharacters) table[character.index] = compose(character.code);
  return table;
}

constexpr auto kSelectedStates = perCharacter([](std::string_view code) { return FixedName{code, "_Selected"}; });
constexpr auto kTrailStates = perCharacter([](std::string_view code) { return FixedName{"TweekoTrailsOnCanvas", code}; });

// The returned view points into the table passed in, so pass only tables that live for the whole
// run, never a temporary.
std::optional<std::string_view> lookUp(const FamilyTable& table, Character character, const Outfit& outfit) {
  const auto slot = outfitSlot(outfit);
  if (!slot) return std::nullopt;
  return table[tableSlot(character, *slot)].view();
}

}  // namespace

std::optional<std::string> presenterPoseState(Character character, const Outfit& outfit,
                                              std::string_view categorySuffix) {
  const auto stem = lookUp(kPresenterStems, character, outfit);
  if (!stem) return std::nullopt;
  std::string state(*stem);
  // Without an outfit the stem is already the whole state: DL gives "DL_Walk" whatever the suffix
  // is.
  if (outfit.isWorn()) state += categorySuffix;
  return state;
}

std::optional<std::string_view> homeArrivalState(Character character, const Outfit& outfit) {
  return lookUp(kHomeArrival, character, outfit);
}

std::optional<std::string_view> homeWalkOutState(Character character, const Outfit& outfit) {
  return lookUp(kHomeWalkOut, character, outfit);
}

std::optional<std::string_view> cubbyWalkOutState(Character character, const Outfit& outfit) {
  return lookUp(kCubbyWalkOut, character, outfit);
}

std::string_view selectedState(Character character) { return kSelectedStates[characterIndex(character)].view(); }

std::string_view trailState(Character character) { return kTrailStates[characterIndex(character)].view(); }

std::string_view fireFighterCubbyState(Character character) {
  return character == Character::Tobu ? "Tobu_FireFighter_Cubby" : "FireFighter_Cubby";
}

}  // namespace model

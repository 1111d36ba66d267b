#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/characters.hpp"
#include "model/outfit.hpp"

// The character's animator states, built from its code and its outfit. C is the character code,
// V the vehicle name and P the prop name of the family's column (model/outfit.hpp):
//
//   family                       riding V                wearing P                     no outfit
//   presenter in the episodes    C_V_ + suffix           C_P_Walk_ + suffix            C_Walk
//   home page, back from cubby   C_V                     C_P_Walk                      C_Walk
//   home page, off to an episode C_V_Out                 C_P_Walk_Out                  C_Walk_Out
//   cubby, walking out           C_V_Walk_Out            C_P_Walk_Out                  C_Walk_Out
//
// with one exception: Tobu walking out of the cubby in prop 1 is "Tob_Chef_Walk_Out".
//
// Every outfit builder returns nullopt for a broken outfit (kind "VECHICLE" or "PROP" with a
// number outside 1 to 6): the caller plays no state. No outfit (kind "NONE", absent, or any other
// text such as "VEHICLE") gives the family's no-outfit state. Views point into tables built at
// compile time and stay valid for the whole run.
namespace model {

[[nodiscard]] std::optional<std::string> presenterPoseState(Character character, const Outfit& outfit,
                                                            std::string_view categorySuffix);
[[nodiscard]] std::optional<std::string_view> homeArrivalState(Character character, const Outfit& outfit);
[[nodiscard]] std::optional<std::string_view> homeWalkOutState(Character character, const Outfit& outfit);
[[nodiscard]] std::optional<std::string_view> cubbyWalkOutState(Character character, const Outfit& outfit);

// Character selection: C + "_Selected" on the selection screen, "TweekoTrailsOnCanvas" + C on the
// trail.
[[nodiscard]] std::string_view selectedState(Character character);
[[nodiscard]] std::string_view trailState(Character character);

// The cubby's prop-5 state on the outfit image: "Tobu_FireFighter_Cubby" for Tobu,
// "FireFighter_Cubby" for everyone else.
[[nodiscard]] std::string_view fireFighterCubbyState(Character character);

}  // namespace model

// States that do not depend on the character.
namespace model::states {

inline constexpr std::string_view FireFighter_Cubby_Stop = "FireFighter_Cubby_Stop";
inline constexpr std::string_view Character_UpDown = "Character_UpDown";
inline constexpr std::string_view Shadows_UpDown = "Shadows_UpDown";
inline constexpr std::string_view Shadows_Stop = "Shadows_Stop";
inline constexpr std::string_view ChatShadow_Anim = "ChatShadow_Anim";
inline constexpr std::string_view Char_GShadow_Big = "Char_GShadow_Big";

}  // namespace model::states

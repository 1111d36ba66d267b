#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace model {

// The four playable characters, in character-index order (the order of every per-character array
// that a scene fills: standing sprites, pictures, mouths).
enum class Character : std::uint8_t { DL, Tobu, Mipa, Kiv };

struct CharacterInfo {
  Character character;
  std::string_view code;    // stored under "DL"; also the first part of the character's states
  int selectionNumber;      // the number the character-selection buttons pass, 1 to 4
  std::size_t index;        // 0 to 3
};

inline constexpr std::array<CharacterInfo, 4> kCharacters{{
    {Character::DL, "DL", 1, 0},
    {Character::Tobu, "Tobu", 2, 1},
    {Character::Mipa, "Mipa", 3, 2},
    {Character::Kiv, "Kiv", 4, 3},
}};

// Rows are looked up by the enumerator's value, so row i must describe character index i.
static_assert([] {
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    if (static_cast<std::size_t>(kCharacters[i].character) != i || kCharacters[i].index != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const CharacterInfo& characterInfo(Character character) {
  const auto slot = static_cast<std::size_t>(character);
  assert(slot < kCharacters.size() && "Character holds a value outside the enumeration");
  return kCharacters[slot];
}

[[nodiscard]] constexpr std::string_view characterCode(Character character) {
  return characterInfo(character).code;
}

[[nodiscard]] constexpr std::size_t characterIndex(Character character) {
  return characterInfo(character).index;
}

// Exact, case-sensitive: "dl", "Tob" or "" are no character.
[[nodiscard]] constexpr std::optional<Character> characterFromCode(std::string_view code) {
  for (const CharacterInfo& info : kCharacters) {
    if (info.code == code) return info.character;
  }
  return std::nullopt;
}

// 1 to 4; any other number (0 when no character button was tapped) is no character.
[[nodiscard]] constexpr std::optional<Character> characterFromSelectionNumber(int number) {
  for (const CharacterInfo& info : kCharacters) {
    if (info.selectionNumber == number) return info.character;
  }
  return std::nullopt;
}

}  // namespace model

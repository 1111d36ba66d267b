#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Hashes names held as strings and names asked for as string views alike, so that looking up a
// picture or a sound by the name the scene gives builds no string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// What the frontend loads, by the name it is asked for under.
template <class T>
using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

}  // namespace platform

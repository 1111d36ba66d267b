#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace model::detail {

// A name joined from codes at compile time. The game's composed names (keys, animator states,
// piece names) are kept in constexpr tables of these, so that looking one up during a frame
// neither allocates nor copies: callers get a std::string_view into read-only data.
class FixedName {
public:
  static constexpr std::size_t kCapacity = 31;

  constexpr FixedName() = default;
  constexpr FixedName(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) append(part);
  }

  [[nodiscard]] constexpr std::string_view view() const { return {text_.data(), size_}; }

private:
  constexpr void append(std::string_view part) {
    // Tables are built during compilation, so an overlong name stops the build here.
    if (size_ + part.size() > kCapacity) throw std::length_error("name longer than a table slot");
    for (char c : part) text_[size_++] = c;
  }

  std::array<char, kCapacity + 1> text_{};
  std::size_t size_ = 0;
};

}  // namespace model::detail

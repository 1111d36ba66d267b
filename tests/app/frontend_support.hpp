/*
 * Gives the frontend's tests their colour checks, a headless setup and throwaway folders. A pixel
 * read from a target is unpacked into four channels, compared within a tolerance and, when it
 * differs, printed in the failure message. Each folder's name carries the process number and a
 * counter, so tests running side by side do not share one.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/options.hpp"

namespace frontend_test {

// The game's assets folder (the test pictures, sound and video are under test/).
inline const std::filesystem::path kAssets = TWEEKO_ASSETS_DIR;

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
};

// Red is the highest byte: 0xff7a1fff gives (255, 122, 31, 255).
inline Rgba rgbaOf(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 24U), static_cast<int>((pixel >> 16U) & 0xffU), static_cast<int>((pixel >> 8U) & 0xffU),
          static_cast<int>(pixel & 0xffU)};
}

// Alpha is left out, so a pixel matches on red, green and blue alone.
inline bool near(Rgba a, Rgba b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(Rgba c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A colour check that says what it found.
inline testing::AssertionResult colourIs(Rgba actual, Rgba expected, int tolerance = 4) {
  if (near(actual, expected, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "found " << describe(actual) << ", wanted " << describe(expected);
}

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kYellow{255, 255, 0, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBackground{49, 77, 121, 255};

// A headless run's options, as `tweeko --headless` gives them.
inline app::Options headlessOptions() {
  app::Options options;
  options.headless = true;
  return options;
}

// A fresh folder for one test's files, removed when it goes.
class TemporaryFolder {
public:
  explicit TemporaryFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("tweeko-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(next()))) {
    // An earlier run with the same process number may have left a folder behind; the test must
    // start with an empty one.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    // With an error code a failed removal is reported instead of thrown; an exception leaving a
    // destructor would end the program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  // A copy would delete the folder while the other object still uses it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
  static int next() {
    static int count = 0;
    return ++count;
  }
  std::filesystem::path path_;
};

}  // namespace frontend_test

#pragma once

#include <span>
#include <string_view>

namespace app {

// The files of a complete assets folder, as paths below it: every file the game ships (taken from
// the source tree's assets when the game was built). A folder that lacks one is not used.
[[nodiscard]] std::span<const std::string_view> assetContents();

}  // namespace app

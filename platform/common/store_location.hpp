#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Looks up an environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Where the progress store lives, first match wins:
//   "--store PATH" or "--store=PATH" among the arguments (the last one given counts),
//   else $TWEEKO_STORE,
//   else $XDG_DATA_HOME (when set, non-empty and absolute) or else $HOME/.local/share, + "/tweeko/progress.sqlite3".
// `args` are the command-line arguments after the program name. Nothing when no place is known
// (no absolute HOME either): the game then keeps its progress in memory.
[[nodiscard]] std::optional<std::filesystem::path> resolveStorePath(std::span<const std::string_view> args,
                                                                    const EnvironmentLookup& environment);

// The same from this process's command line and environment.
[[nodiscard]] std::optional<std::filesystem::path> storePathFromCommandLine(int argc, const char* const argv[]);

// Where a game in a window keeps its pictures' rasters between runs: $XDG_CACHE_HOME (when set,
// non-empty and absolute) or else $HOME/.cache, + "/tweeko/pictures". Nothing when neither is known.
[[nodiscard]] std::optional<std::filesystem::path> resolveRasterFolder(const EnvironmentLookup& environment);

}  // namespace platform

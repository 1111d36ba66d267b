/*
 * Works out where the progress store and the picture rasters live, from the command line and an
 * environment lookup passed in as a function. Each resolver tries its sources in order, stops at
 * the first that gives a usable value and builds a path without touching the disk. The environment
 * helpers stack up: one treats empty as unset, the next also demands an absolute path, and the
 * last falls back to a folder under HOME.
 */
#include "platform/common/store_location.hpp"

#include <cstdlib>
#include <vector>

#include "engine/log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStoreOption = "--store";
constexpr std::string_view kStoreOptionJoined = "--store=";

// An empty value leaves the earlier choice standing: "--store a --store=" still gives "a".
void takePath(std::string_view value, std::optional<std::string_view>& chosen) {
  if (value.empty()) {
    engine::debugLog("progress store: --store needs a path; it was ignored");
  } else {
    chosen = value;
  }
}

// The value of the last "--store" option, if any. The path itself is never logged.
std::optional<std::string_view> storeOption(std::span<const std::string_view> args) {
  std::optional<std::string_view> chosen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == kStoreOption) {
      // Stepping `i` past the value keeps a path from being read as an option itself. A "--store"
      // at the very end has no value and goes in as an empty view.
      takePath(i + 1 < args.size() ? args[++i] : std::string_view(), chosen);
    } else if (args[i].starts_with(kStoreOptionJoined)) {
      takePath(args[i].substr(kStoreOptionJoined.size()), chosen);
    }
  }
  return chosen;
}

std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, std::string_view name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// The XDG rule: a relative data folder is invalid and ignored.
std::optional<fs::path> absoluteFolder(const EnvironmentLookup& environment, std::string_view name) {
  const std::optional<std::string> value = nonEmpty(environment, name);
  if (!value || !fs::path(*value).is_absolute()) return std::nullopt;
  return fs::path(*value);
}

// The folder the variable `xdgName` names (when absolute), or else `inHome` under $HOME.
std::optional<fs::path> userFolder(const EnvironmentLookup& environment, std::string_view xdgName,
                                   const fs::path& inHome) {
  if (std::optional<fs::path> named = absoluteFolder(environment, xdgName)) return named;
  const std::optional<fs::path> home = absoluteFolder(environment, "HOME");
  if (!home) return std::nullopt;
  return *home / inHome;
}

}  // namespace

std::optional<fs::path> resolveStorePath(std::span<const std::string_view> args, const EnvironmentLookup& environment) {
  if (const std::optional<std::string_view> option = storeOption(args)) return fs::path(*option);
  // Unlike the folder variables, this one may be a relative path; only an empty value is passed
  // over.
  if (std::optional<std::string> fromEnvironment = nonEmpty(environment, "TWEEKO_STORE")) {
    return fs::path(std::move(*fromEnvironment));
  }
  const std::optional<fs::path> dataHome = userFolder(environment, "XDG_DATA_HOME", fs::path(".local") / "share");
  if (!dataHome) return std::nullopt;
  return *dataHome / "tweeko" / "progress.sqlite3";
}

std::optional<fs::path> resolveRasterFolder(const EnvironmentLookup& environment) {
  const std::optional<fs::path> cacheHome = userFolder(environment, "XDG_CACHE_HOME", ".cache");
  if (!cacheHome) return std::nullopt;
  return *cacheHome / "tweeko" / "pictures";
}

std::optional<fs::path> storePathFromCommandLine(int argc, const char* const argv[]) {
  // With argc 3 the views cover argv[1] and argv[2]; with argc 0 both ends are argv, giving an
  // empty list rather than a range that starts past its end.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  return resolveStorePath(args, [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace platform

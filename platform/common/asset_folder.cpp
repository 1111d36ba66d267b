/*
 * Locates the assets folder and resolves keys to files inside it. assetPlaces turns an
 * executable's path, such as runningExecutable gives, into candidate folders; findAssetFolder
 * tests them in order and either returns the first complete one or joins the problems of all into
 * one line. AssetFolder then looks up single files on disk at each call.
 */
#include "platform/common/asset_folder.hpp"

#include <fmt/format.h>

#include <string>
#include <system_error>

namespace platform {
namespace {

bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code the test does not throw; a path that cannot be examined counts as no file.
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::filesystem::path> AssetFolder::find(std::string_view key,
                                                       std::initializer_list<std::string_view> extensions) const {
  // An empty key would otherwise name the root folder itself.
  if (key.empty()) return std::nullopt;
  std::filesystem::path exact = root_ / std::filesystem::path(key);
  if (isFile(exact)) return exact;
  for (const std::string_view extension : extensions) {
    // The extension is appended to the whole key, not swapped in: "a.b" with ".svg" tries
    // "a.b.svg".
    std::filesystem::path candidate = root_ / std::filesystem::path(std::string(key) + std::string(extension));
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace platform

namespace platform {
namespace {

// How many missing files a report names before it says how many more there are.
constexpr std::size_t kMissingNamed = 3;

// What is wrong with `place` as an assets folder; empty when it holds every file.
std::string problemWith(const std::filesystem::path& place, std::span<const std::string_view> contents) {
  std::error_code error;
  if (!std::filesystem::is_directory(place, error)) return fmt::format("\"{}\" is not there", place.string());
  std::vector<std::string_view> missing;
  std::size_t missingCount = 0;
  for (const std::string_view file : contents) {
    if (isFile(place / std::filesystem::path(file))) continue;
    if (missing.size() < kMissingNamed) missing.push_back(file);
    // Counts past the named ones too: five missing files give three names "and 2 more files".
    ++missingCount;
  }
  if (missingCount == 0) return {};
  std::string problem = fmt::format("\"{}\" lacks {}", place.string(), fmt::join(missing, ", "));
  if (missingCount > missing.size()) problem += fmt::format(" and {} more files", missingCount - missing.size());
  return problem;
}

}  // namespace

std::vector<std::filesystem::path> assetPlaces(const std::optional<std::filesystem::path>& given,
                                               const std::filesystem::path& executable) {
  if (given) return {*given};
  const std::filesystem::path folder = executable.parent_path();
  // For /opt/game/bin/run these are /opt/game/bin/assets and /opt/game/share/tweeko.
  return {folder / "assets", folder.parent_path() / "share" / "tweeko"};
}

std::filesystem::path runningExecutable(std::string_view argv0) {
  std::error_code error;
  std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !own.empty()) return own;
  // A relative argv0 is resolved against the current directory, so this must run before the
  // program changes it.
  return std::filesystem::absolute(std::filesystem::path(argv0), error);
}

AssetSearch findAssetFolder(std::span<const std::filesystem::path> places, std::span<const std::string_view> contents) {
  std::vector<std::string> problems;
  for (const std::filesystem::path& place : places) {
    std::string problem = problemWith(place, contents);
    // An empty problem text means the place is complete; problems of earlier places are dropped.
    if (problem.empty()) return {place, {}};
    problems.push_back(std::move(problem));
  }
  return {std::nullopt, fmt::format("the game's art and sound were not found ({})", fmt::join(problems, "; "))};
}

}  // namespace platform

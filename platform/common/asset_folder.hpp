#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the game's art, sound and video files live. The scenes name an asset by a key such as
// "home/sky" or "music/theme.ogg": the key is a path below the folder, with or without its
// extension.
class AssetFolder {
public:
  explicit AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }

  // The file of `key`: the key itself when it names a file, else the key with the first of
  // `extensions` (".svg", ...) under which a file exists. Nothing when there is none.
  [[nodiscard]] std::optional<std::filesystem::path> find(std::string_view key,
                                                          std::initializer_list<std::string_view> extensions) const;

private:
  std::filesystem::path root_;
};

}  // namespace platform

namespace platform {

// Where a game looks for its assets folder, in order: the folder given on the command line (the
// only place, when one is given); the "assets" folder beside the executable (a build tree); the
// install prefix's "share/tweeko", found from the executable's own "bin" folder, so that an
// installed tree runs wherever it was installed or moved to.
[[nodiscard]] std::vector<std::filesystem::path> assetPlaces(const std::optional<std::filesystem::path>& given,
                                                             const std::filesystem::path& executable);

// The running program's own file: the link the kernel keeps, else `argv0` made absolute.
[[nodiscard]] std::filesystem::path runningExecutable(std::string_view argv0);

struct AssetSearch {
  std::optional<std::filesystem::path> folder;  // the first place that holds every file of the contents
  std::string problem;                          // otherwise one line: where it looked, what was wrong
};

// The first of `places` that holds every file of `contents` (paths below the folder).
[[nodiscard]] AssetSearch findAssetFolder(std::span<const std::filesystem::path> places,
                                          std::span<const std::string_view> contents);

}  // namespace platform

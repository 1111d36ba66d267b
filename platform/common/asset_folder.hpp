#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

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

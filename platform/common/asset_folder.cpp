#include "platform/common/asset_folder.hpp"

#include <string>
#include <system_error>

namespace platform {
namespace {

bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::filesystem::path> AssetFolder::find(std::string_view key,
                                                       std::initializer_list<std::string_view> extensions) const {
  if (key.empty()) return std::nullopt;
  std::filesystem::path exact = root_ / std::filesystem::path(key);
  if (isFile(exact)) return exact;
  for (const std::string_view extension : extensions) {
    std::filesystem::path candidate = root_ / std::filesystem::path(std::string(key) + std::string(extension));
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace platform

/*
 * Compiles an included list of string literals into a constant array and returns a view that stays
 * valid for the whole run.
 */
#include "app/asset_contents.hpp"

namespace app {
namespace {

constexpr std::string_view kContents[] = {
#include "asset_contents.inc"
};

}  // namespace

std::span<const std::string_view> assetContents() { return kContents; }

}  // namespace app

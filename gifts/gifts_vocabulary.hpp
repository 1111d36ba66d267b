#pragma once

#include <string_view>

#include "engine/math.hpp"
#include "model/scene_names.hpp"
#include "shell/scene_list.hpp"

// Names the gift behaviours look up at run time, and the looks they read or give. The scenes must
// use exactly these names; a lookup finds only active objects.
namespace gifts {

// The gift receiver's own tag, by which the episodes and the gift boxes find it.
inline constexpr std::string_view kReceiverTag = model::names::GiftsTag;
// The home page's controller object, refreshed when the cubby closes over the home page.
inline constexpr std::string_view kHomePageTag = model::names::HomePageTag;
// An episode's character presenter, refreshed when the cubby closes over an episode.
inline constexpr std::string_view kPresenterName = model::names::Presenter;
// The first-launch scene that the entry scene hands over to.
inline constexpr std::string_view kFirstLaunchScene = shell::sceneNameOf(shell::GameScene::FirstLaunch);

// The cubby's selected tab is grey, the other white; the owned-gifts display reads the vehicle
// tab's colour to tell which panel to open, so these exact values carry the choice.
inline constexpr engine::Color kSelectedTab = model::looks::SelectedTab;
// A panel item's normal look, and the mark of the item the character wears or rides.
inline constexpr engine::Color kPanelItemNormal = model::looks::PanelItemNormal;
inline constexpr float kWornMarkAlpha = model::looks::WornMark.a;

}  // namespace gifts

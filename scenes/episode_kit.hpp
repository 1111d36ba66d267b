#pragma once

#include <functional>

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "episodes/episode_events.hpp"
#include "episodes/item_activity.hpp"
#include "model/episodes.hpp"

// Helpers of the episode scenes: attaching the tap handler of an item kind and the controller of
// an episode by their tables, and reaching the controller's gift check, whose name differs in the
// jet episode.
namespace scenes {

// The typed handle that a behaviour's field holds.
template <class T>
[[nodiscard]] engine::Handle<T> handleOf(const T& behaviour) {
  return engine::Handle<T>(behaviour.handle().id());
}

// CakeActivity … VechActivity, by kind.
episodes::ItemActivity& addItemActivity(engine::GameObject& object, model::ItemKind kind);

// BirthdayEvents … WhenWingsFlyEvents, by episode.
episodes::EpisodeEvents& addEpisodeController(engine::GameObject& object, model::Episode episode);

// Runs the controller's gift check (CheckForGift, or CheckForGiftEvent in the jet episode) while
// the controller lives; the blast's finished event carries exactly one of these.
[[nodiscard]] std::function<void()> giftCheckOf(episodes::EpisodeEvents& controller);

}  // namespace scenes

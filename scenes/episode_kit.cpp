/*
 * Turns the model's enumerations into concrete behaviours for the episode scenes. One switch
 * attaches the tap handler of an item kind, another the controller of an episode, and a third
 * wraps that controller's gift check in a callable. The third casts down on the strength of the
 * second, so the controller must have come from addEpisodeController and its episode() must name
 * the class chosen there.
 */
#include "scenes/episode_kit.hpp"

#include <cassert>

#include "engine/animator.hpp"

namespace scenes {

episodes::ItemActivity& addItemActivity(engine::GameObject& object, model::ItemKind kind) {
  switch (kind) {
    case model::ItemKind::Cake:
      return object.addBehaviour<episodes::CakeActivity>();
    case model::ItemKind::Fork:
      return object.addBehaviour<episodes::ForkActivity>();
    case model::ItemKind::Gift:
      return object.addBehaviour<episodes::GiftActivity>();
    case model::ItemKind::Spoon:
      return object.addBehaviour<episodes::SpoonActivity>();
    case model::ItemKind::Hat:
      return object.addBehaviour<episodes::HatActivity>();
    case model::ItemKind::Vehicle:
      return object.addBehaviour<episodes::VechActivity>();
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point at a
  // kind added without a case. With asserts compiled out an outside value still gets a behaviour,
  // as the return type is a reference.
  assert(false && "ItemKind holds a value outside the enumeration");
  return object.addBehaviour<episodes::CakeActivity>();
}

episodes::EpisodeEvents& addEpisodeController(engine::GameObject& object, model::Episode episode) {
  switch (episode) {
    case model::Episode::Birthday:
      return object.addBehaviour<episodes::BirthdayEvents>();
    case model::Episode::BaseBall:
      return object.addBehaviour<episodes::BaseBallEvents>();
    case model::Episode::WhaleWatching:
      return object.addBehaviour<episodes::WhaleWatchingEvents>();
    case model::Episode::SpaceSoup:
      return object.addBehaviour<episodes::SpaceSoupEvents>();
    case model::Episode::JetPlate:
      return object.addBehaviour<episodes::JetPlateEvents>();
    case model::Episode::WhenWingsFly:
      return object.addBehaviour<episodes::WhenWingsFlyEvents>();
  }
  assert(false && "Episode holds a value outside the enumeration");
  return object.addBehaviour<episodes::BirthdayEvents>();
}

namespace {

// Serves the five controllers whose check is named CheckForGift. The static_cast tests nothing at
// run time, so Controller has to be the class the object really has.
template <class Controller>
std::function<void()> checkOf(episodes::EpisodeEvents& controller) {
  return engine::whileAlive(static_cast<Controller&>(controller), [](Controller& alive) { alive.CheckForGift(); });
}

}  // namespace

std::function<void()> giftCheckOf(episodes::EpisodeEvents& controller) {
  // The controller's class follows from its episode: addEpisodeController made it so.
  switch (controller.episode()) {
    case model::Episode::Birthday:
      return checkOf<episodes::BirthdayEvents>(controller);
    case model::Episode::BaseBall:
      return checkOf<episodes::BaseBallEvents>(controller);
    case model::Episode::WhaleWatching:
      return checkOf<episodes::WhaleWatchingEvents>(controller);
    case model::Episode::SpaceSoup:
      return checkOf<episodes::SpaceSoupEvents>(controller);
    case model::Episode::JetPlate:
      return engine::whileAlive(static_cast<episodes::JetPlateEvents&>(controller),
                                [](episodes::JetPlateEvents& alive) { alive.CheckForGiftEvent(); });
    case model::Episode::WhenWingsFly:
      return checkOf<episodes::WhenWingsFlyEvents>(controller);
  }
  // With asserts compiled out an outside value gives an empty function, and calling that throws
  // std::bad_function_call.
  assert(false && "Episode holds a value outside the enumeration");
  return {};
}

}  // namespace scenes

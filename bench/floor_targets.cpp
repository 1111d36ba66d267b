#include <array>

#include "bench/floors.hpp"
#include "engine/behaviour.hpp"

namespace bench {
namespace {

// As large as the engine's behaviour base, so that the floor's calls touch as much memory per
// call as the engine's calls to behaviours that have no fields of their own.
class EmptyTarget final : public FloorTarget {
public:
  void update() override {}

private:
  [[maybe_unused]] std::array<char, sizeof(engine::Behaviour) - sizeof(FloorTarget)> body_{};
};

}  // namespace

FloorTargets::FloorTargets(std::size_t count) {
  owned_.reserve(count);
  targets_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    targets_.push_back(owned_.emplace_back(std::make_unique<EmptyTarget>()).get());
  }
}

}  // namespace bench

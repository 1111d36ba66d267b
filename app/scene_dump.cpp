/*
 * Writes the live scene as indented text, one line for each object, by walking down from the
 * objects without a parent. Each line has the name, the tag, the world position and the screen
 * point, followed by what the object's sprites, images, texts and animators show at the moment.
 */
#include "app/scene_dump.hpp"

#include <fmt/format.h>

#include "app/targets.hpp"
#include "engine/animator.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace app {
namespace {

void describe(const engine::World& world, const engine::GameObject& object, int depth, std::string& out) {
  // Leaves out the children as well, since the walk does not go below an object that is skipped.
  if (!object.activeInHierarchy() || object.pendingDestroy()) return;
  const engine::Vec3 p = object.transform().position();
  const engine::Vec2 at = screenPointOf(world, object);
  // Pads an empty string to twice the depth: no space for a root, four spaces at depth 2.
  out += fmt::format("{:{}}{}", "", depth * 2, object.name());
  if (!object.tag().empty()) out += fmt::format(" [{}]", object.tag());
  out += fmt::format(" pos=({:.2f}, {:.2f}, {:.2f}) @{:.0f},{:.0f}", p.x, p.y, p.z, at.x, at.y);
  for (const auto& behaviour : object.behaviours()) {
    if (behaviour->destroyed()) continue;
    const engine::Behaviour* b = behaviour.get();
    // A behaviour that is switched off is still listed, with a mark, unlike an inactive object.
    const char* off = b->enabled() ? "" : " (off)";
    // The first type that fits decides what is written; a behaviour of another kind adds nothing
    // to the line.
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(b)) {
      out += fmt::format(" sprite={}#{}{}", sprite->sprite ? sprite->sprite->picture : "-", sprite->sortingOrder, off);
    } else if (const auto* image = dynamic_cast<const engine::Image*>(b)) {
      out += fmt::format(" image={}{}", image->sprite ? image->sprite->picture : "-", off);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(b)) {
      out += fmt::format(" text=\"{}\"{}", text->text, off);
    } else if (const auto* animator = dynamic_cast<const engine::Animator*>(b)) {
      out += fmt::format(" state={}{}", animator->currentState().empty() ? "-" : animator->currentState(), off);
    }
  }
  out += '\n';
  for (const engine::GameObject* child : object.children()) describe(world, *child, depth + 1, out);
}

}  // namespace

std::string dumpScene(const engine::World& world) {
  std::string out;
  for (const auto& object : world.objects()) {
    // Only roots start a walk. Children are reached through their parents, and starting at them
    // too would list them twice.
    if (!object->parent()) describe(world, *object, 0, out);
  }
  return out;
}

}  // namespace app

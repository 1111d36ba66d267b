#include "shell/open_links.hpp"

#include <string>
#include <string_view>

#include "engine/device.hpp"
#include "engine/link_filter.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace shell {

void OpenLinks::openingURL(std::string_view link) {
  const engine::LinkVerdict verdict = engine::checkLink(link);
  if (verdict != engine::LinkVerdict::Openable) {
    // The link itself is not repeated: it may hold anything.
    engine::debugLog("link button: nothing opens, " + std::string(engine::describe(verdict)));
    return;
  }
  world().device().openLink(link);
}

}  // namespace shell

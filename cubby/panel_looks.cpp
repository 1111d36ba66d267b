/*
 * Reads the stored outfit afresh on every update and writes the marks from it, so a change in the
 * store shows without this class being told.
 */
#include "cubby/panel_looks.hpp"

#include "cubby/cubby_vocabulary.hpp"
#include "engine/progress_store.hpp"
#include "model/outfit.hpp"
#include "model/progress.hpp"

namespace cubby {

void PanelLooks::onUpdate() {
  const model::Outfit outfit = model::readOutfit(store());
  const auto vehicle = outfit.vehicle();
  const auto prop = outfit.prop();
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    // Both panels share one index: with vehicle index 1 worn, i = 1 and i = 7 match, since 7 % 6
    // is 1.
    showWorn(vehicles[i], vehicle && vehicle->index() == i % kPanelSize);
  }
  for (std::size_t i = 0; i < props.size(); ++i) showWorn(props[i], prop && prop->index() == i);
  for (std::size_t tab = 0; tab < tabs.size(); ++tab) {
    const engine::Image* image = tabs[tab].get();
    engine::GameObject* glow = tabGlows[tab].get();
    if (!image || !glow) continue;
    // The tab image's colour is the only record of the selection here, so it must equal
    // kSelectedTab exactly.
    const bool selected = image->color == kSelectedTab;
    if (glow->activeSelf() != selected) glow->setActive(selected);
  }
}

void PanelLooks::showWorn(const Item& item, bool worn) {
  engine::Image* image = item.image.get();
  if (!image) return;
  image->color = worn ? kWornMark : kPanelItemNormal;
  engine::GameObject* badge = item.badge.get();
  if (badge && badge->activeSelf() != worn) badge->setActive(worn);
}

}  // namespace cubby

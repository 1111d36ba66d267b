#pragma once

#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"

namespace cubby {

// The cubby's headgear (goggles and helmets) and car picker. Each slot button copies its picture
// onto a changer object, shows that changer and hides the slot's placeholder; every operation is
// bound to a button of the scene. The `img` of a slot operation is the tapped slot button.
class PanelOpener final : public engine::Behaviour {
public:
  engine::Handle<engine::GameObject> GogglesPanel;
  engine::Handle<engine::GameObject> HelmatesPanel;
  engine::SpriteRef sprite1;
  engine::SpriteRef sprite2;
  engine::SpriteRef sprite3;
  engine::SpriteRef sprite4;
  engine::SpriteRef sprite5;
  engine::SpriteRef sprite6;
  engine::SpriteRef vehSprite1;
  engine::SpriteRef vehSprite2;
  engine::SpriteRef vehSprite3;
  engine::SpriteRef vehSprite4;
  engine::SpriteRef vehSprite5;
  engine::SpriteRef vehSprite6;
  engine::Handle<engine::GameObject> Goggle1;
  engine::Handle<engine::GameObject> Goggle2;
  engine::Handle<engine::GameObject> Goggle3;
  engine::Handle<engine::GameObject> Goggle4;
  engine::Handle<engine::GameObject> Goggle5;
  engine::Handle<engine::GameObject> Goggle6;
  engine::Handle<engine::GameObject> PanelImage;
  // Changers carry a sprite renderer that shows the chosen picture.
  engine::Handle<engine::GameObject> GoggleChanger;
  engine::Handle<engine::GameObject> GoggleChanger2;
  engine::Handle<engine::GameObject> HelmateChanger;
  engine::Handle<engine::GameObject> HelmateChanger2;
  engine::Handle<engine::GameObject> HelmateChanger3;
  engine::Handle<engine::GameObject> HelmateChanger4;
  engine::Handle<engine::GameObject> Drumlo1;
  engine::Handle<engine::GameObject> CarChanger1;
  engine::Handle<engine::GameObject> CarChanger2;
  engine::Handle<engine::GameObject> CarChanger3;
  engine::Handle<engine::GameObject> CarChanger4;
  engine::Handle<engine::GameObject> CarChanger5;
  engine::Handle<engine::GameObject> CarChanger6;
  engine::Handle<engine::GameObject> Vehicle1Dummy;
  engine::Handle<engine::GameObject> Vehicle2Dummy;
  engine::Handle<engine::GameObject> Vehicle3Dummy;
  engine::Handle<engine::GameObject> Vehicle4Dummy;
  engine::Handle<engine::GameObject> Vehicle5Dummy;
  engine::Handle<engine::GameObject> Vehicle6Dummy;
  engine::Handle<engine::GameObject> PGoggle;
  engine::Handle<engine::GameObject> PVechicle;

  void openGogglesPanel();
  void openHelmatesPanel();
  // Every headgear changer hidden, every headgear placeholder shown.
  void GoggleMenu();
  // Every car changer hidden, every car placeholder shown.
  void VachleMenu();

  void changeImg1(engine::Button& img);
  void changeImg2(engine::Button& img);
  void changeImg3(engine::Button& img);
  void changeImg4(engine::Button& img);
  void changeImg5(engine::Button& img);
  void changeImg6(engine::Button& img);

  void changeVehicle(engine::Button& img);
  void changeVehicle2(engine::Button& img);
  void changeVehicle3(engine::Button& img);
  void changeVehicle4(engine::Button& img);
  void changeVehicle5(engine::Button& img);
  void changeVehicle6(engine::Button& img);

};

}  // namespace cubby

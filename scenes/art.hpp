#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/sprite.hpp"
#include "model/characters.hpp"
#include "model/gifts.hpp"
#include "model/outfit.hpp"

// The game's pictures as sprites. A sprite's `picture` is its file under assets/ (with the
// extension), its `name` the picture name the game reads: gift pictures end in their gift number,
// vehicle pictures have names of exactly eight characters and prop pictures of at most seven.
// Sprites are made once per file and shared, so two calls for one picture give the same sprite.
namespace scenes {

// Any picture by its path under assets/, named after the file (without folder and extension).
// `pixelSize` is the picture's size at scale 1; left out, the folder's usual size is used.
[[nodiscard]] engine::SpriteRef art(std::string_view picture);
[[nodiscard]] engine::SpriteRef art(std::string_view picture, engine::Vec2 pixelSize);

// ---- Characters ----

// The character plain (no outfit, also for a broken outfit) or riding vehicle n / wearing prop n.
[[nodiscard]] engine::SpriteRef characterSprite(model::Character character, const model::Outfit& outfit = {});
// The four plain characters, by character index.
[[nodiscard]] std::vector<engine::SpriteRef> plainCharacterSprites();
// The character in each vehicle or in each prop, in gift-number order.
[[nodiscard]] std::vector<engine::SpriteRef> outfitSprites(model::Character character, model::GiftKind kind);
// The character's button on the selection screen and its little portrait.
[[nodiscard]] engine::SpriteRef characterButtonSprite(model::Character character);

// ---- Gifts ----

// Vehicle n as DL's own picture ("Drumlo_" + n) or as the other characters' ("Tweeko_" + n).
[[nodiscard]] engine::SpriteRef vehiclePicture(bool forDL, model::GiftNumber number);
// Prop n ("Prop_" + n), the same for every character.
[[nodiscard]] engine::SpriteRef propPicture(model::GiftNumber number);
// Picture sets of six, in gift-number order.
[[nodiscard]] std::vector<engine::SpriteRef> vehiclePictureSet(bool forDL);
[[nodiscard]] std::vector<engine::SpriteRef> propPictureSet();
// Whether `name` is a well-formed gift picture name of that kind.
[[nodiscard]] bool isVehiclePictureName(std::string_view name);
[[nodiscard]] bool isPropPictureName(std::string_view name);

// The closed gift box, in one colour per box.
[[nodiscard]] engine::SpriteRef giftBoxSprite(model::GiftBox box);
// The front of the open box that the offered gift stands in.
[[nodiscard]] engine::SpriteRef giftBoxFrontSprite(model::GiftBox box);

// ---- Effects and shadows ----

enum class Effect : std::uint8_t {
  Fire,           // behind a flying vehicle
  Bubbles,        // around the bubble cab
  JetFire,        // one jet of the astronaut's backpack
  Wand,           // the magician's sparkling wand
  Wings,          // the fire-fighter's wings
  Sparkle,        // a burst of stars (selection, rewards)
  Trail,          // the tweeko trail on the selection screen
  BigShadow,      // under a character on the ground in a big vehicle
  SmallShadow,    // under a character on foot
  VehicleShadow,  // under a small vehicle
  Tweeko,         // the little companion that talks beside the character
  TouchRing,      // the soft ring where a tap found nothing
  Hand,           // a pointing hand that shows what to tap first
  Eye,            // the white of a drifting cloud's eye
  Pupil,          // and its pupil, which looks toward the viewer
};
[[nodiscard]] engine::SpriteRef effectSprite(Effect effect);

// ---- Buttons: big, round and wordless ----

enum class Icon : std::uint8_t {
  Play,
  Stop,
  Restart,
  Skip,
  Yes,
  No,
  Back,
  Home,
  Cubby,
  Parents,
  Music,
  Okay,
  VehicleTab,
  PropTab,
  Leave,
  Accept,
  Retry,
  Link,
  Close,
  Characters,
  Goggles,
  Helmets,
  Cars,
  Blank,  // a plain round button that carries a number (the parents' gate)
};
[[nodiscard]] engine::SpriteRef iconSprite(Icon icon);
// The six episode buttons of the home page, by episode (model::kEpisodes order).
[[nodiscard]] engine::SpriteRef episodeButtonSprite(std::size_t episodeIndex);

// ---- Backgrounds (1920 x 1080) ----

// IntroPoster is the theme-song video's first picture, shown while the video is stopped.
enum class Backdrop : std::uint8_t {
  Terms,
  Intro,
  Selection,
  Home,
  Cubby,
  Panel,
  Confirm,
  Gate,
  TermsFrame,
  IntroPoster,
};
[[nodiscard]] engine::SpriteRef backdropSprite(Backdrop backdrop);

// The splash's parts, each at its own size: it is the first thing the game draws.
enum class SplashPart : std::uint8_t { Sun, Cloud, Hills };
[[nodiscard]] engine::SpriteRef splashSprite(SplashPart part);

// Every picture file the builders above can hand out (for the asset check).
[[nodiscard]] std::vector<engine::SpriteRef> everyFamilySprite();

}  // namespace scenes

/*
 * Turns characters, gifts and picture enumerations into sprites by composing a file path and
 * choosing a name and size. The builders all end in cachedSprite, whose map lives for the whole
 * run and is keyed by path alone, so name and size come from whoever asks first. Vehicle and prop
 * pictures call it directly because their names differ from their files; the others go through
 * art(), which names the sprite after its file. everyFamilySprite runs the builders over their
 * whole tables.
 */
#include "scenes/art.hpp"

#include <fmt/format.h>

#include <cassert>
#include <cctype>
#include <map>
#include <string>

#include "model/episodes.hpp"

namespace scenes {
namespace {

using engine::Vec2;

constexpr Vec2 kScreen{1920.0f, 1080.0f};

// The usual size of a picture by its folder, for pictures asked for by path alone.
struct FolderSize {
  std::string_view folder;
  Vec2 size;
};
constexpr std::array<FolderSize, 9> kFolderSizes{{
    {"art/characters/", {360.0f, 480.0f}},
    {"art/vehicles/", {240.0f, 180.0f}},
    {"art/props/", {200.0f, 200.0f}},
    {"art/gifts/", {320.0f, 320.0f}},
    {"art/effects/", {200.0f, 200.0f}},
    {"art/ui/", {160.0f, 160.0f}},
    {"art/backgrounds/", kScreen},
    {"art/hub/", {400.0f, 400.0f}},
    {"art/episodes/", {400.0f, 400.0f}},
}};

Vec2 usualSize(std::string_view picture) {
  // The slash at the end of each row makes only whole folder names match. A path such as
  // "art/effects/eye.svg" would give 200 x 200 here, which is why effectSprite passes its own
  // size, 60 x 60 for that one.
  for (const FolderSize& row : kFolderSizes) {
    if (picture.starts_with(row.folder)) return row.size;
  }
  return {100.0f, 100.0f};
}

std::string_view fileStem(std::string_view picture) {
  // Works on views only: "art/props/prop_3.svg" loses its folder, then its extension, and gives
  // "prop_3". The folder goes first, so a dot in a folder name cannot cut the path short. The
  // result points into the caller's text; cachedSprite copies it.
  const std::size_t slash = picture.rfind('/');
  if (slash != std::string_view::npos) picture.remove_prefix(slash + 1);
  const std::size_t dot = picture.rfind('.');
  if (dot != std::string_view::npos) picture.remove_suffix(picture.size() - dot);
  return picture;
}

// One sprite per file for the whole run; the first request fixes its name and size.
engine::SpriteRef cachedSprite(std::string_view picture, std::string_view name, Vec2 pixelSize) {
  static std::map<std::string, engine::SpriteRef, std::less<>> cache;
  // The transparent comparator lets the view be looked up without building a string. A hit ignores
  // name and pixelSize: if "art/gifts/gift_box_front_1.svg" were first asked for by path alone, it
  // would keep the folder's 320 x 320, and giftBoxFrontSprite would get that instead of its 320 x
  // 180.
  if (const auto found = cache.find(picture); found != cache.end()) return found->second;
  engine::SpriteRef sprite = engine::makeSprite(std::string(name), std::string(picture), pixelSize);
  cache.emplace(std::string(picture), sprite);
  return sprite;
}

std::string lowerCode(model::Character character) {
  std::string code(model::characterCode(character));
  // std::tolower needs a value in the range of unsigned char; a plain char may be negative.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

constexpr Vec2 kOutfitSize{480.0f, 480.0f};
constexpr Vec2 kCharacterSize{360.0f, 480.0f};
// Seven characters before the number, so a one-digit number gives the eight that
// isVehiclePictureName tests for.
constexpr std::string_view kDLVehiclePrefix = "Drumlo_";
constexpr std::string_view kVehiclePrefix = "Tweeko_";
constexpr std::string_view kPropPrefix = "Prop_";

// Rows follow the order of Effect, here and in kEffectSizes, as the tables below follow their own
// enumerations: the enumerator's value is the index. A new enumerator needs a row at the same
// place in each of its tables. Too many entries for the declared count fail to compile, but too
// few leave empty names at the end.
constexpr std::array<std::string_view, 15> kEffectFiles{
    "fire",         "bubbles",        "jet_fire", "wand",       "wings", "sparkle", "trail",   "shadow_big",
    "shadow_small", "shadow_vehicle", "tweeko",   "touch_ring", "hand",  "eye",     "pupil"};
constexpr std::array<Vec2, 15> kEffectSizes{{{220.0f, 160.0f},
                                             {320.0f, 320.0f},
                                             {80.0f, 180.0f},
                                             {120.0f, 200.0f},
                                             {360.0f, 240.0f},
                                             {300.0f, 300.0f},
                                             {600.0f, 200.0f},
                                             {360.0f, 80.0f},
                                             {220.0f, 60.0f},
                                             {260.0f, 60.0f},
                                             {160.0f, 160.0f},
                                             {200.0f, 200.0f},
                                             {160.0f, 160.0f},
                                             {60.0f, 60.0f},
                                             {28.0f, 28.0f}}};

constexpr std::array<std::string_view, 24> kIconFiles{
    "play",  "stop",    "restart", "skip",       "yes",         "no",       "back",  "home",
    "cubby", "parents", "music",   "okay",       "tab_vehicle", "tab_prop", "leave", "accept",
    "retry", "link",    "close",   "characters", "goggles",     "helmets",  "cars",  "blank"};

constexpr std::array<std::string_view, 10> kBackdropFiles{
    "terms", "intro", "selection", "home", "cubby", "panel", "confirm", "gate", "terms_frame", "intro_poster"};
constexpr std::array<std::string_view, 3> kSplashFiles{"splash_sun", "splash_cloud", "splash_hills"};
constexpr std::array<engine::Vec2, 3> kSplashSizes{{{180.0f, 180.0f}, {290.0f, 130.0f}, {1920.0f, 440.0f}}};

template <class Enum, std::size_t N>
std::string_view rowOf(const std::array<std::string_view, N>& table, Enum value) {
  // The caller must pass a declared enumerator: the range check is an assert and disappears under
  // NDEBUG.
  const auto row = static_cast<std::size_t>(value);
  assert(row < N && "a picture enumeration holds a value outside its table");
  return table[row];
}

}  // namespace

engine::SpriteRef art(std::string_view picture) { return art(picture, usualSize(picture)); }

engine::SpriteRef art(std::string_view picture, engine::Vec2 pixelSize) {
  return cachedSprite(picture, fileStem(picture), pixelSize);
}

engine::SpriteRef characterSprite(model::Character character, const model::Outfit& outfit) {
  const std::string code = lowerCode(character);
  // A vehicle is tried before a prop; an outfit that yields neither number falls through to the
  // plain picture.
  if (const auto number = outfit.vehicle()) {
    return art(fmt::format("art/characters/{}_vehicle_{}.svg", code, number->value()), kOutfitSize);
  }
  if (const auto number = outfit.prop()) {
    return art(fmt::format("art/characters/{}_prop_{}.svg", code, number->value()), kOutfitSize);
  }
  return art(fmt::format("art/characters/{}.svg", code), kCharacterSize);
}

std::vector<engine::SpriteRef> plainCharacterSprites() {
  std::vector<engine::SpriteRef> sprites;
  for (const model::CharacterInfo& info : model::kCharacters) sprites.push_back(characterSprite(info.character));
  return sprites;
}

std::vector<engine::SpriteRef> outfitSprites(model::Character character, model::GiftKind kind) {
  std::vector<engine::SpriteRef> sprites;
  for (const model::GiftNumber number : model::kGiftNumbers) {
    const model::Outfit outfit =
        kind == model::GiftKind::Vehicle ? model::Outfit::vehicle(number) : model::Outfit::prop(number);
    sprites.push_back(characterSprite(character, outfit));
  }
  return sprites;
}

engine::SpriteRef characterButtonSprite(model::Character character) {
  return art(fmt::format("art/characters/{}_button.svg", lowerCode(character)), {260.0f, 260.0f});
}

engine::SpriteRef vehiclePicture(bool forDL, model::GiftNumber number) {
  // For number 3 this gives the file "dl_vehicle_3.svg" with the name "Drumlo_3", or
  // "vehicle_3.svg" with "Tweeko_3". Going through art() would name them after their files, and
  // "vehicle_3" has nine characters, which isVehiclePictureName turns down.
  const std::string picture = forDL ? fmt::format("art/vehicles/dl_vehicle_{}.svg", number.value())
                                    : fmt::format("art/vehicles/vehicle_{}.svg", number.value());
  const std::string name = fmt::format("{}{}", forDL ? kDLVehiclePrefix : kVehiclePrefix, number.value());
  return cachedSprite(picture, name, {240.0f, 180.0f});
}

engine::SpriteRef propPicture(model::GiftNumber number) {
  return cachedSprite(fmt::format("art/props/prop_{}.svg", number.value()),
                      fmt::format("{}{}", kPropPrefix, number.value()), {200.0f, 200.0f});
}

std::vector<engine::SpriteRef> vehiclePictureSet(bool forDL) {
  std::vector<engine::SpriteRef> set;
  for (const model::GiftNumber number : model::kGiftNumbers) set.push_back(vehiclePicture(forDL, number));
  return set;
}

std::vector<engine::SpriteRef> propPictureSet() {
  std::vector<engine::SpriteRef> set;
  for (const model::GiftNumber number : model::kGiftNumbers) set.push_back(propPicture(number));
  return set;
}

bool isVehiclePictureName(std::string_view name) {
  // The number test is the same for both kinds, so length tells them apart: "Tweeko_3" and
  // "Drumlo_3" have eight characters, "Prop_3" has six.
  return name.size() == 8 && model::giftNumberFromPictureName(name).has_value();
}

bool isPropPictureName(std::string_view name) {
  return !name.empty() && name.size() <= 7 && model::giftNumberFromPictureName(name).has_value();
}

engine::SpriteRef giftBoxSprite(model::GiftBox box) {
  return art(box == model::GiftBox::First ? "art/gifts/gift_box_1.svg" : "art/gifts/gift_box_2.svg");
}

engine::SpriteRef giftBoxFrontSprite(model::GiftBox box) {
  return art(box == model::GiftBox::First ? "art/gifts/gift_box_front_1.svg" : "art/gifts/gift_box_front_2.svg",
             {320.0f, 180.0f});
}

engine::SpriteRef effectSprite(Effect effect) {
  const auto row = static_cast<std::size_t>(effect);
  return art(fmt::format("art/effects/{}.svg", rowOf(kEffectFiles, effect)), kEffectSizes[row]);
}

engine::SpriteRef iconSprite(Icon icon) { return art(fmt::format("art/ui/{}.svg", rowOf(kIconFiles, icon))); }

engine::SpriteRef episodeButtonSprite(std::size_t episodeIndex) {
  assert(episodeIndex < model::kEpisodes.size() && "there are six episodes");
  std::string code(model::kEpisodes[episodeIndex].code);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return art(fmt::format("art/ui/episode_{}.svg", code), {260.0f, 260.0f});
}

engine::SpriteRef backdropSprite(Backdrop backdrop) {
  return art(fmt::format("art/backgrounds/{}.svg", rowOf(kBackdropFiles, backdrop)), kScreen);
}

engine::SpriteRef splashSprite(SplashPart part) {
  return art(fmt::format("art/backgrounds/{}.svg", rowOf(kSplashFiles, part)), kSplashSizes[static_cast<std::size_t>(part)]);
}

std::vector<engine::SpriteRef> everyFamilySprite() {
  // Calling the builders instead of listing paths gives each sprite its own name and size even
  // when this runs first. With four characters, two gift kinds and six gifts that is 4 x 14
  // character pictures, 12 vehicles and 6 props. The loops over the file tables use the tables'
  // sizes, so a new row is included without a change here.
  std::vector<engine::SpriteRef> all = plainCharacterSprites();
  for (const model::CharacterInfo& info : model::kCharacters) {
    for (const model::GiftKind kind : model::kGiftKinds) {
      // The temporary vector lives until its loop ends, so its sprites can be moved out; the cache
      // keeps its own copies.
      for (engine::SpriteRef& sprite : outfitSprites(info.character, kind)) all.push_back(std::move(sprite));
    }
    all.push_back(characterButtonSprite(info.character));
  }
  for (const bool forDL : {true, false}) {
    for (engine::SpriteRef& sprite : vehiclePictureSet(forDL)) all.push_back(std::move(sprite));
  }
  for (engine::SpriteRef& sprite : propPictureSet()) all.push_back(std::move(sprite));
  all.push_back(giftBoxSprite(model::GiftBox::First));
  all.push_back(giftBoxSprite(model::GiftBox::Second));
  all.push_back(giftBoxFrontSprite(model::GiftBox::First));
  all.push_back(giftBoxFrontSprite(model::GiftBox::Second));
  for (std::size_t i = 0; i < kEffectFiles.size(); ++i) all.push_back(effectSprite(static_cast<Effect>(i)));
  for (std::size_t i = 0; i < kIconFiles.size(); ++i) all.push_back(iconSprite(static_cast<Icon>(i)));
  for (std::size_t i = 0; i < model::kEpisodes.size(); ++i) all.push_back(episodeButtonSprite(i));
  for (std::size_t i = 0; i < kBackdropFiles.size(); ++i) all.push_back(backdropSprite(static_cast<Backdrop>(i)));
  for (std::size_t i = 0; i < kSplashFiles.size(); ++i) all.push_back(splashSprite(static_cast<SplashPart>(i)));
  return all;
}

}  // namespace scenes

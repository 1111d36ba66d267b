#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "model/episodes.hpp"

// What makes the six episode scenes look, sound and move differently. One builder reads a row of
// this table; everything the rows share (where the items stand, how a puzzle is laid out) is
// fixed beside it.
namespace scenes {

struct EpisodeLook {
  model::Episode episode;
  std::string_view folder;  // the episode's pictures: assets/art/episodes/<folder>/
  engine::Color curtain;    // the colour the scene fades to on the way home
  float cloudSpeed;         // world units a second of the scrolling sky
  float hoverSpeed;         // how fast a floating character rises and sinks
  float blastDelay;         // seconds from an item's final view to its blast
  float giftBlastDelay;     // the gift's final view runs a little longer
};

inline constexpr std::array<EpisodeLook, model::kEpisodes.size()> kEpisodeLooks{{
    {model::Episode::Birthday, "ba", {1.0f, 0.78f, 0.86f, 1.0f}, 0.35f, 0.45f, 1.2f, 1.6f},
    {model::Episode::BaseBall, "bb", {0.62f, 0.86f, 0.55f, 1.0f}, 0.5f, 0.5f, 1.2f, 2.0f},
    {model::Episode::WhaleWatching, "ww", {0.55f, 0.80f, 0.98f, 1.0f}, 0.25f, 0.35f, 1.3f, 1.6f},
    {model::Episode::SpaceSoup, "ss", {0.36f, 0.30f, 0.62f, 1.0f}, 0.6f, 0.3f, 1.2f, 1.6f},
    {model::Episode::JetPlate, "jp", {0.98f, 0.82f, 0.45f, 1.0f}, 0.8f, 0.55f, 1.1f, 1.8f},
    {model::Episode::WhenWingsFly, "wf", {0.72f, 0.90f, 0.62f, 1.0f}, 0.4f, 0.4f, 1.2f, 1.6f},
}};

static_assert([] {
  for (std::size_t i = 0; i < kEpisodeLooks.size(); ++i) {
    if (static_cast<std::size_t>(kEpisodeLooks[i].episode) != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const EpisodeLook& episodeLook(model::Episode episode) {
  return kEpisodeLooks[static_cast<std::size_t>(model::episodeInfo(episode).episode)];
}

// ---- The room: where things stand in the camera's home view (world units, centre at 0, 0) ----

// By item kind, cake … vehicle: a row of five along the wall, the vehicle on the floor.
inline constexpr std::array<engine::Vec3, model::kItemKinds.size()> kItemPlaces{{
    {-6.8f, 1.6f, 0.0f},
    {-3.6f, 2.4f, 0.0f},
    {-0.4f, 1.6f, 0.0f},
    {2.8f, 2.4f, 0.0f},
    {6.0f, 1.6f, 0.0f},
    {5.2f, -2.6f, 0.0f},
}};
inline constexpr engine::Vec2 kItemPixels{300.0f, 300.0f};

inline constexpr engine::Vec3 kCharacterPlace{-2.0f, -2.3f, 0.0f};
inline constexpr float kCharacterScale = 0.62f;
inline constexpr engine::Vec3 kShadowPlace{-2.0f, -4.15f, 0.0f};
// The floating character rises this far above its place and sinks back.
inline constexpr float kHoverHeight = 0.45f;

inline constexpr engine::Vec3 kSpinnerPlace{8.5f, -0.8f, 0.0f};
inline constexpr engine::Vec3 kFacingFlowerPlace{1.3f, -3.9f, 0.0f};

// The stars of the side activity lie on the floor; their places hang on the wall above them. A
// star is a finger wide on a phone.
inline constexpr std::array<engine::Vec3, 3> kStarPlaces{
    {{-8.7f, -4.6f, 0.0f}, {-7.2f, -4.6f, 0.0f}, {-5.7f, -4.6f, 0.0f}}};
inline constexpr std::array<engine::Vec3, 3> kStarHoles{
    {{-8.6f, -1.5f, 0.0f}, {-7.1f, -1.9f, 0.0f}, {-5.6f, -1.5f, 0.0f}}};
inline constexpr engine::Vec2 kStarPixels{150.0f, 150.0f};

// The scrolling sky is two identical screens wide; one scroll cycle is one screen.
inline constexpr float kScreenWidth = 19.2f;
inline constexpr engine::Vec3 kCloudsStart{-9.6f, 4.3f, 0.0f};

// ---- The puzzles: one board per item, side by side to the right of the room ----

inline constexpr float kBoardSpacing = 30.0f;

// One board's layout, in world units around the board's centre. The finished picture is a square;
// its pieces are upright strips of it. A shuffle scatters the pieces over one tray (the start
// points), and a piece let go away from its place glides home to the other tray, where each piece
// has a place of its own: a returning piece never lands on another.
struct PuzzleLayout {
  float pictureSize;    // the finished picture's side (the board's dashed square is a little larger)
  float trayCentreX;    // the trays' centres: -x holds the start points, +x the homes
  float trayWidth;      // the pieces of one puzzle lie side by side across a tray
  float snapTolerance;  // a piece let go this close to its place (per axis) snaps in: generous for small hands
  float dragScale;      // a dragged piece grows a little under the finger
};
inline constexpr PuzzleLayout kPuzzle{5.6f, 6.2f, 5.6f, 1.0f, 1.08f};

// The most pieces a puzzle may have: a tray holds this many strips, each at least as wide as a
// finger on a phone.
inline constexpr int kMostPieces = 4;

enum class Tray : std::uint8_t { Start, Home };

// Where piece `slot` of a puzzle of `count` pieces lies in a tray.
[[nodiscard]] constexpr engine::Vec3 trayPlace(Tray tray, int slot, int count) {
  const float width = kPuzzle.trayWidth / static_cast<float>(count);
  const float x = -kPuzzle.trayWidth * 0.5f + width * (static_cast<float>(slot) + 0.5f);
  const float centre = tray == Tray::Start ? -kPuzzle.trayCentreX : kPuzzle.trayCentreX;
  return {centre + x, 0.0f, 0.0f};
}

// The camera glides to a board and back in this time; the pieces show once it has arrived.
inline constexpr float kCameraGlide = 0.8f;
inline constexpr float kCameraStateLength = 1.0f;

// Camera positions: the room, and the board of each item.
inline constexpr engine::Vec3 kRoomView{0.0f, 0.0f, -10.0f};
[[nodiscard]] constexpr engine::Vec3 boardCentre(model::ItemKind kind) {
  return {kBoardSpacing * static_cast<float>(model::itemKindInfo(kind).index + 1), 0.0f, 0.0f};
}
[[nodiscard]] constexpr engine::Vec3 boardView(model::ItemKind kind) {
  return boardCentre(kind) + engine::Vec3{0.0f, 0.0f, -10.0f};
}

// ---- Timings ----

inline constexpr float kBlastSeconds = 1.4f;  // the blast stays this long, then the item is done
inline constexpr float kIdlePromptSeconds = 20.0f;
inline constexpr float kLeavingSeconds = 1.0f;  // the fade to the curtain before home loads

// ---- Pictures ----

// "art/episodes/<folder>/<file>".
[[nodiscard]] std::string episodePicture(const EpisodeLook& look, std::string_view file);
// "art/episodes/common/<file>".
[[nodiscard]] std::string commonPicture(std::string_view file);
// The file stem of an item's pictures: "cake", "fork", "gift", "spoon", "hat", "car".
[[nodiscard]] std::string_view itemFileStem(model::ItemKind kind);

}  // namespace scenes

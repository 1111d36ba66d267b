// Each episode sounds like its own place: every touch of the child in it, from the item tap to the
// blast, plays that episode's own sound, and the general tick never sounds over one of them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "model/episodes.hpp"
#include "model/store_keys.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "puzzle/puzzle_tags.hpp"
#include "puzzle/randomspan.hpp"
#include "scenes/build_list.hpp"
#include "scenes/episode_looks.hpp"
#include "shell/press_answer.hpp"
#include "tests/scenes/episode_entry.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using model::Episode;
using model::ItemKind;

// The episode and the stem its sound files start with.
struct Palette {
  Episode episode;
  std::string_view stem;
};

constexpr std::array<Palette, 6> kPalettes{{{Episode::Birthday, "ba"},
                                            {Episode::BaseBall, "bb"},
                                            {Episode::WhaleWatching, "ww"},
                                            {Episode::SpaceSoup, "ss"},
                                            {Episode::JetPlate, "jp"},
                                            {Episode::WhenWingsFly, "wf"}}};

std::string paletteName(const ::testing::TestParamInfo<Palette>& info) { return std::string(info.param.stem); }

class EpisodeSoundsTest : public support::SceneFixture, public ::testing::WithParamInterface<Palette> {
protected:
  const model::EpisodeInfo& info() const { return model::episodeInfo(GetParam().episode); }

  // The way the game reaches an episode, with the press answer of the entry scene along.
  void SetUp() override {
    support::enterEpisodeFromEntryScene(world, store, info());
  }

  // The file of the episode's sound `what` ("snap", "blast", ...).
  [[nodiscard]] std::string file(std::string_view what) const {
    return fmt::format("sound/{}_{}.ogg", GetParam().stem, what);
  }

  void expectSounding(const engine::GameObject& object, std::string_view what) const {
    const auto* source = object.getBehaviour<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << object.name();
    ASSERT_NE(source->clip(), nullptr) << object.name() << " has no clip for " << what;
    EXPECT_EQ(source->clip()->name, file(what)) << object.name();
    EXPECT_TRUE(source->isPlaying()) << object.name() << " " << what;
  }

  [[nodiscard]] bool ticking() const {
    const auto* answer = world.findBehaviour<shell::PressAnswer>();
    const engine::AudioSource* tick = answer ? answer->tick.get() : nullptr;
    return tick && tick->isPlaying();
  }

  engine::GameObject& named(const std::string& name) const {
    engine::GameObject* object = world.find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  std::vector<engine::GameObject*> piecesOf(ItemKind kind) const {
    const engine::GameObject* root = kind == ItemKind::Fork ? world.findWithTag(puzzle::kForkPuzzleTag)
                                                            : world.find(model::itemKindInfo(kind).clickedObject);
    std::vector<engine::GameObject*> pieces;
    for (const auto& handle : root->getBehaviour<puzzle::randomspan>()->dragPieces) pieces.push_back(handle.get());
    return pieces;
  }

  static engine::Vec3 placeOf(const engine::GameObject& piece) {
    return piece.getBehaviour<puzzle::PuzzlePiece>()->targetPiecePosition.get()->transform().position();
  }
};

TEST_P(EpisodeSoundsTest, AnItemsTurnSoundsLikeTheEpisodeFromTheTapToTheBlast) {
  engine::GameObject& cake = named("CakeItem");
  press(cake);
  expectSounding(cake, "item_tap");
  EXPECT_FALSE(ticking()) << "the item's own sound is its answer";
  release(cake);
  advance(2.2f);

  const std::vector<engine::GameObject*> pieces = piecesOf(ItemKind::Cake);
  ASSERT_FALSE(pieces.empty());
  engine::GameObject& first = *pieces.front();
  press(first);
  expectSounding(first, "pick_up");
  EXPECT_FALSE(ticking());
  release(first);  // let go in the start tray, far from its place
  expectSounding(first, "wrong");
  advance(1.0f);

  for (engine::GameObject* piece : pieces) {
    drag(*piece, placeOf(*piece));
    expectSounding(*piece, "snap");
  }
  expectSounding(named(std::string(info().controllerClass)), "solved");

  advance(1.0f + scenes::episodeLook(GetParam().episode).blastDelay + 0.1f);
  expectSounding(named("Blast"), "blast");
}

// The stars on the wall are a little puzzle of their own, played with a finger.
TEST_P(EpisodeSoundsTest, AStarPutBackOnTheWallSoundsLikeTheEpisodesPieces) {
  engine::GameObject& star = named("Star1");
  const engine::Vec3 from = star.transform().position();
  const engine::Vec3 to = named("StarPlace1").transform().position();
  touch(0, engine::TouchPhase::Began, screenOf(from));
  expectSounding(star, "pick_up");
  EXPECT_FALSE(ticking());
  for (int i = 1; i <= 20; ++i) {
    touch(0, engine::TouchPhase::Moved, screenOf(from + (to - from) * (static_cast<float>(i) / 20.0f)));
  }
  touch(0, engine::TouchPhase::Ended, screenOf(to));
  expectSounding(star, "snap");
}

INSTANTIATE_TEST_SUITE_P(AllEpisodes, EpisodeSoundsTest, ::testing::ValuesIn(kPalettes), paletteName);

}  // namespace

// The game's sound files against its sound list: the game times the opening, the idle prompts
// and the goodbye by the lengths the list gives, so every file must last exactly that long, at
// the rate the mixer plays without resampling (resampling shortens a clip). The lengths are read
// from the files' Ogg pages: the last page's granule position is the clip's length in samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "model/episodes.hpp"
#include "scenes/episode_sounds.hpp"
#include "scenes/sounds.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMixerRate = 48000;
constexpr double kSampleSlack = 1.0 / kMixerRate;
constexpr std::uintmax_t kSoundBudgetBytes = 3'000'000;

fs::path assetsFolder() {
  return fs::path(std::source_location::current().file_name()).parent_path().parent_path().parent_path() / "assets";
}

struct OggVorbis {
  std::uint32_t rate = 0;
  std::uint64_t samples = 0;
  [[nodiscard]] double seconds() const { return rate ? static_cast<double>(samples) / rate : 0.0; }
};

std::uint64_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Walks the Ogg pages: the first holds the Vorbis identification header with the rate, the last
// carries the total sample count. Nothing when the file is not Ogg Vorbis.
std::optional<OggVorbis> readOggVorbis(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  constexpr std::size_t kHeader = 27;
  OggVorbis found;
  std::size_t at = 0;
  while (at + kHeader <= bytes.size() && bytes[at] == 'O' && bytes[at + 1] == 'g' && bytes[at + 2] == 'g' &&
         bytes[at + 3] == 'S') {
    const std::size_t segments = bytes[at + 26];
    if (at + kHeader + segments > bytes.size()) return std::nullopt;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + kHeader + i];
    const std::size_t packet = at + kHeader + segments;
    if (at == 0) {
      // "\x01vorbis", a version of 4 bytes, the channel count, then the rate.
      if (body < 16 || bytes[packet] != 1 || std::string(bytes.begin() + static_cast<long>(packet) + 1,
                                                         bytes.begin() + static_cast<long>(packet) + 7) != "vorbis") {
        return std::nullopt;
      }
      found.rate = static_cast<std::uint32_t>(littleEndian(bytes, packet + 12, 4));
    }
    found.samples = littleEndian(bytes, at + 6, 8);
    at = packet + body;
  }
  if (at != bytes.size() || found.rate == 0) return std::nullopt;
  return found;
}

TEST(SoundFilesTest, EveryListedSoundLastsWhatTheListSaysAtTheMixersRate) {
  for (const engine::AudioClipRef& clip : scenes::everySound()) {
    const std::optional<OggVorbis> file = readOggVorbis(assetsFolder() / clip->name);
    ASSERT_TRUE(file.has_value()) << clip->name << " is missing or not Ogg Vorbis";
    EXPECT_EQ(file->rate, kMixerRate) << clip->name;
    EXPECT_NEAR(file->seconds(), clip->length, kSampleSlack) << clip->name;
  }
}

TEST(SoundFilesTest, EveryShippedSoundIsListedAndAllFitTheDownloadBudget) {
  std::set<std::string> listed;
  for (const engine::AudioClipRef& clip : scenes::everySound()) listed.insert(clip->name);
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(assetsFolder() / "sound")) {
    EXPECT_TRUE(listed.contains("sound/" + entry.path().filename().string()))
        << entry.path().filename() << " is shipped but no scene can play it";
    bytes += entry.file_size();
  }
  EXPECT_LE(bytes, kSoundBudgetBytes);
}

TEST(SoundFilesTest, EachEpisodeHasAPaletteOfItsOwn) {
  std::set<std::string_view> seen;
  for (const model::EpisodeInfo& info : model::kEpisodes) {
    const scenes::EpisodeSounds& palette = scenes::episodeSounds(info.episode);
    for (const std::string_view name : {palette.music, palette.itemTap, palette.pickUp, palette.snap,
                                        palette.wrongPlace, palette.solved, palette.blast}) {
      EXPECT_TRUE(seen.insert(name).second) << name << " is shared by two episodes or two uses";
      EXPECT_TRUE(fs::is_regular_file(assetsFolder() / "sound" / (std::string(name) + ".ogg"))) << name;
    }
  }
}

}  // namespace

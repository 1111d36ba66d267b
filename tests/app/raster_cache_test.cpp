// Pictures' rasters kept on disk between runs: a later run draws, pixel for pixel, what an earlier
// one rasterised; a kept file damaged in any way is removed and the picture rasterised again; the
// folder is the player's alone and keeps within its budget.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "platform/sdl/raster_cache.hpp"
#include "platform/sdl/sdl_offscreen.hpp"
#include "platform/sdl/sdl_picture_cache.hpp"
#include "platform/common/store_location.hpp"
#include "tests/app/frontend_support.hpp"

namespace {

namespace fs = std::filesystem;
using frontend_test::TemporaryFolder;

// key() looks rasters up by these sizes, so they must be ones PictureCache does not round up: 100,
// for one, would be rasterised at 108 and the lookup would miss it.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)"
    R"(<circle cx="20" cy="24" r="18" fill="#ff7a1f"/>)"
    R"(<rect x="40" y="4" width="20" height="40" fill="#4f7cff" opacity="0.5"/></svg>)";

// The mask drops the file type bits. A path that cannot be read gives 0, which equals none of the
// permissions expected below.
std::uintmax_t permissionsOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777U) : 0;
}

class RasterCacheTest : public testing::Test {
protected:
  // Members are made before this body runs, so `assets` exists although it is declared below. The
  // temporary stream closes at the end of the statement, leaving the whole picture on disk.
  RasterCacheTest() { std::ofstream(assets.path() / "picture.svg") << kSvg; }

  TemporaryFolder assets{"raster-assets"};
  TemporaryFolder scratch{"rasters"};
  const fs::path folder = scratch.path() / "cache" / "pictures";  // made by the cache itself
  platform::OffscreenTarget target{kWidth, kHeight};

  // Every pixel of `texture` copied alone onto the cleared target.
  std::vector<std::uint32_t> pixelsOf(SDL_Texture* texture) {
    // Clearing to nothing and copying without blending keeps the texture's own alpha. Blended, the
    // half transparent rectangle would be mixed with the target, and different textures could look
    // alike.
    SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 0);
    SDL_RenderClear(target.renderer());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(target.renderer(), texture, nullptr, nullptr);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(target.pixel(x, y));
    }
    return pixels;
  }

  // One run of the game drawing the picture with its rasters kept in `rasters`.
  std::vector<std::uint32_t> drawnWith(platform::RasterCache& rasters) {
    // `rasters` outlives this picture cache, and the pixels are copied out while the cache still
    // holds the texture. Waiting for the writing lets a test look at the folder straight
    // afterwards.
    platform::PictureCache pictures(target.renderer(), platform::AssetFolder(assets.path()), app::kFontFile, &rasters);
    const std::vector<std::uint32_t> pixels = pixelsOf(pictures.picture("picture", kWidth, kHeight).texture);
    rasters.waitUntilWritten();
    return pixels;
  }

  [[nodiscard]] std::vector<fs::path> keptFiles() const {
    std::vector<fs::path> files;
    // With an error code, a missing folder gives an empty list instead of an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
    return files;
  }

  [[nodiscard]] static platform::RasterCache::Key key() { return platform::RasterCache::keyOf(kSvg, kWidth, kHeight); }
};

TEST_F(RasterCacheTest, ALaterRunDrawsTheKeptRasterPixelForPixel) {
  platform::RasterCache firstRun(folder);
  const std::vector<std::uint32_t> rasterised = drawnWith(firstRun);
  ASSERT_EQ(keptFiles().size(), 1U);
  EXPECT_EQ(permissionsOf(folder), 0700U);
  EXPECT_EQ(permissionsOf(keptFiles().front()), 0600U);

  platform::RasterCache secondRun(folder);
  // Asked of the raster cache directly, because drawnWith would give the same pixels even if it
  // had rasterised the picture again.
  const platform::sdl::Texture kept = secondRun.load(target.renderer(), key());
  ASSERT_NE(kept, nullptr) << "the second run finds the first run's raster";
  EXPECT_EQ(pixelsOf(kept.get()), rasterised);
  EXPECT_EQ(drawnWith(secondRun), rasterised);
}

// The key depends on the text and not on how it looks: a trailing space changes nothing on screen
// but still gives another hash.
TEST_F(RasterCacheTest, AnotherTextOrSizeIsAnotherRaster) {
  const platform::RasterCache::Key same = platform::RasterCache::keyOf(kSvg, kWidth, kHeight);
  EXPECT_EQ(same.hash, key().hash);
  EXPECT_NE(platform::RasterCache::keyOf(std::string(kSvg) + " ", kWidth, kHeight).hash, key().hash);
  EXPECT_NE(platform::RasterCache::keyOf(kSvg, kWidth + 1, kHeight).hash, key().hash);
  EXPECT_NE(platform::RasterCache::keyOf(kSvg, kWidth, kHeight + 1).hash, key().hash);
}

TEST_F(RasterCacheTest, ADamagedRasterIsRemovedAndThePictureRasterisedAgain) {
  // Two of these, the changed pixel and the changed width, leave the file's length as it was, so a
  // check of the length alone would let them through.
  const std::map<std::string, std::function<void(const fs::path&)>> damages{
      {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 7); }},
      {"grown", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "more"; }},
      {"a pixel changed", [](const fs::path& file) {
         // Opening for both reading and writing leaves the contents in place; opening for writing
         // alone would empty the file.
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekg(-1, std::ios::end);
         const char last = static_cast<char>(bytes.get());
         bytes.seekp(-1, std::ios::end);
         bytes.put(static_cast<char>(last ^ 0x20));
       }},
      {"another width in its header", [](const fs::path& file) {
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         bytes.seekp(16);
         bytes.put(static_cast<char>(kWidth + 1));
       }},
      {"not a raster at all", [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "<svg/>"; }},
  };
  for (const auto& [damage, apply] : damages) {
    SCOPED_TRACE(damage);
    // Otherwise the raster kept at the end of the round before would still be there, and nothing
    // new would be written.
    fs::remove_all(folder);
    platform::RasterCache firstRun(folder);
    const std::vector<std::uint32_t> rasterised = drawnWith(firstRun);
    ASSERT_EQ(keptFiles().size(), 1U);
    apply(keptFiles().front());

    platform::RasterCache secondRun(folder);
    // The load itself finds the damage and removes the file; the draw after it then rasterises the
    // picture and keeps it anew.
    EXPECT_EQ(secondRun.load(target.renderer(), key()), nullptr);
    EXPECT_TRUE(keptFiles().empty()) << "the damaged file is removed";
    EXPECT_EQ(drawnWith(secondRun), rasterised);
    EXPECT_EQ(keptFiles().size(), 1U) << "and kept again, whole";
  }
}

TEST_F(RasterCacheTest, WithoutAFolderNothingIsKept) {
  platform::RasterCache none(std::nullopt);
  EXPECT_FALSE(none.enabled());
  const std::vector<std::uint32_t> drawn = drawnWith(none);
  EXPECT_NE(drawn, std::vector<std::uint32_t>(drawn.size(), 0U)) << "the picture is drawn all the same";
  EXPECT_EQ(none.load(target.renderer(), key()), nullptr);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(RasterCacheTest, AFolderThatCannotBeMadeKeepsNothingAndDrawsAllTheSame) {
  platform::RasterCache reference(std::nullopt);
  const std::vector<std::uint32_t> rasterised = drawnWith(reference);
  // A plain file named `cache` stops the folder under it from being made, whoever runs the test;
  // taking away permissions would not stop root.
  std::ofstream(scratch.path() / "cache") << "a file where the folder would go";
  platform::RasterCache blocked(folder);
  EXPECT_EQ(drawnWith(blocked), rasterised);
  EXPECT_EQ(drawnWith(blocked), rasterised);
  EXPECT_EQ(blocked.load(target.renderer(), key()), nullptr);
}

TEST_F(RasterCacheTest, TheRastersUsedLongestAgoGoOverTheBudget) {
  fs::create_directories(folder);
  // A day back, so that the raster drawn later is the newest; a minute apart, so that file 0 is
  // the oldest and goes first.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (int i = 0; i < 3; ++i) {
    const fs::path file = folder / ("000000000000000" + std::to_string(i) + "-8x8.raster");
    std::ofstream(file) << std::string(40000, 'x');
    // Set after the stream has closed, since writing would bring the time back to now.
    fs::last_write_time(file, old + std::chrono::minutes(i));
  }
  std::ofstream(folder / "notes.txt") << "not the cache's";
  // Three old ones of 40,000 bytes and the new one of a few hundred: two old ones must go.
  platform::RasterCache rasters(folder, 60000);
  // Three old files are 120,000 bytes. Without file 0 they are 80,000, still over 60,000; without
  // file 1 they are 40,000, which leaves room for the new raster.
  drawnWith(rasters);
  EXPECT_FALSE(fs::exists(folder / "0000000000000000-8x8.raster"));
  EXPECT_FALSE(fs::exists(folder / "0000000000000001-8x8.raster"));
  EXPECT_TRUE(fs::exists(folder / "0000000000000002-8x8.raster"));
  EXPECT_TRUE(fs::exists(folder / "notes.txt")) << "only the cache's own files go";
  EXPECT_NE(rasters.load(target.renderer(), key()), nullptr) << "the raster just made stays";
}

// A relative XDG_CACHE_HOME is passed over for .cache under HOME, and HOME in turn must be
// absolute or there is no folder at all.
TEST(RasterFolder, IsInTheUsersCacheFolder) {
  struct Case {
    std::optional<std::string> cacheHome;
    std::optional<std::string> home;
    std::optional<fs::path> folder;
  };
  const std::vector<Case> cases{
      {"/xdg/cache", "/home/kid", fs::path("/xdg/cache/tweeko/pictures")},
      {std::nullopt, "/home/kid", fs::path("/home/kid/.cache/tweeko/pictures")},
      {"relative/cache", "/home/kid", fs::path("/home/kid/.cache/tweeko/pictures")},
      {"", "/home/kid", fs::path("/home/kid/.cache/tweeko/pictures")},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "not/absolute", std::nullopt},
  };
  for (const Case& c : cases) {
    // The lookup is handed in as a function, so the cases run without changing the process's real
    // environment.
    const auto environment = [&c](std::string_view name) -> std::optional<std::string> {
      if (name == "XDG_CACHE_HOME") return c.cacheHome;
      if (name == "HOME") return c.home;
      return std::nullopt;
    };
    EXPECT_EQ(platform::resolveRasterFolder(environment), c.folder) << c.cacheHome.value_or("-") << " " << c.home.value_or("-");
  }
}

}  // namespace

/*
 * Checks how the asset folder is found: assetPlaces() lists the candidates in order,
 * findAssetFolder() takes the first that holds all the required files or explains why none does,
 * and runningExecutable() gives the path of the program itself. The search tests build real
 * folders under a temporary root and fill them partly or wholly from kContents.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/asset_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kContents[] = {"art/sun.svg", "art/ui/play.svg", "sound/theme.ogg", "video/song.ogv"};

class AssetSearchTest : public testing::Test {
protected:
  // The process id keeps test programs that run at the same time from deleting each other's
  // folders.
  fs::path root = fs::temp_directory_path() / ("tweeko-assets-" + std::to_string(::getpid()));

  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }

  // A folder holding the first `count` files of the contents.
  fs::path folderWith(const std::string& name, std::size_t count) {
    const fs::path folder = root / name;
    fs::create_directories(folder);
    // The count must not exceed the four entries of kContents, which is indexed without a check.
    for (std::size_t i = 0; i < count; ++i) {
      fs::create_directories((folder / kContents[i]).parent_path());
      std::ofstream(folder / kContents[i]) << "x";
    }
    return folder;
  }
};

TEST_F(AssetSearchTest, TheFolderGivenIsTheOnlyPlaceElseBesideTheExecutableThenTheInstallPrefix) {
  EXPECT_EQ(platform::assetPlaces(fs::path("/given"), "/opt/game/bin/tweeko"), std::vector<fs::path>{"/given"});
  EXPECT_EQ(platform::assetPlaces(std::nullopt, "/opt/game/bin/tweeko"),
            (std::vector<fs::path>{"/opt/game/bin/assets", "/opt/game/share/tweeko"}));
}

TEST_F(AssetSearchTest, TheFirstCompletePlaceIsUsed) {
  const fs::path partial = folderWith("partial", 3);
  const fs::path whole = folderWith("whole", 4);
  const std::vector<fs::path> places{root / "missing", partial, whole};
  const platform::AssetSearch found = platform::findAssetFolder(places, kContents);
  ASSERT_TRUE(found.folder);
  EXPECT_EQ(*found.folder, whole);
}

TEST_F(AssetSearchTest, AFailedSearchNamesEveryPlaceAndWhatWasMissing) {
  const fs::path partial = folderWith("partial", 0);
  // A plain file in the place of a folder is reported like a missing one. Writing it needs root to
  // exist, which the folderWith() call above has seen to.
  std::ofstream(root / "notafolder") << "x";
  const std::vector<fs::path> places{root / "missing", root / "notafolder", partial};
  const platform::AssetSearch found = platform::findAssetFolder(places, kContents);
  EXPECT_FALSE(found.folder);
  EXPECT_EQ(found.problem.find('\n'), std::string::npos) << "one line";
  EXPECT_NE(found.problem.find("\"" + (root / "missing").string() + "\" is not there"), std::string::npos) << found.problem;
  EXPECT_NE(found.problem.find("\"" + (root / "notafolder").string() + "\" is not there"), std::string::npos);
  // All four files are lacking: the message names the first three and only counts the fourth.
  EXPECT_NE(found.problem.find("lacks art/sun.svg, art/ui/play.svg, sound/theme.ogg and 1 more files"), std::string::npos)
      << found.problem;
}

TEST_F(AssetSearchTest, TheRunningExecutableIsThisTestProgram) {
  const fs::path own = platform::runningExecutable("ignored");
  EXPECT_TRUE(own.is_absolute());
  EXPECT_TRUE(fs::is_regular_file(own)) << own;
}

}  // namespace

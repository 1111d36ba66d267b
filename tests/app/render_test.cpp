// Headless drawing of small scenes, checked pixel by pixel: the order of sprites, the canvases
// over the world, sprites inside a canvas, colour and opacity, letterboxing, text, SVG and PNG
// pictures, the placeholder of a missing picture, the picture cache and a video's pictures.
#include <gtest/gtest.h>

#include "app/session.hpp"
#include "engine/camera.hpp"
#include "engine/sprite.hpp"
#include "engine/ui.hpp"
#include "engine/video.hpp"
#include "platform/sdl/media_files.hpp"
#include "platform/sdl/sdl_extras.hpp"
#include "platform/sdl/sdl_mixer_device.hpp"
#include "platform/sdl/sdl_offscreen.hpp"
#include "platform/sdl/sdl_picture_cache.hpp"
#include "platform/sdl/sdl_scene_renderer.hpp"
#include "tests/app/frontend_support.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using namespace frontend_test;

// Members are made in this order and destroyed in the reverse, so the textures in `pictures` go
// before the target whose renderer made them, and `renderer` goes before what it draws with.
class RenderTest : public support::SceneFixture {
protected:
  // At 1920 x 1080 one logical unit is one pixel, which at() relies on.
  explicit RenderTest(int width = 1920, int height = 1080) : target(width, height) {}

  platform::OffscreenTarget target;
  platform::PictureCache pictures{target.renderer(), platform::AssetFolder(kAssets), app::kFontFile};
  platform::MixerDevice mixer{platform::MixerDevice::Output::Silent};
  platform::MediaFiles media{platform::AssetFolder(kAssets), mixer};
  platform::SceneRenderer renderer{target.renderer(), pictures, &media};

  void draw() {
    camera();
    settle();
    renderer.draw(world);
  }
  // The colour at a point of the logical screen (origin bottom-left), on a 1920 x 1080 target.
  [[nodiscard]] Rgba at(float x, float y) const {
    // Pixel rows count down from the top: y = 740 reads row 1080 - 1 - 740 = 339.
    return rgbaOf(target.pixel(static_cast<int>(x), static_cast<int>(engine::kScreenSize.y - 1.0f - y)));
  }

  // `position` is in world units of 100 screen pixels from the middle of the screen: x = -0.3 puts
  // the centre at 960 - 30 = 930. The default size of 100 pixels so covers one unit.
  engine::SpriteRenderer& sprite(const std::string& name, const char* picture, engine::Vec3 position, int order = 0,
                                 engine::Vec2 pixels = {100.0f, 100.0f}) {
    engine::GameObject& object = make(name);
    object.transform().setLocalPosition(position);
    return object.addBehaviour<engine::SpriteRenderer>(engine::makeSprite(name, picture, pixels), order);
  }
  engine::GameObject& canvas(int order = 0) {
    engine::GameObject& object = make("Canvas");
    object.addBehaviour<engine::Canvas>(order);
    return object;
  }
  // `at` is in canvas pixels from the canvas's middle, not in world units. Made without a sprite,
  // the image is a plain rectangle of its colour.
  engine::Image& panel(engine::GameObject& canvas, engine::Color color, engine::Vec2 size, engine::Vec3 at = {}) {
    engine::GameObject& object = make("Panel", &canvas);
    object.transform().setLocalPosition(at);
    auto& image = object.addBehaviour<engine::Image>(nullptr, size);
    image.color = color;
    return image;
  }
};

TEST_F(RenderTest, SpritesDrawBySortingOrderThenHierarchyOverTheCameraBackground) {
  // Red is made first but sorts higher; of the two blue-green pair of equal order the later wins.
  sprite("Red", "test/red", {-0.3f, 2.0f, 0.0f}, 1);
  // Red covers 880 to 980 across and Green 940 to 1040, so 960 lies in both and 1005 in Green
  // alone.
  sprite("Green", "test/green", {0.3f, 2.0f, 0.0f}, 0);
  sprite("EarlyGreen", "test/green", {-0.3f, -2.0f, 0.0f}, 3);
  engine::SpriteRenderer& later = sprite("LaterRed", "test/red", {0.3f, -2.0f, 0.0f}, 3);
  // The child has its parent's order, so the hierarchy alone puts it on top. At 20 pixels wide it
  // covers 980 to 1000 and stays clear of the check at 950.
  engine::GameObject& child = make("Child", &later.gameObject());
  child.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("c", "test/green", {20.0f, 20.0f}), 3);
  draw();

  EXPECT_TRUE(colourIs(at(960, 740), kRed));      // the overlap of the first pair
  EXPECT_TRUE(colourIs(at(1005, 740), kGreen));   // green where red is not
  EXPECT_TRUE(colourIs(at(950, 340), kRed));      // the later of equal orders lies over the earlier
  EXPECT_TRUE(colourIs(at(990, 340), kGreen));    // a child over its parent
  EXPECT_TRUE(colourIs(at(200, 540), kBackground));
}

// A sprite's order does not compete with a canvas's: 1000 on the sprite loses to 1 on a canvas.
// Canvas 5 is made before canvas 1, so going by creation would put the wrong one on top. The
// layers reach 50, 100 and 200 pixels from the middle, so each check meets a different one.
TEST_F(RenderTest, CanvasesLieOverTheWorldAndSortAmongThemselves) {
  sprite("High", "test/green", {0.0f, 0.0f, 0.0f}, 1000, {400.0f, 400.0f});
  engine::GameObject& top = canvas(5);
  panel(top, {1.0f, 0.0f, 0.0f, 1.0f}, {100.0f, 100.0f});
  engine::GameObject& bottom = canvas(1);
  panel(bottom, {0.0f, 0.0f, 1.0f, 1.0f}, {200.0f, 200.0f});
  draw();

  EXPECT_TRUE(colourIs(at(960, 540), kRed));   // the higher canvas
  EXPECT_TRUE(colourIs(at(1040, 540), kBlue)); // the lower canvas, still over the sprite
  EXPECT_TRUE(colourIs(at(1120, 540), kGreen));
}

// Inside a canvas the hierarchy decides: Changer has order -1000 and still covers the black panel
// made before it. Its centre is 960 - 200 = 760 and its width 100 * 2 = 200, so it spans 660 to
// 860; 680 is in it and 620 is not.
TEST_F(RenderTest, SpritesUnderACanvasDrawInItsHierarchyOverItsImages) {
  engine::GameObject& ui = canvas();
  panel(ui, engine::Color::black(), {800.0f, 400.0f});
  // Placed in canvas pixels: in the world, (-200, 0) would lie far off the screen.
  engine::GameObject& changer = make("Changer", &ui);
  changer.transform().setLocalPosition({-200.0f, 0.0f, 0.0f});
  changer.transform().setLocalScale({2.0f, 2.0f, 1.0f});
  changer.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("c", "test/green", {100.0f, 100.0f}), -1000);
  engine::GameObject& mirrored = make("Mirrored", &ui);
  mirrored.transform().setLocalPosition({200.0f, 0.0f, 0.0f});
  const engine::SpriteRef twoTone = engine::makeSprite("m", "test/two_tone", {200.0f, 100.0f});
  // The picture is blue on the left and yellow on the right. Mirrored around 1160, yellow comes to
  // 1110 and blue to 1210.
  mirrored.addBehaviour<engine::SpriteRenderer>(twoTone).flipX = true;
  engine::GameObject& faint = make("Faint", &ui);
  faint.transform().setLocalPosition({0.0f, 150.0f, 0.0f});
  faint.addBehaviour<engine::SpriteRenderer>(engine::makeSprite("f", "test/red", {100.0f, 100.0f})).setAlpha(0.5f);
  panel(ui, engine::Color::white(), {40.0f, 40.0f}, {-200.0f, 0.0f, 0.0f});  // later in the hierarchy: on top
  draw();

  EXPECT_TRUE(colourIs(at(680, 540), kGreen)) << "two hundred canvas pixels wide, over the canvas's image";
  EXPECT_TRUE(colourIs(at(620, 540), kBlack));
  EXPECT_TRUE(colourIs(at(760, 540), kWhite)) << "a later image lies over the sprite";
  EXPECT_TRUE(colourIs(at(1160 - 50, 540), kYellow));
  EXPECT_TRUE(colourIs(at(1160 + 50, 540), kBlue));
  EXPECT_TRUE(colourIs(at(960, 690), Rgba{128, 0, 0, 255}));
  EXPECT_TRUE(colourIs(at(200, 540), kBackground));
}

TEST_F(RenderTest, ColourAndOpacityTintThePicture) {
  engine::SpriteRenderer& half = sprite("Half", "test/red", {-2.0f, 0.0f, 0.0f});
  half.setAlpha(0.5f);
  // Colours multiply channel by channel: yellow (255, 255, 0) times (0, 1, 1) is (0, 255, 0).
  engine::SpriteRenderer& tinted = sprite("Tinted", "test/two_tone", {2.0f, 0.0f, 0.0f}, 0, {200.0f, 100.0f});
  tinted.color = {0.0f, 1.0f, 1.0f, 1.0f};  // yellow turns green, blue stays blue
  engine::SpriteRenderer& hidden = sprite("Hidden", "test/red", {0.0f, 3.0f, 0.0f});
  hidden.setAlpha(0.0f);
  draw();

  // Red at half opacity over the background (49, 77, 121) comes to (152, 38, 60).
  const Rgba blended{(255 + 49) / 2, 77 / 2, 121 / 2, 255};
  EXPECT_TRUE(colourIs(at(760, 540), blended));
  EXPECT_TRUE(colourIs(at(1210, 540), kGreen));
  EXPECT_TRUE(colourIs(at(1110, 540), kBlue));
  EXPECT_TRUE(colourIs(at(960, 840), kBackground));
}

TEST_F(RenderTest, SvgsKeepTheirOrientationThroughFlipsTurnsAndPivots) {
  sprite("Plain", "test/two_tone", {-5.0f, 2.0f, 0.0f}, 0, {200.0f, 100.0f});
  sprite("Flipped", "test/two_tone", {0.0f, 2.0f, 0.0f}, 0, {200.0f, 100.0f}).flipX = true;
  engine::SpriteRenderer& turned = sprite("Turned", "test/two_tone", {5.0f, 2.0f, 0.0f}, 0, {200.0f, 100.0f});
  // Turned, the picture stands 200 pixels high around 740, so blue is looked for at 690 and yellow
  // at 790.
  turned.transform().setLocalRotation(engine::Quat::aroundZ(90.0f));  // the left half turns to the bottom
  engine::GameObject& pivoted = make("Pivoted");
  pivoted.transform().setLocalPosition({0.0f, -2.0f, 0.0f});
  // The pivot puts the picture's corner at (960, 340), so it covers 960 to 1160 across and 340 to
  // 440 up; 910 is left of it.
  pivoted.addBehaviour<engine::SpriteRenderer>(
      engine::makeSprite("p", "test/two_tone", {200.0f, 100.0f}, 100.0f, {0.0f, 0.0f}));  // pivot bottom-left
  draw();

  EXPECT_TRUE(colourIs(at(460 - 50, 740), kBlue));
  EXPECT_TRUE(colourIs(at(460 + 50, 740), kYellow));
  EXPECT_TRUE(colourIs(at(960 - 50, 740), kYellow));
  EXPECT_TRUE(colourIs(at(960 + 50, 740), kBlue));
  EXPECT_TRUE(colourIs(at(1460, 740 - 50), kBlue));
  EXPECT_TRUE(colourIs(at(1460, 740 + 50), kYellow));
  EXPECT_TRUE(colourIs(at(960 + 50, 340 + 50), kBlue));  // the picture grows right and up from its pivot
  EXPECT_TRUE(colourIs(at(960 + 150, 340 + 50), kYellow));
  EXPECT_TRUE(colourIs(at(960 - 50, 340 + 50), kBackground));
}

TEST_F(RenderTest, TextIsDrawnCentredInItsRectangleInItsColour) {
  engine::GameObject& ui = canvas();
  panel(ui, engine::Color::black(), {800.0f, 300.0f});
  engine::GameObject& label = make("Label", &ui);
  auto& text = label.addBehaviour<engine::Text>("HHHH", 120);
  text.size = {800.0f, 300.0f};
  text.color = {1.0f, 1.0f, 0.0f, 1.0f};
  draw();

  int lit = 0;
  double sumX = 0.0;
  for (int y = 390; y < 690; y += 2) {
    for (int x = 560; x < 1360; x += 2) {
      const Rgba c = at(static_cast<float>(x), static_cast<float>(y));
      // Smoothed edges are mixes of yellow and black, so blue stays 0 in them as well; only nearly
      // full yellow counts as lit below.
      EXPECT_EQ(c.b, 0) << "only yellow or black inside the label at " << x << "," << y;
      if (c.r > 200 && c.g > 200) {
        ++lit;
        sumX += x;
      }
    }
  }
  ASSERT_GT(lit, 500) << "the letters are drawn";
  // The mean column of the lit pixels is taken for the middle of the text.
  EXPECT_NEAR(sumX / lit, 960.0, 20.0) << "and centred";
}

TEST_F(RenderTest, AMissingOrUnreadablePictureDrawsThePlaceholderAndIsLoggedOnce) {
  sprite("Missing", "test/no-such-picture", {-3.0f, 0.0f, 0.0f}, 0, {200.0f, 200.0f});
  sprite("Broken", "test/broken", {3.0f, 0.0f, 0.0f}, 0, {200.0f, 200.0f});
  draw();
  // Drawn twice, so that a failure looked up afresh on each draw would be logged twice.
  draw();

  // Either of the placeholder's two colours will do, so its pattern may change. Neither is near
  // the background, so a picture left undrawn fails.
  const auto isPlaceholder = [](Rgba c) { return near(c, {255, 0, 255, 255}) || near(c, kBlack); };
  for (const float x : {-80.0f, -20.0f, 20.0f, 80.0f}) {
    EXPECT_TRUE(isPlaceholder(at(660 + x, 540 + x))) << describe(at(660 + x, 540 + x));
    EXPECT_TRUE(isPlaceholder(at(1260 + x, 540 - x))) << describe(at(1260 + x, 540 - x));
  }
  const auto& lines = support::loggedLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("test/no-such-picture") != std::string::npos; }),
            1);
  EXPECT_TRUE(support::logged("picture \"test/broken\" cannot be read"));
}

TEST_F(RenderTest, PngPicturesAreLoadedAtTheirOwnSize) {
  const TemporaryFolder folder("png");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  ASSERT_EQ(platform::sdlImage()->IMG_SavePNG(surface, (folder.path() / "blue.png").string().c_str()), 0);
  SDL_FreeSurface(surface);

  platform::PictureCache own(target.renderer(), platform::AssetFolder(folder.path()), app::kFontFile);
  // A PNG is not rasterised to the size asked for: it stays 8 pixels wide although 300 are wanted.
  const platform::DrawablePicture picture = own.picture("blue", 300.0f, 300.0f);
  EXPECT_EQ(picture.width, 8);
  // Built here because draw() uses the fixture's renderer, whose pictures come from the assets
  // folder. This scene has no video, so no media is given.
  platform::SceneRenderer drawing(target.renderer(), own, nullptr);
  sprite("Blue", "blue", {0.0f, 0.0f, 0.0f});
  camera();
  settle();
  drawing.draw(world);
  EXPECT_TRUE(colourIs(at(960, 540), kBlue));
}

TEST_F(RenderTest, AnSvgIsRasterisedOncePerSizeStep) {
  engine::SpriteRenderer& star = sprite("Star", "test/two_tone", {}, 0, {200.0f, 100.0f});
  draw();
  const std::size_t first = pictures.textureBytes();
  draw();
  EXPECT_EQ(pictures.textureBytes(), first) << "drawn again: nothing new";

  // Growing to twice its size over a second goes through a handful of sizes, not sixty.
  int sizes = 1;
  std::size_t bytes = first;
  for (int frame = 1; frame <= 60; ++frame) {
    const float scale = 1.0f + static_cast<float>(frame) / 60.0f;
    star.transform().setLocalScale({scale, scale, 1.0f});
    draw();
    // A change in the bytes held is the sign of a new raster.
    if (pictures.textureBytes() != bytes) ++sizes;
    bytes = pictures.textureBytes();
  }
  // The first raster is counted too, so the bounds allow three to five new ones while the star
  // doubles in size.
  EXPECT_LE(sizes, 6);
  EXPECT_GE(sizes, 4);
}

// Sizes go no lower than 16 and no higher than 4096, and not-a-number gives the lowest. In between
// they are rounded up, so a picture is not stretched from a smaller raster: 100 and 105 share 108.
TEST(PictureCacheSizes, RasterSizesRoundUpToSteps) {
  EXPECT_EQ(platform::PictureCache::rasterSize(1.0f), 16);
  EXPECT_EQ(platform::PictureCache::rasterSize(16.0f), 16);
  EXPECT_EQ(platform::PictureCache::rasterSize(32.0f), 32);
  EXPECT_EQ(platform::PictureCache::rasterSize(100.0f), 108);
  EXPECT_EQ(platform::PictureCache::rasterSize(105.0f), 108);
  EXPECT_EQ(platform::PictureCache::rasterSize(1e9f), 4096);
  EXPECT_EQ(platform::PictureCache::rasterSize(std::nanf("")), 16);
  // Growing by 7 percent tries sizes all through the range and stops under 4096, above which the
  // result could no longer be at least the size asked for.
  for (float pixels = 10.0f; pixels < 3000.0f; pixels *= 1.07f) {
    EXPECT_GE(platform::PictureCache::rasterSize(pixels), static_cast<int>(pixels));
  }
}

class LetterboxTest : public RenderTest {
protected:
  LetterboxTest() : RenderTest(1000, 1000) {}
};

// The scale is 1000 / 1920, about 0.521. The sprite at 9 units has its centre at 960 + 900 = 1860,
// which comes to about 968 on the target. The screen fills rows 219 to 781, so 100 and 900 are in
// the bars and 230 is just inside.
TEST_F(LetterboxTest, TheLogicalScreenIsFittedWithBlackBars) {
  // 1920 x 1080 into 1000 x 1000: 1000 x 562.5, with bars of about 219 above and below.
  sprite("Right", "test/red", {9.0f, 0.0f, 0.0f});
  draw();
  // Read straight from the target in pixel rows, since at() expects a target of 1920 x 1080.
  EXPECT_TRUE(colourIs(rgbaOf(target.pixel(500, 100)), kBlack));
  EXPECT_TRUE(colourIs(rgbaOf(target.pixel(500, 900)), kBlack));
  EXPECT_TRUE(colourIs(rgbaOf(target.pixel(500, 230)), kBackground));
  EXPECT_TRUE(colourIs(rgbaOf(target.pixel(500, 500)), kBackground));
  EXPECT_TRUE(colourIs(rgbaOf(target.pixel(968, 500)), kRed));
  EXPECT_NEAR(renderer.outputScale(), 1000.0f / 1920.0f, 1e-4f);
}

// The pattern lasts two seconds, red at 0.5 and blue at 1.5; the first three advances add up to
// 2.5 s, past its end. Ending and stopping differ: an ended video keeps its last picture, a
// stopped one uncovers the white image.
TEST_F(RenderTest, AVideoShowsItsPictureOnItsImageWhilePlayingAndHoldsTheLastOne) {
  engine::GameObject& ui = canvas();
  engine::Image& screen = panel(ui, engine::Color::white(), {640.0f, 360.0f});
  auto& player = screen.gameObject().addBehaviour<engine::VideoPlayer>();
  player.setClip(media.videoClip("test/pattern"));
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kWhite)) << "not played yet: the image itself";

  player.play();
  advance(0.5f);
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kRed));
  advance(1.0f);
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kBlue));
  advance(1.0f);
  ASSERT_FALSE(player.isPlaying());
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kBlue)) << "ended: the last picture stays";

  player.play();
  advance(0.3f);
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kRed)) << "played again from the start";
  player.stop();
  draw();
  EXPECT_TRUE(colourIs(at(960, 540), kWhite)) << "stopped and rewound: the image again";
}

TEST(Screenshots, TheHeadlessScreenIsWrittenAsAPng) {
  const TemporaryFolder folder("shot");
  app::Session session(headlessOptions(), kAssets);
  session.world().step(app::Session::kFrameSeconds);
  // The folder `deeper` does not exist yet, so shot() has to make it.
  const auto file = folder.path() / "deeper" / "demo.png";
  ASSERT_TRUE(session.shot(file));
  SDL_Surface* image = platform::sdlImage()->IMG_Load(file.string().c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 1920);
  EXPECT_EQ(image->h, 1080);
  SDL_FreeSurface(image);
}

}  // namespace

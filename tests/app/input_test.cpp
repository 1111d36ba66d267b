// SDL's events as the game's input: coordinates, fingers, the back key and the window's own events.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_input.hpp"

namespace {

using Kind = platform::InputEvent::Kind;

// SDL marks the mouse events it makes up from touches with SDL_TOUCH_MOUSEID in `which`; the
// default of 0 is an ordinary mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.x = x;
  event.button.y = y;
  event.button.button = button;
  event.button.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window, with y growing downwards, not in pixels
// like the mouse's.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event key(SDL_Keycode code, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = scancode;
  event.key.repeat = repeat;
  return event;
}

SDL_Event window(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

// Events pile up in `out` across calls, while the window's action is the return value. A test can
// so translate several SDL events and then check the number and order of what came out.
class Translation : public testing::Test {
protected:
  platform::SdlInputTranslator translator;
  std::vector<platform::InputEvent> out;

  platform::WindowAction translate(const SDL_Event& event) { return translator.translate(event, out); }
};

// SDL counts y down from the top, the game up from the bottom of a screen 1080 high: 80 becomes
// 1080 - 80 = 1000, and 1000 becomes 80. The right button adds no event, so four inputs give
// three.
TEST_F(Translation, TheMouseIsThePointerWithTheScreensOriginAtTheBottom) {
  translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 80));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 1900;
  motion.motion.y = 1000;
  translate(motion);
  translate(mouseButton(SDL_MOUSEBUTTONUP, 1900, 1000));
  translate(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, Kind::PointerDown);
  EXPECT_EQ(out[0].position, (engine::Vec2{100.0f, 1000.0f}));
  EXPECT_EQ(out[1].kind, Kind::PointerMove);
  EXPECT_EQ(out[1].position, (engine::Vec2{1900.0f, 80.0f}));
  EXPECT_EQ(out[2].kind, Kind::PointerUp);
}

// A finger at (0.5, 0.25) lands at 0.5 * 1920 = 960 and (1 - 0.25) * 1080 = 810. SDL's finger ids
// become small numbers: 0, then 1, then 0 again once the first finger is lifted, though the second
// is still down.
TEST_F(Translation, FingersAreTouchesWithSmallNumbersAndTheirMadeUpMouseEventsAreDropped) {
  translate(finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
  // The same touch as a mouse press at the same spot; passing it on would report one touch twice.
  translate(mouseButton(SDL_MOUSEBUTTONDOWN, 960, 270, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  translate(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
  translate(finger(SDL_FINGERMOTION, 987654321, 1.5f, -0.5f));  // clamped onto the screen
  translate(finger(SDL_FINGERUP, 987654321, 1.0f, 0.0f));
  translate(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // takes the freed number
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].kind, Kind::Touch);
  EXPECT_EQ(out[0].fingerId, 0);
  EXPECT_EQ(out[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(out[0].position, (engine::Vec2{960.0f, 810.0f}));
  EXPECT_EQ(out[1].fingerId, 1);
  EXPECT_EQ(out[1].position, (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(out[2].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(out[2].position, (engine::Vec2{1920.0f, 1080.0f}));
  EXPECT_EQ(out[3].phase, engine::TouchPhase::Ended);
  EXPECT_EQ(out[4].fingerId, 0);
}

// Two of the first four keys give an event: the repeat is dropped and the letter means nothing
// here. F11 comes back as an action for the window.
TEST_F(Translation, EscapeAndTheBackKeyAreTheBackKeyAndF11SwitchesFullScreen) {
  EXPECT_EQ(translate(key(SDLK_ESCAPE)), platform::WindowAction::None);
  translate(key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  translate(key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1));  // held down: no repeats
  translate(key(SDLK_a));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::Back);
  EXPECT_EQ(out[1].kind, Kind::Back);
  EXPECT_EQ(translate(key(SDLK_F11)), platform::WindowAction::ToggleFullscreen);
}

// Losing the focus alone does not pause the game. None of these events reaches the game as input;
// they come back as actions, and `out` stays empty.
TEST_F(Translation, MinimisingOrGoingToTheBackgroundPausesAndComingBackResumes) {
  EXPECT_EQ(translate(window(SDL_WINDOWEVENT_MINIMIZED)), platform::WindowAction::Pause);
  EXPECT_EQ(translate(window(SDL_WINDOWEVENT_RESTORED)), platform::WindowAction::Resume);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_EQ(translate(background), platform::WindowAction::Pause);
  background.type = SDL_APP_DIDENTERFOREGROUND;
  EXPECT_EQ(translate(background), platform::WindowAction::Resume);
  EXPECT_EQ(translate(window(SDL_WINDOWEVENT_FOCUS_LOST)), platform::WindowAction::None);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translate(quit), platform::WindowAction::Quit);
  EXPECT_TRUE(out.empty());
}

// Without a touch screen the mouse held and moved is also one finger; the mouse still presses the
// pointer first, so the engine takes the finger for a touch and nothing more.
TEST_F(Translation, TheMouseCanActAsOneFinger) {
  translator.setMouseActsAsFinger(true);
  translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 80));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 300;
  motion.motion.y = 80;
  translate(motion);
  translate(mouseButton(SDL_MOUSEBUTTONUP, 300, 80));
  translate(motion);  // not held: the pointer alone
  // The press, the held move and the release give two events each, pointer first and touch second;
  // the last move, with no button held, gives one: 3 * 2 + 1 = 7.
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].kind, Kind::PointerDown);
  EXPECT_EQ(out[1].kind, Kind::Touch);
  EXPECT_EQ(out[1].phase, engine::TouchPhase::Began);
  EXPECT_EQ(out[1].position, (engine::Vec2{100.0f, 1000.0f}));
  EXPECT_EQ(out[3].kind, Kind::Touch);
  EXPECT_EQ(out[3].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(out[3].fingerId, out[1].fingerId);
  EXPECT_EQ(out[4].kind, Kind::PointerUp);
  EXPECT_EQ(out[5].phase, engine::TouchPhase::Ended);
  EXPECT_EQ(out[6].kind, Kind::PointerMove);

  // Emptied so that the count below covers only the press and release that follow.
  out.clear();
  translator.setMouseActsAsFinger(false);
  translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 80));
  translate(mouseButton(SDL_MOUSEBUTTONUP, 100, 80));
  EXPECT_EQ(out.size(), 2u) << "switched off, the mouse is the pointer alone";
}

// A flipped wheel has its sign turned, so 2 becomes -2. Page Down comes out as an event of its own
// kind, and the letter gives nothing.
TEST_F(Translation, TheWheelAndTheScrollKeysScroll) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  translate(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  translate(wheel);
  translate(key(SDLK_PAGEDOWN));
  translate(key(SDLK_a));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, Kind::Wheel);
  EXPECT_FLOAT_EQ(out[0].notches, 2.0f);
  EXPECT_FLOAT_EQ(out[1].notches, -2.0f);
  EXPECT_EQ(out[2].kind, Kind::ScrollKey);
  EXPECT_EQ(out[2].key, engine::ScrollKey::PageDown);
  // Turning a key into its name and back must give the same key.
  EXPECT_EQ(platform::scrollKeyNamed(platform::scrollKeyName(engine::ScrollKey::End)), engine::ScrollKey::End);
}

}  // namespace

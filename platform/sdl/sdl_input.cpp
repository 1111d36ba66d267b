/*
 * Sorts each SDL event into a window action for the frame loop, input events for the engine, or
 * nothing. `translate` branches on the event's type, appends input to the caller's list and
 * returns the action, while `queueInput` passes one such event on to the matching call of the
 * engine's queue. Touch-screen fingers and the mouse's made-up finger share one table of numbers:
 * a finger is entered when first asked about and dropped at its release, so the release event has
 * to take its number before the entry goes. Scroll keys and their script names are converted both
 * ways through a single array.
 */
#include "platform/sdl/sdl_input.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/camera.hpp"

namespace platform {
namespace {

// Events outside these cases, such as a lost focus, a move or a resize, give None, so the game
// runs on behind another window.
WindowAction windowAction(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return WindowAction::Pause;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return WindowAction::Resume;
    default:
      return WindowAction::None;
  }
}

engine::TouchPhase phaseOf(Uint32 type) {
  if (type == SDL_FINGERDOWN) return engine::TouchPhase::Began;
  if (type == SDL_FINGERUP) return engine::TouchPhase::Ended;
  return engine::TouchPhase::Moved;
}

std::optional<engine::ScrollKey> scrollKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return engine::ScrollKey::Up;
    case SDLK_DOWN: return engine::ScrollKey::Down;
    case SDLK_PAGEUP: return engine::ScrollKey::PageUp;
    case SDLK_PAGEDOWN: return engine::ScrollKey::PageDown;
    case SDLK_HOME: return engine::ScrollKey::Home;
    case SDLK_END: return engine::ScrollKey::End;
    default: return std::nullopt;
  }
}

InputEvent scrollKeyEvent(engine::ScrollKey key) {
  InputEvent event;
  event.kind = InputEvent::Kind::ScrollKey;
  event.key = key;
  return event;
}

// Each name stands at the index equal to its key's enum value, because both lookups below cast
// between the two: "page-up", at index 2, has to belong to the key with value 2. Reordering or
// extending the enum needs the same change here.
constexpr std::array<std::string_view, 6> kScrollKeyNames{"up", "down", "page-up", "page-down", "home", "end"};

}  // namespace

std::string_view scrollKeyName(engine::ScrollKey key) { return kScrollKeyNames[static_cast<std::size_t>(key)]; }

std::optional<engine::ScrollKey> scrollKeyNamed(std::string_view name) {
  const auto found = std::find(kScrollKeyNames.begin(), kScrollKeyNames.end(), name);
  if (found == kScrollKeyNames.end()) return std::nullopt;
  return static_cast<engine::ScrollKey>(found - kScrollKeyNames.begin());
}

void queueInput(engine::Input& input, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::PointerMove: input.queuePointerMove(event.position); break;
    case InputEvent::Kind::PointerDown: input.queuePointerDown(event.position); break;
    case InputEvent::Kind::PointerUp: input.queuePointerUp(event.position); break;
    case InputEvent::Kind::Touch: input.queueTouch(event.fingerId, event.phase, event.position); break;
    case InputEvent::Kind::Back: input.queueBackKey(); break;
    case InputEvent::Kind::Wheel: input.queueWheel(event.notches); break;
    case InputEvent::Kind::ScrollKey: input.queueScrollKey(event.key); break;
  }
}

// Flips y only: a mouse at y 0, the top edge, gets the full screen height.
engine::Vec2 SdlInputTranslator::fromLogicalPixels(float x, float y) { return {x, engine::kScreenSize.y - y}; }

// Clamping comes first, so a finger reported slightly outside the screen lands on its edge. The
// fractions (0.25, 0.25) become a quarter of the width and three quarters of the height.
engine::Vec2 SdlInputTranslator::fromLogicalFractions(float x, float y) {
  return {std::clamp(x, 0.0f, 1.0f) * engine::kScreenSize.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * engine::kScreenSize.y};
}

// A known finger keeps its number; a new one takes the lowest not in use. With 0 and 1 held and 0
// lifted, the next finger gets 0 again. Asking about an unknown finger enters it, even from a
// motion event, and its number stays taken until `releaseFinger`.
int SdlInputTranslator::fingerNumber(SDL_FingerID finger) {
  const auto known = std::find_if(fingers_.begin(), fingers_.end(), [finger](const auto& f) { return f.first == finger; });
  if (known != fingers_.end()) return known->second;
  int number = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [number](const auto& f) { return f.second == number; })) ++number;
  fingers_.emplace_back(finger, number);
  return number;
}

// A fixed setting decides alone. When following the hardware the answer is no until SDL's video is
// up, and it is worked out afresh on each call.
bool SdlInputTranslator::mouseActsAsFinger() const {
  if (mouseAsFinger_ != Setting::FollowHardware) return mouseAsFinger_ == Setting::On;
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() == 0;
}

void SdlInputTranslator::mouseButton(const SDL_MouseButtonEvent& event, std::vector<InputEvent>& out) {
  if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  const engine::Vec2 at = fromLogicalPixels(static_cast<float>(event.x), static_cast<float>(event.y));
  out.push_back({down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, at, 0, engine::TouchPhase::Began});
  // Only the press asks the setting; moves and the release go by `mouseFingerDown_`. A finger that
  // went down therefore still ends if the setting is switched off while the button is held.
  if (down && !mouseFingerDown_ && mouseActsAsFinger()) {
    mouseFingerDown_ = true;
    out.push_back({InputEvent::Kind::Touch, at, fingerNumber(kMouseFinger), engine::TouchPhase::Began});
  } else if (!down && mouseFingerDown_) {
    mouseFingerDown_ = false;
    out.push_back({InputEvent::Kind::Touch, at, fingerNumber(kMouseFinger), engine::TouchPhase::Ended});
    releaseFinger(kMouseFinger);
  }
}

void SdlInputTranslator::mouseMotion(const SDL_MouseMotionEvent& event, std::vector<InputEvent>& out) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  const engine::Vec2 at = fromLogicalPixels(static_cast<float>(event.x), static_cast<float>(event.y));
  out.push_back({InputEvent::Kind::PointerMove, at, 0, engine::TouchPhase::Began});
  if (mouseFingerDown_) {
    out.push_back({InputEvent::Kind::Touch, at, fingerNumber(kMouseFinger), engine::TouchPhase::Moved});
  }
}

void SdlInputTranslator::releaseFinger(SDL_FingerID finger) {
  std::erase_if(fingers_, [finger](const auto& f) { return f.first == finger; });
}

WindowAction SdlInputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
      return WindowAction::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return WindowAction::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
      return WindowAction::Resume;
    case SDL_WINDOWEVENT:
      return windowAction(event.window);
    case SDL_KEYDOWN:
      // SDL repeats a key that is held down. Without this a held F11 would keep switching full
      // screen.
      if (event.key.repeat != 0) return WindowAction::None;
      if (event.key.keysym.sym == SDLK_F11) return WindowAction::ToggleFullscreen;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        out.push_back({InputEvent::Kind::Back, {}, 0, engine::TouchPhase::Began});
      } else if (const auto key = scrollKeyOf(event.key.keysym.sym)) {
        out.push_back(scrollKeyEvent(*key));
      }
      return WindowAction::None;
    case SDL_MOUSEWHEEL: {
      // A purely sideways turn has y 0 and makes no event.
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return WindowAction::None;
      // A flipped wheel reports the opposite sign, so its y of -2 becomes 2 notches.
      const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      InputEvent wheel;
      wheel.kind = InputEvent::Kind::Wheel;
      wheel.notches = static_cast<float>(event.wheel.y * flip);
      out.push_back(wheel);
      return WindowAction::None;
    }
    case SDL_MOUSEMOTION:
      mouseMotion(event.motion, out);
      return WindowAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, out);
      return WindowAction::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Taken before the release below: asked for afterwards, the number would enter the lifted
      // finger anew and hold it.
      const int number = fingerNumber(event.tfinger.fingerId);
      out.push_back({InputEvent::Kind::Touch, fromLogicalFractions(event.tfinger.x, event.tfinger.y), number,
                     phaseOf(event.type)});
      if (event.type == SDL_FINGERUP) releaseFinger(event.tfinger.fingerId);
      return WindowAction::None;
    }
    default:
      return WindowAction::None;
  }
}

}  // namespace platform

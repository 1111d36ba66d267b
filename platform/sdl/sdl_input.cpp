#include "platform/sdl/sdl_input.hpp"

#include <algorithm>

#include "engine/camera.hpp"

namespace platform {
namespace {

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

}  // namespace

void queueInput(engine::Input& input, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::PointerMove: input.queuePointerMove(event.position); break;
    case InputEvent::Kind::PointerDown: input.queuePointerDown(event.position); break;
    case InputEvent::Kind::PointerUp: input.queuePointerUp(event.position); break;
    case InputEvent::Kind::Touch: input.queueTouch(event.fingerId, event.phase, event.position); break;
    case InputEvent::Kind::Back: input.queueBackKey(); break;
  }
}

engine::Vec2 SdlInputTranslator::fromLogicalPixels(float x, float y) { return {x, engine::kScreenSize.y - y}; }

engine::Vec2 SdlInputTranslator::fromLogicalFractions(float x, float y) {
  return {std::clamp(x, 0.0f, 1.0f) * engine::kScreenSize.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * engine::kScreenSize.y};
}

int SdlInputTranslator::fingerNumber(SDL_FingerID finger) {
  const auto known = std::find_if(fingers_.begin(), fingers_.end(), [finger](const auto& f) { return f.first == finger; });
  if (known != fingers_.end()) return known->second;
  int number = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [number](const auto& f) { return f.second == number; })) ++number;
  fingers_.emplace_back(finger, number);
  return number;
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
      if (event.key.repeat != 0) return WindowAction::None;
      if (event.key.keysym.sym == SDLK_F11) return WindowAction::ToggleFullscreen;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        out.push_back({InputEvent::Kind::Back, {}, 0, engine::TouchPhase::Began});
      }
      return WindowAction::None;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return WindowAction::None;
      out.push_back({InputEvent::Kind::PointerMove,
                     fromLogicalPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0,
                     engine::TouchPhase::Began});
      return WindowAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return WindowAction::None;
      out.push_back({event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                     fromLogicalPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0,
                     engine::TouchPhase::Began});
      return WindowAction::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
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

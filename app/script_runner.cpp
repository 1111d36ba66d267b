/*
 * Plays parsed commands against a running session, one after another, and turns the first that
 * does not succeed into a message and an exit code. Commands that act on a target resolve it to a
 * screen point, queue input there and step whole frames; expectations read the world, the store or
 * the device without stepping. A small result value carries the outcome back up to the loop over
 * the commands. Once a frame reports that the session has closed, the rest of the command is
 * dropped.
 */
#include "app/script_runner.hpp"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <ostream>
#include <string>

#include "app/scene_dump.hpp"
#include "app/session.hpp"
#include "app/stop_signals.hpp"
#include "app/targets.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/collider.hpp"
#include "engine/input.hpp"
#include "engine/progress_store.hpp"
#include "puzzle/drag_part1.hpp"
#include "puzzle/drag_part2.hpp"
#include "puzzle/drag_part3.hpp"
#include "puzzle/puzzle_piece.hpp"
#include "shell/shell_names.hpp"

namespace app {
namespace {

constexpr double kFrameSeconds = Session::kFrameSeconds;
constexpr float kVolumeTolerance = 1e-3f;
constexpr float kFloatTolerance = 1e-4f;
// How solve drags a piece, and how long it lets the piece settle after.
constexpr double kSolveDragSeconds = 0.3;
constexpr int kSettleFrames = 40;
constexpr int kGlideWaitFrames = 6;
constexpr int kLongestGlideWaitFrames = 300;
constexpr int kSolveFinger = 0;

// Next lets the script go on. Unmet means an expectation did not hold, Error that the command
// could not be carried out, Closed that the session ended in the middle of it.
enum class Outcome { Next, Unmet, Error, Closed };

struct Result {
  Outcome outcome = Outcome::Next;
  std::string found;

  static Result next() { return {}; }
  static Result unmet(std::string found) { return {Outcome::Unmet, std::move(found)}; }
  static Result error(std::string found) { return {Outcome::Error, std::move(found)}; }
};

// Rounds up, with a little slack so that division noise does not add a frame: a quotient of
// 30.0000001 gives 30, one of 30.2 gives 31. Zero seconds give zero frames.
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)); }

engine::Vec2 between(engine::Vec2 from, engine::Vec2 to, float t) { return from + (to - from) * t; }

// What a store key holds, told by reading it with two different fallbacks.
std::string describeKey(const engine::ProgressStore& store, const std::string& key) {
  if (!store.hasKey(key)) return "nothing";
  // An integer gives the same answer whatever the fallback; for another kind of value the fallback
  // itself comes back, so 1 and 2 differ. A single read could not tell a stored 1 from the
  // fallback 1.
  if (store.getInt(key, 1) == store.getInt(key, 2)) return fmt::format("{} (an integer)", store.getInt(key));
  if (store.getFloat(key, 1.0f) == store.getFloat(key, 2.0f)) return fmt::format("{} (a number)", store.getFloat(key));
  return fmt::format("\"{}\" (a text)", store.getString(key));
}

bool keyHolds(const engine::ProgressStore& store, const std::string& key, const std::string& value) {
  if (!store.hasKey(key)) return false;
  if (store.getInt(key, 1) == store.getInt(key, 2)) return std::to_string(store.getInt(key)) == value;
  if (store.getFloat(key, 1.0f) == store.getFloat(key, 2.0f)) {
    float wanted = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), wanted);
    if (error != std::errc{} || end != value.data() + value.size()) return false;
    // The tolerance grows with the wanted value above 1: for 250 it is 0.025, for 0.5 it stays at
    // 0.0001.
    return std::abs(store.getFloat(key) - wanted) <= kFloatTolerance * std::max(1.0f, std::abs(wanted));
  }
  return store.stringEquals(key, value);
}

// Each kind of drag part listed keeps its destination in a field of its own. A kind not listed
// here gives null, and solveOneDragPart then passes over it.
engine::GameObject* placeOf(const puzzle::DragPart& part) {
  if (const auto* one = dynamic_cast<const puzzle::DragPart1*>(&part)) return one->doluPlace.get();
  if (const auto* two = dynamic_cast<const puzzle::DragPart2*>(&part)) return two->lionPlace.get();
  if (const auto* three = dynamic_cast<const puzzle::DragPart3*>(&part)) return three->tigerPlace.get();
  return nullptr;
}

// Keeps references to the session, its world and the output stream, so these must outlive it; the
// shots folder is copied.
class Runner {
public:
  Runner(Session& session, const std::filesystem::path& shots, std::ostream& out)
      : session_(session), world_(session.world()), shots_(shots), out_(out) {}

  Result run(const Command& command);

private:
  // False as soon as a frame reports the session closed; zero frames succeed without playing one,
  // which makes "wait 0" do nothing.
  bool step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (!session_.scriptFrame()) return false;
    }
    return true;
  }
  Result stepped(int frames = 1) { return step(frames) ? Result::next() : Result{Outcome::Closed, {}}; }
  [[nodiscard]] engine::Input& input() const { return world_.input(); }

  Result resolve(const Target& target, Resolved& resolved) const {
    Resolution resolution = resolveTarget(world_, target);
    if (!resolution.found) return Result::error(resolution.problem);
    resolved = *resolution.found;
    return Result::next();
  }

  Result tap(const Command& command);
  Result press(const Command& command);
  Result pointerDrag(engine::Vec2 from, engine::Vec2 to, double seconds);
  Result touchDrag(engine::Vec2 from, engine::Vec2 to, double seconds);
  Result drag(const Command& command);
  Result solve();
  bool solveOnePiece(Result& result);
  bool solveOneDragPart(Result& result);
  Result expect(const Command& command);
  Result expectKey(const Command& command) const;
  Result expectScene(const Command& command) const;
  Result expectState(const Command& command) const;
  Result expectMusicVolume(const Command& command) const;
  Result shot(const Command& command);
  bool writeShot(const std::filesystem::path& file);

  Session& session_;
  engine::World& world_;
  std::filesystem::path shots_;
  std::ostream& out_;
  std::vector<puzzle::PuzzlePiece*> pieces_;
  std::vector<puzzle::DragPart*> parts_;
};

// The press and the release go into separate frames, so code that looks at the pointer once a
// frame sees it held. The point is resolved once: if the object moves after the press, the release
// still falls where the press did.
Result Runner::tap(const Command& command) {
  Resolved target;
  if (Result r = resolve(command.target, target); r.outcome != Outcome::Next) return r;
  input().queuePointerMove(target.point);
  input().queuePointerDown(target.point);
  if (!step()) return {Outcome::Closed, {}};
  input().queuePointerUp(target.point);
  return stepped();
}

Result Runner::press(const Command& command) {
  Resolved target;
  if (Result r = resolve(command.target, target); r.outcome != Outcome::Next) return r;
  input().queuePointerMove(target.point);
  if (command.kind == Command::Kind::Press) input().queuePointerDown(target.point);
  return stepped();
}

// Takes one frame for the press, the moving frames, and one for the release. With four moving
// frames the pointer stands at 0.25, 0.5, 0.75 and 1 of the way; at least one is played, so a drag
// of 0 seconds still reaches the end before it lets go.
Result Runner::pointerDrag(engine::Vec2 from, engine::Vec2 to, double seconds) {
  input().queuePointerMove(from);
  input().queuePointerDown(from);
  if (!step()) return {Outcome::Closed, {}};
  const int frames = std::max(1, framesFor(seconds));
  for (int i = 1; i <= frames; ++i) {
    input().queuePointerMove(between(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    if (!step()) return {Outcome::Closed, {}};
  }
  input().queuePointerUp(to);
  return stepped();
}

Result Runner::touchDrag(engine::Vec2 from, engine::Vec2 to, double seconds) {
  input().queueTouch(kSolveFinger, engine::TouchPhase::Began, from);
  if (!step()) return {Outcome::Closed, {}};
  const int frames = std::max(1, framesFor(seconds));
  for (int i = 1; i <= frames; ++i) {
    input().queueTouch(kSolveFinger, engine::TouchPhase::Moved,
                       between(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    if (!step()) return {Outcome::Closed, {}};
  }
  input().queueTouch(kSolveFinger, engine::TouchPhase::Ended, to);
  return stepped();
}

// Both ends are resolved before the first event is queued, so a bad second target leaves nothing
// pressed. The end point is fixed at that moment and does not follow a moving object.
Result Runner::drag(const Command& command) {
  Resolved from;
  Resolved to;
  if (Result r = resolve(command.target, from); r.outcome != Outcome::Next) return r;
  if (Result r = resolve(command.to, to); r.outcome != Outcome::Next) return r;
  return command.kind == Command::Kind::Drag ? pointerDrag(from.point, to.point, command.seconds)
                                             : touchDrag(from.point, to.point, command.seconds);
}

// Where a finger can take hold of the object: the first point of its collider, from the middle
// outwards over a grid, where its own collider is the topmost one (another piece may lie over
// part of it). Nothing when the object is covered all over or has no collider.
std::optional<engine::Vec2> grabPoint(const engine::World& world, const engine::GameObject& object) {
  const engine::Camera* camera = engine::Camera::main(world);
  const auto* collider = object.getBehaviour<engine::Collider2D>();
  if (!camera || !collider) return std::nullopt;
  // Half the extents of the area to search, in the collider's own space. For a circle it is a
  // square inside it: corners at 0.7 of the radius both ways lie about 0.99 radii from the middle.
  const auto [half, offset] = std::visit(
      [](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, engine::BoxShape>) {
          return std::pair{shape.size * 0.5f, shape.offset};
        } else {
          return std::pair{engine::Vec2{shape.radius, shape.radius} * 0.7f, shape.offset};
        }
      },
      collider->shape);
  constexpr int kSteps = 3;  // a 7 x 7 grid, the middle first
  for (int ring = 0; ring <= kSteps; ++ring) {
    for (int i = -ring; i <= ring; ++i) {
      for (int j = -ring; j <= ring; ++j) {
        // Skips the inside of the square, whose points earlier rings have tried, so ring 2 adds 16
        // points to the 9 before it.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        // Divided by kSteps + 1, the outermost ring lies at three quarters of the half size, clear
        // of the edge: a box 80 wide is tried at 0, 10, 20 and 30 to either side.
        const engine::Vec2 local{offset.x + half.x * static_cast<float>(i) / (kSteps + 1),
                                 offset.y + half.y * static_cast<float>(j) / (kSteps + 1)};
        const engine::Vec3 point = collider->transform().toWorld({local.x, local.y, 0.0f});
        if (engine::Physics2D::overlapPoint(world, point.xy()) == collider) return camera->worldToScreen(point);
      }
    }
  }
  return std::nullopt;
}

// True means a drag was tried and its outcome is in result, not that the piece locked; false means
// no piece can be dragged, which ends the loop in solve.
bool Runner::solveOnePiece(Result& result) {
  world_.findBehaviours(pieces_);
  for (puzzle::PuzzlePiece* piece : pieces_) {
    if (!piece->isActiveAndEnabled() || piece->locked || !piece->targetPiecePosition.get()) continue;
    const auto grab = grabPoint(world_, piece->gameObject());
    if (!grab) continue;
    // A dragged piece's middle follows the pointer.
    result = pointerDrag(*grab, screenPointOf(world_, *piece->targetPiecePosition.get()), kSolveDragSeconds);
    if (result.outcome == Outcome::Next) result = stepped(kSettleFrames);
    // Returns after one drag because the frames just played may have moved, locked or uncovered
    // other pieces, so the next one is chosen from a fresh look.
    return true;
  }
  return false;
}

bool Runner::solveOneDragPart(Result& result) {
  world_.findBehaviours(parts_);
  for (puzzle::DragPart* part : parts_) {
    if (!part->isActiveAndEnabled() || part->locked || !placeOf(*part)) continue;
    const auto grab = grabPoint(world_, part->gameObject());
    if (!grab) continue;
    // A drag part keeps the finger where it took hold of it.
    const engine::Vec2 held = *grab - screenPointOf(world_, part->gameObject());
    // Suppose the part's middle is at 400,300 on the screen and the grab at 410,300: held is 10,0,
    // and for a place at 900,500 the finger ends at 910,500, which puts the middle on the place.
    result = touchDrag(*grab, screenPointOf(world_, *placeOf(*part)) + held, kSolveDragSeconds);
    if (result.outcome == Outcome::Next) result = stepped(kSettleFrames);
    return true;
  }
  return false;
}

// Waits for gliding pieces, then drags pieces, then drag parts. Next means that the tries are
// over, not that the puzzle is solved, so a script that needs to know has to follow with an
// expectation.
Result Runner::solve() {
  // Pieces gliding to their shuffled places are switched off until they land.
  for (int waited = 0; waited < kLongestGlideWaitFrames; waited += kGlideWaitFrames) {
    world_.findBehaviours(pieces_);
    const bool gliding = std::any_of(pieces_.begin(), pieces_.end(), [](const puzzle::PuzzlePiece* piece) {
      return !piece->enabled() && !piece->locked;
    });
    if (!gliding) break;
    if (!step(kGlideWaitFrames)) return {Outcome::Closed, {}};
  }
  // Each piece may take a few tries: a press may land on a piece that moved over it meanwhile.
  world_.findBehaviours(pieces_);
  // The limit is shared by the whole puzzle: 8 pieces allow 27 drags. It keeps a piece that will
  // not lock from holding the script forever.
  for (std::size_t attempt = 0, most = 3 * pieces_.size() + 3; attempt < most; ++attempt) {
    Result result;
    if (!solveOnePiece(result)) break;
    if (result.outcome != Outcome::Next) return result;
  }
  world_.findBehaviours(parts_);
  for (std::size_t attempt = 0, most = 3 * parts_.size() + 3; attempt < most; ++attempt) {
    Result result;
    if (!solveOneDragPart(result)) break;
    if (result.outcome != Outcome::Next) return result;
  }
  return Result::next();
}

Result Runner::expectKey(const Command& command) const {
  const engine::ProgressStore& store = world_.store();
  if (command.kind == Command::Kind::ExpectKeyAbsent) {
    return store.hasKey(command.key) ? Result::unmet("it holds " + describeKey(store, command.key)) : Result::next();
  }
  return keyHolds(store, command.key, command.value) ? Result::next()
                                                     : Result::unmet("it holds " + describeKey(store, command.key));
}

Result Runner::expectScene(const Command& command) const {
  const std::string found = fmt::format("the scene is \"{}\" (index {})", world_.activeSceneName(),
                                        world_.activeSceneBuildIndex());
  // A value of digits alone is taken as the build index and compared as text, so "3" matches index
  // 3 and "03" does not; anything else is compared with the scene's name.
  const bool isIndex = !command.value.empty() && std::all_of(command.value.begin(), command.value.end(),
                                                             [](char c) { return c >= '0' && c <= '9'; });
  const bool met = isIndex ? std::to_string(world_.activeSceneBuildIndex()) == command.value
                           : world_.activeSceneName() == command.value;
  return met ? Result::next() : Result::unmet(found);
}

Result Runner::expectState(const Command& command) const {
  Resolved target;
  if (Result r = resolve(command.target, target); r.outcome != Outcome::Next) return r;
  const engine::Animator* animator = target.object ? target.object->getBehaviour<engine::Animator>() : nullptr;
  if (!animator) return Result::unmet("it has no animator");
  const std::string_view state = animator->currentState();
  if (state == command.value) return Result::next();
  return Result::unmet(state.empty() ? "no state has been played" : fmt::format("the state is {}", state));
}

Result Runner::expectMusicVolume(const Command& command) const {
  const engine::GameObject* music = world_.findWithTag(shell::names::MusicTag);
  const engine::AudioSource* source = music ? music->getBehaviour<engine::AudioSource>() : nullptr;
  if (!source) return Result::unmet(fmt::format("no active object tagged \"{}\" with an audio source", shell::names::MusicTag));
  if (std::abs(source->volume() - command.number) <= kVolumeTolerance) return Result::next();
  return Result::unmet(fmt::format("the music's volume is {}", source->volume()));
}

Result Runner::expect(const Command& command) {
  using Kind = Command::Kind;
  switch (command.kind) {
    case Kind::ExpectKey:
    case Kind::ExpectKeyAbsent: return expectKey(command);
    case Kind::ExpectScene: return expectScene(command);
    case Kind::ExpectState: return expectState(command);
    case Kind::ExpectMusicVolume: return expectMusicVolume(command);
    case Kind::ExpectActive: {
      if (command.target.kind == Target::Kind::Point) {
        const Resolution resolution = resolveTarget(world_, command.target);
        return resolution.found && resolution.found->object ? Result::next()
                                                            : Result::unmet("nothing that takes a tap is there");
      }
      std::vector<engine::GameObject*> matches;
      matchingObjects(world_, command.target, matches);
      // Two matches make the target ambiguous, a mistake in the script and not an unmet
      // expectation; it is resolved again just for the wording of that problem.
      if (matches.size() > 1) return Result::error(resolveTarget(world_, command.target).problem);
      return matches.empty() ? Result::unmet("no active object is " + command.target.text) : Result::next();
    }
    case Kind::ExpectInactive: {
      std::vector<engine::GameObject*> matches;
      matchingObjects(world_, command.target, matches);
      return matches.empty() ? Result::next() : Result::unmet(fmt::format("{} active", matches.size()));
    }
    case Kind::ExpectQuit:
      return session_.device().closeRequested() ? Result::next() : Result::unmet("the game has not asked to close");
    case Kind::ExpectLink: {
      const auto& links = session_.device().openedLinks();
      if (std::find(links.begin(), links.end(), command.value) != links.end()) return Result::next();
      return Result::unmet(links.empty() ? "no link was opened"
                                         : fmt::format("the links opened were: {}", fmt::join(links, " ")));
    }
    default: return Result::error("not an expectation");
  }
}

// The picture goes into a new file of its own beside the shot's name and is then renamed over
// it, so that whatever a name already holds (an older shot, a link planted there) is replaced,
// never written through.
bool Runner::writeShot(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(shots_, error);
  // Placed in the shots folder itself, because rename cannot cross file systems. mkstemp puts the
  // real name in place of the X's, so scratch has to be a string it can write to.
  std::string scratch = (shots_ / fmt::format(".{}-XXXXXX", file.filename().string())).string();
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return false;
  ::close(fd);
  // The rename happens only after the picture was written, so a failed shot leaves the older file
  // under that name in place.
  const bool written = session_.shot(scratch) && std::rename(scratch.c_str(), file.c_str()) == 0;
  if (!written) std::filesystem::remove(scratch, error);
  return written;
}

Result Runner::shot(const Command& command) {
  const std::filesystem::path file = shots_ / (command.value + ".png");
  if (!writeShot(file)) return Result::error("the screenshot cannot be written to " + file.string());
  return Result::next();
}

Result Runner::run(const Command& command) {
  using Kind = Command::Kind;
  switch (command.kind) {
    case Kind::Wait: return stepped(framesFor(command.seconds));
    case Kind::Frames: return stepped(command.count);
    case Kind::Tap: return tap(command);
    case Kind::Press:
    case Kind::Move: return press(command);
    case Kind::Release:
      input().queuePointerUp(input().pointerPosition());
      return stepped();
    case Kind::Drag:
    case Kind::TouchDrag: return drag(command);
    case Kind::Back:
      input().queueBackKey();
      return stepped();
    case Kind::Solve: return solve();
    case Kind::Queue:
      // No frame is stepped, so events from several queue lines gather until a command such as
      // "frames 1" plays the next frame.
      platform::queueInput(input(), command.event);
      return Result::next();
    case Kind::Shot: return shot(command);
    case Kind::Dump:
      out_ << dumpScene(world_) << std::flush;
      return Result::next();
    default: return expect(command);
  }
}

}  // namespace

// Stops at the first command that does not come out as Next, so later lines can rely on earlier
// ones having worked; an empty list passes.
int runScript(Session& session, const std::vector<Command>& commands, const std::filesystem::path& shots,
              std::ostream& out, std::ostream& err) {
  Runner runner(session, shots, out);
  for (const Command& command : commands) {
    const Result result = runner.run(command);
    switch (result.outcome) {
      case Outcome::Next: continue;
      case Outcome::Unmet:
        err << fmt::format("script line {}: {}: unmet: {}\n", command.line, excerpt(command.text), result.found);
        return kExpectationUnmet;
      case Outcome::Error:
        err << fmt::format("script line {}: {}: {}\n", command.line, excerpt(command.text), result.found);
        return kScriptError;
      // A session that closes early gives the same exit code as an unmet expectation, since the
      // script did not run to its end. The message tells a stop by signal from a closed window.
      case Outcome::Closed:
        err << fmt::format("script line {}: {}: {} before the script ended\n", command.line, excerpt(command.text),
                           stopSignalled() ? "the game was asked to stop" : "the window was closed");
        return kExpectationUnmet;
    }
  }
  return kScriptPassed;
}

}  // namespace app

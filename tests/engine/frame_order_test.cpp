// One frame runs its passes in the documented order: input, timed calls, updates, routines,
// tweens, animators, then the end of the frame.
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/collider.hpp"
#include "engine/tween.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using Journal = std::vector<std::string>;

// Writes a journal entry from several passes of a frame, and from its update sets off two later
// ones: the animator and the destruction at the end of the frame.
class Everything final : public engine::Behaviour {
public:
  explicit Everything(Journal& journal) : journal_(journal) {
    registerCall("Due", [this] { journal_.push_back("timed call"); });
  }
  engine::Routine resumeNextFrame() {
    // Even a wait of zero seconds suspends, so the entry is written in the routine pass and not
    // inside startRoutine().
    co_await engine::waitSeconds(0.0f);
    journal_.push_back("routine");
  }
  // Keeps the update quiet during setup frames. An armed update dereferences both the animator and
  // the "Doomed" child and destroys that child, so arm it for one frame only.
  bool armed = false;

private:
  void onPress() override { journal_.push_back("press"); }
  void onUpdate() override {
    if (!armed) return;
    journal_.push_back("update");
    gameObject().getBehaviour<engine::Animator>()->play("Wave");
    world().destroy(*gameObject().findChild("Doomed"));
  }
  Journal& journal_;
};

class DestroyNote final : public engine::Behaviour {
public:
  explicit DestroyNote(Journal& journal) : journal_(journal) {}

private:
  // destroy() is called during the update, but this runs at the end of the frame, which is why its
  // entry comes last.
  void onDestroy() override { journal_.push_back("end of frame"); }
  Journal& journal_;
};

class FrameOrderTest : public support::SceneFixture {};

TEST_F(FrameOrderTest, PassesRunInTheDocumentedOrder) {
  Journal journal;
  GameObject& object = make("Everything");
  object.addBehaviour<engine::Collider2D>();
  Everything& everything = object.addBehaviour<Everything>(journal);
  auto clip = std::make_shared<engine::AnimationClip>(1.0f, false);
  // An event at time 0 fires in the same frame in which the update starts the state.
  clip->event(0.0f, [&journal] { journal.push_back("animator"); });
  engine::Animator& animator = object.addBehaviour<engine::Animator>();
  animator.addState("Wave", clip);
  make("Doomed", &object).addBehaviour<DestroyNote>(journal);
  settle();
  step();

  everything.armed = true;
  // Zero delay and zero duration make the call, the routine and the tween all fall due in the one
  // frame that press() runs.
  everything.invoke("Due", 0.0f);
  everything.startRoutine(everything.resumeNextFrame());
  world.tweens().move(object, {0.0f, 0.0f, 0.0f}, 0.0f, engine::Ease::Linear,
                      [&journal] { journal.push_back("tween"); });
  press(object);

  EXPECT_EQ(journal, (Journal{"press", "timed call", "update", "routine", "tween", "animator", "end of frame"}));
}

TEST_F(FrameOrderTest, UpdatesGoOnWhileGameTimeIsFrozen) {
  Journal journal;
  GameObject& object = make("Everything");
  Everything& everything = object.addBehaviour<Everything>(journal);
  // The state has no clip and writes nothing; it is here because the armed update plays it.
  object.addBehaviour<engine::Animator>().addState("Wave");
  make("Doomed", &object);
  settle();
  world.setTimeScale(0.0f);
  everything.armed = true;
  step();
  EXPECT_EQ(journal, (Journal{"update"}));
}

}  // namespace

/*
 * Builds the character selection scene and wires its buttons to one SceneSelection, the loader.
 * Tapping a friend passes its selection number to the loader, plays its name and moves a shared
 * ring to it; the go and theme-song buttons show the loading sign and then call the loader. The
 * celebration and trail clips are prepared as animator states under names from the model, and the
 * loader gets handles to both animators and to the loading sign.
 */
#include <fmt/format.h>

#include <cctype>
#include <string>

#include "model/character_states.hpp"
#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/scene_list.hpp"
#include "shell/scene_selection.hpp"

namespace scenes {
namespace {

using engine::Vec3;

constexpr float kIdleSeconds = 10.0f;
constexpr float kCelebrateSeconds = 1.5f;
constexpr engine::Vec2 kFriendSize{330.0f, 440.0f};

// Indices 0 to 3 give x = -660, -220, 220 and 660; with buttons 330 wide that leaves gaps of 110.
Vec3 friendPlace(std::size_t index) { return {-660.0f + 440.0f * static_cast<float>(index), 20.0f, 0.0f}; }

// Names the button object and is also the path by which the selection clips find it, so both must
// come from here.
std::string friendButtonName(const model::CharacterInfo& info) { return fmt::format("{}Button", info.code); }

// The friend says its name when tapped.
std::string nameLine(const model::CharacterInfo& info) {
  std::string line = fmt::format("name_{}", info.code);
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return line;
}

// The picked friend jumps for joy under a burst of stars.
void addSelectionStates(engine::Animator& selection) {
  for (const model::CharacterInfo& info : model::kCharacters) {
    const std::string button = friendButtonName(info);
    auto clip = std::make_shared<engine::AnimationClip>(kCelebrateSeconds, false);
    const Vec3 at = friendPlace(info.index);
    // The keys hold whole local positions, not offsets, so they start from friendPlace: the friend
    // at index 1 goes from y 20 to 140, back to 20, up to 100 and down again. Paths are relative
    // to Friends, which carries the animator.
    clip->position(button, {{0.0f, at},
                            {0.25f, at + Vec3{0.0f, 120.0f, 0.0f}},
                            {0.5f, at},
                            {0.75f, at + Vec3{0.0f, 80.0f, 0.0f}},
                            {1.0f, at}});
    clip->scale(button, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {1.15f, 1.15f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}});
    clip->active(button + "/Stars", {{0.0f, true}});
    addState(selection, model::selectedState(info.character), clip);
  }
}

// The tweeko trail sweeps in from the left edge to the picked friend.
void addTrailStates(engine::Animator& trail) {
  for (const model::CharacterInfo& info : model::kCharacters) {
    auto clip = std::make_shared<engine::AnimationClip>(kCelebrateSeconds, false);
    // The sweep ends 260 above friendPlace, at (-660, 280) for index 0, after 0.8 s. It starts at
    // x -1100, beyond the canvas edge at -960. The empty paths below mean the object that carries
    // the animator.
    const Vec3 to = friendPlace(info.index) + Vec3{0.0f, 260.0f, 0.0f};
    clip->active({}, {{0.0f, true}});
    clip->position({}, {{0.0f, {-1100.0f, 300.0f, 0.0f}}, {0.8f, to}});
    clip->scale({}, {{0.0f, {0.4f, 0.4f, 1.0f}}, {0.8f, {1.0f, 1.0f, 1.0f}}});
    addState(trail, model::trailState(info.character), clip);
  }
}

}  // namespace

// Build index 3, "menuselect": four big friends to tap, the go button, and the theme song.
void buildCharacterSelectionScene(engine::World& world) {
  engine::GameObject& canvas = buildSceneBasics(world, "SelectionCanvas");
  makeImage(canvas, "Backdrop", backdropSprite(Backdrop::Selection), {}, {1920.0f, 1080.0f}, false);

  engine::GameObject& loaderObject = makeObject(world, "SceneLoader", &canvas);
  // Made before the buttons, whose listeners hold a reference to it; its handles are filled in
  // further down, once their objects exist.
  auto& loader = loaderObject.addBehaviour<shell::SceneSelection>();

  engine::GameObject& friends = makeObject(world, "Friends", &canvas);
  engine::Animator& selection = makeAnimator(friends);
  addSelectionStates(selection);
  engine::Image& ring =
      makeImage(friends, "Ring", effectSprite(Effect::Sparkle), friendPlace(0), {420.0f, 420.0f}, false);
  ring.gameObject().setActive(false);
  engine::GameObject* ringObject = &ring.gameObject();
  shell::TapPrompt::Step pickAFriend;
  for (const model::CharacterInfo& info : model::kCharacters) {
    const Vec3 at = friendPlace(info.index);
    const int number = info.selectionNumber;
    engine::Button& button =
        makeButton(friends, friendButtonName(info), characterButtonSprite(info.character), at, kFriendSize);
    // All four buttons form the tap prompt's first step; the go button is the second.
    pickAFriend.targets.push_back(button.gameObject().handle());
    engine::AudioSource& name = addAudio(button.gameObject(), sound(nameLine(info)));
    // loader and name refer to components, not to loop variables, so they stay valid as long as
    // those components live; number and at are locals of this pass and have to be copied.
    button.onClick.addListener([&loader, &name, number, ringObject, at] {
      loader.SelectedChar(number);
      name.play();
      ringObject->transform().setLocalPosition(at);
      ringObject->setActive(true);
    });
    makeImage(button.gameObject(), "Stars", effectSprite(Effect::Sparkle), {0.0f, 200.0f, 0.0f}, {300.0f, 300.0f},
              false)
        .gameObject()
        .setActive(false);
  }

  engine::GameObject& trailObject =
      makeImage(canvas, "Trail", effectSprite(Effect::Trail), {-1100.0f, 300.0f, 0.0f}, {600.0f, 200.0f}, false)
          .gameObject();
  engine::Animator& trail = makeAnimator(trailObject);
  addTrailStates(trail);

  engine::GameObject& loading = makeImage(canvas, std::string(names::Loading), effectSprite(Effect::Tweeko),
                                          {820.0f, -420.0f, 0.0f}, {160.0f, 160.0f}, false)
                                    .gameObject();
  addState(makeAnimator(loading), "Spin", spinClip(1.2f));
  // As the default state it needs no call to start it: the click handlers only switch the object
  // on.
  loading.getBehaviour<engine::Animator>()->setDefaultState("Spin");
  loading.setActive(false);

  loader.loadingScene = loading.handle();
  loader.Ani = handleOf(selection);
  loader.Tweek = handleOf(trail);

  engine::GameObject* loadingObject = &loading;
  const int home = shell::buildIndexOf(shell::GameScene::Home);
  engine::Button& go = makeButton(canvas, std::string(names::GoButton), iconSprite(Icon::Play), {0.0f, -380.0f, 0.0f},
                                  {240.0f, 240.0f}, [&loader, loadingObject, home] {
                                    // Shown first, so the sign is already on when the loader is
                                    // asked to change scene.
                                    loadingObject->setActive(true);
                                    loader.LevelSelect(home);
                                  });
  makeButton(canvas, std::string(names::ThemeSongButton), iconSprite(Icon::Music), {-800.0f, 400.0f, 0.0f},
             {160.0f, 160.0f}, [&loader, loadingObject] {
               loadingObject->setActive(true);
               loader.ThemeSong();
             });
  addIdlePrompt(world, canvas, "idle_pick_friend", kIdleSeconds);
  addMusicDucking(world, canvas);
  addPlaceMusic(world, "music_home", &canvas);
  // A friend first, then the go button.
  addTapPrompt(world, canvas, {std::move(pickAFriend), {{go.gameObject().handle()}}});
}

}  // namespace scenes

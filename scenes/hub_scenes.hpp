#pragma once

#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "shell/parents_zone_question.hpp"
#include "shell/tap_prompt.hpp"

// The scenes of the way in and of the hub: the entry scene with the gift receiver (its gift-box
// overlay and its cubby), the back-key guard, the music and the quit confirmation; the first-launch
// scene, the intro video, character selection and the home page. docs/scenes.md lists the names
// that players and scripts use.
namespace scenes {

void buildEntryScene(engine::World& world);
void buildFirstLaunchScene(engine::World& world);
void buildIntroVideoScene(engine::World& world);
void buildCharacterSelectionScene(engine::World& world);
void buildHomeScene(engine::World& world);

// Parts of the entry scene, built under the gift receiver's object.
engine::GameObject& buildGiftBoxOverlay(engine::World& world, engine::GameObject& receiver,
                                        engine::GameObject& cubbyTabBar);
engine::GameObject& buildCubbyCanvas(engine::World& world, engine::GameObject& receiver);
// A parents' gate under `parent`, hidden: the sum, three answers with their labels, the
// wrong-answer line and retry (bound). The caller binds the answers; `sayIfWrong` after an answer
// plays the gate's gentle "try again" sound when the answer was wrong.
shell::ParentsZoneQuestion& buildParentsGate(engine::GameObject& parent);
void sayIfWrong(shell::ParentsZoneQuestion& gate);
// The quit confirmation's template, registered with the world.
void registerConfirmScreen(engine::World& world);

// Objects every hub scene has: the camera, a canvas for its interface (the first canvas of the
// scene, which the quit confirmation hangs under), the idle prompt and the music ducking.
engine::GameObject& buildSceneBasics(engine::World& world, std::string_view canvasName);
void addIdlePrompt(engine::World& world, engine::GameObject& parent, std::string_view clip, float waitingTime);
void addMusicDucking(engine::World& world, engine::GameObject& parent);
// A pointing hand over the scene's interface (made last, so that it lies over the rest) that
// shows what to tap first and next: the steps in order of preference (shell/tap_prompt.hpp).
void addTapPrompt(engine::World& world, engine::GameObject& canvas, std::vector<shell::TapPrompt::Step> steps);
// The splash of the way in under `canvas`: a sky, the sun, three clouds and the hills.
void addSplash(engine::GameObject& canvas);

}  // namespace scenes

// Names of the hub's objects that players, scripts and tests use (docs/scenes.md).
namespace scenes::names {

// Kept for the run.
inline constexpr std::string_view GiftReceiver = "GiftReceiver";
inline constexpr std::string_view GiftBoxes = "GiftBoxes";
inline constexpr std::string_view GiftBox1 = "GiftBox1";
inline constexpr std::string_view GiftBox2 = "GiftBox2";
inline constexpr std::string_view BackKeyGuard = "BackKeyGuard";
inline constexpr std::string_view Music = "Music";

// The quit confirmation.
inline constexpr std::string_view YesButton = "YesButton";
inline constexpr std::string_view NoButton = "NoButton";

// The cubby.
inline constexpr std::string_view VehicleTab = "VehicleTab";
inline constexpr std::string_view PropTab = "PropTab";
inline constexpr std::string_view VehiclesPanel = "VehiclesPanel";
inline constexpr std::string_view DLVehiclesPanel = "DLVehiclesPanel";
inline constexpr std::string_view PropsPanel = "PropsPanel";
inline constexpr std::string_view LeaveButton = "LeaveButton";
inline constexpr std::string_view WalkOut = "WalkOut";
inline constexpr std::string_view DressUp = "DressUp";

// First launch.
inline constexpr std::string_view TermsPanel = "TermsPanel";
inline constexpr std::string_view TermsScrollBar = "TermsScrollBar";
inline constexpr std::string_view AcceptButton = "AcceptButton";
inline constexpr std::string_view ParentsGate = "ParentsGate";
inline constexpr std::string_view Answer1Button = "Answer1Button";
inline constexpr std::string_view Answer2Button = "Answer2Button";
inline constexpr std::string_view Answer3Button = "Answer3Button";
inline constexpr std::string_view RetryButton = "RetryButton";

// Intro video.
inline constexpr std::string_view SkipButton = "SkipButton";
inline constexpr std::string_view PlayStopButton = "PlayStopButton";
inline constexpr std::string_view RestartButton = "RestartButton";

// Character selection and navigation.
inline constexpr std::string_view GoButton = "GoButton";
inline constexpr std::string_view ThemeSongButton = "ThemeSongButton";
inline constexpr std::string_view CharactersButton = "CharactersButton";
inline constexpr std::string_view Loading = "Loading";

// Home.
inline constexpr std::string_view HomeCanvas = "HomeCanvas";
inline constexpr std::string_view CubbyDoorButton = "CubbyDoorButton";
inline constexpr std::string_view CubbyPanel = "CubbyPanel";
inline constexpr std::string_view OpenCubbyButton = "OpenCubbyButton";
inline constexpr std::string_view CloseCubbyPanelButton = "CloseCubbyPanelButton";
inline constexpr std::string_view ParentsButton = "ParentsButton";
inline constexpr std::string_view ParentsArea = "ParentsArea";
inline constexpr std::string_view CloseParentsButton = "CloseParentsButton";
inline constexpr std::string_view HintStar = "HintStar";

}  // namespace scenes::names

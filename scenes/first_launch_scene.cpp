/*
 * Builds the first-launch screen: bouncing characters as a waiting picture, a scrollable terms
 * panel and a parents' question. Both panels are built inactive on one canvas, in the order they
 * are met, and the controller behaviour holds handles to the terms, their scroll bar and the
 * accept button. Accepting swaps the terms for the question, whose answer buttons hand their own
 * label to the gate. The scroll bar's value is the state the terms share: 1 is the top of the
 * text, 0 the end, and the text column and the thumb are both placed from it.
 */
#include <fmt/format.h>

#include <array>
#include <string>

#include "scenes/art.hpp"
#include "scenes/hub_scenes.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/sounds.hpp"
#include "shell/button_looks.hpp"
#include "shell/parents_zone_question.hpp"
#include "shell/video_update.hpp"

namespace scenes {
namespace {

using engine::Vec3;

constexpr float kIdleSeconds = 12.0f;
constexpr engine::Color kPanelInk{0.15f, 0.2f, 0.45f, 1.0f};
constexpr engine::Color kPaper{1.0f, 0.97f, 0.88f, 1.0f};
// White with zero alpha, for the window that lies over the text to take drags without hiding it.
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// The terms for the grown-ups. The column of lines moves up as the bar is scrolled down.
constexpr std::array<std::string_view, 16> kTermsLines{"Welcome, grown-ups!",
                                                       "This game is made for young children.",
                                                       "It shows no advertising and asks for",
                                                       "no personal information.",
                                                       "Progress is kept on this device only.",
                                                       "Nothing is sent anywhere.",
                                                       "The parents' area holds links to our web",
                                                       "pages; they open only after a small sum",
                                                       "that a grown-up answers.",
                                                       "Please play together with your child and",
                                                       "take breaks from the screen.",
                                                       "By accepting you agree that the game is",
                                                       "offered as it is, for play at home.",
                                                       "You can remove all progress by removing",
                                                       "the game from this device.",
                                                       "Thank you, and have fun!"};
// The terms panel's layout, in canvas pixels from the middle of the screen.
constexpr float kLineHeight = 52.0f;
// The frame in buildTerms repeats this height as a plain 480, so the two have to change together.
constexpr float kViewHeight = 480.0f;
// Centred on kTextX the window spans x -610 to 490, just short of the bar's left edge at 572 - 75
// = 497. Widening either makes them overlap.
constexpr float kViewWidth = 1100.0f;
constexpr float kTextX = -60.0f;
// Room between the window's border and the first and last lines, so that neither is cut.
constexpr float kTextMargin = 34.0f;
constexpr float kBarX = 572.0f;
constexpr float kBarWidth = 150.0f;  // at least 48 dp on a small phone
constexpr float kThumbHeight = 140.0f;
constexpr Vec3 kAcceptAt{0.0f, -400.0f, 0.0f};
constexpr engine::Vec2 kAcceptSize{200.0f, 200.0f};
// Lines per notch of the wheel and per arrow key.
constexpr float kScrollStep = kLineHeight * 1.5f;

// Creation order matters here: the text comes first, then the strips that cover it, then the
// frame, title, bar and accept button that must stay visible above the strips. The controller
// receives its handles at the end, and the panel is returned inactive.
engine::GameObject& buildTerms(engine::World& world, engine::GameObject& canvas, shell::VideoUpdate& controller) {
  engine::GameObject& terms =
      makeImage(canvas, std::string(names::TermsPanel), backdropSprite(Backdrop::Terms), {}, {1920.0f, 1080.0f})
          .gameObject();
  engine::GameObject& column = makeObject(world, "TermsText", &terms, {kTextX, 0.0f, 0.0f});
  // Centre of the first line: 240 - 34 - 26 = 180. The sixteenth line is then at 180 - 15 * 52 =
  // -600, below the window until the column moves up.
  const float top = kViewHeight * 0.5f - kTextMargin - kLineHeight * 0.5f;
  for (std::size_t i = 0; i < kTermsLines.size(); ++i) {
    makeLabel(column, fmt::format("Line{}", i + 1), std::string(kTermsLines[i]),
              {0.0f, top - kLineHeight * static_cast<float>(i), 0.0f}, 34, {kViewWidth, kLineHeight}, kPanelInk);
  }
  // Paper strips above and below the window keep the scrolled lines out of sight; the window's
  // border is drawn over them.
  constexpr float kMaskHeight = 540.0f - kViewHeight * 0.5f;
  // Each strip is 540 - 240 = 300 high and centred at 240 + 150 = 390, so it reaches from the
  // window's edge to the edge of the 1080-high panel.
  const float maskAt = kViewHeight * 0.5f + kMaskHeight * 0.5f;
  makeImage(terms, "TopMask", nullptr, {0.0f, maskAt, 0.0f}, {1920.0f, kMaskHeight}, false, kPaper);
  makeImage(terms, "BottomMask", nullptr, {0.0f, -maskAt, 0.0f}, {1920.0f, kMaskHeight}, false, kPaper);
  makeImage(terms, "TermsFrame", backdropSprite(Backdrop::TermsFrame), {}, {1320.0f, 480.0f}, false);
  makeImage(terms, "Title", iconSprite(Icon::Parents), {0.0f, 380.0f, 0.0f}, {160.0f, 160.0f}, false);

  engine::Image& track = makeImage(terms, std::string(names::TermsScrollBar), nullptr, {kBarX, 0.0f, 0.0f},
                                   {kBarWidth, kViewHeight}, true, {0.8f, 0.85f, 1.0f, 1.0f});
  // Starts at 1, the top of the text. The listener below runs on changes, so the column and the
  // thumb are also created at the places that value 1 gives them: y 0 and y 170.
  auto& bar = track.gameObject().addBehaviour<engine::ScrollBar>(1.0f);
  engine::Image& thumb =
      makeImage(track.gameObject(), "Thumb", nullptr, {0.0f, (kViewHeight - kThumbHeight) * 0.5f, 0.0f},
                {kBarWidth, kThumbHeight}, true, {0.3f, 0.5f, 1.0f, 1.0f});
  // How far the column must rise to show the last line: 16 * 52 + 68 - 480 = 420. That brings the
  // last line from -600 to -180, the mirror of the first line's 180, with the same margin. It
  // follows the number of lines, but text shorter than the window would make it negative.
  const float travel = kLineHeight * static_cast<float>(kTermsLines.size()) + 2.0f * kTextMargin - kViewHeight;
  engine::GameObject* columnObject = &column;
  engine::GameObject* thumbObject = &thumb.gameObject();
  bar.onValueChanged.addListener([columnObject, thumbObject, travel](float value) {
    columnObject->transform().setLocalPosition({kTextX, (1.0f - value) * travel, 0.0f});
    // The thumb's centre runs from -170 to 170, half of 480 - 140 each way, so it never leaves the
    // track.
    thumbObject->transform().setLocalPosition({0.0f, (value - 0.5f) * (kViewHeight - kThumbHeight), 0.0f});
  });
  // The text itself scrolls too: by a finger or the mouse dragging on it, the wheel and the keys.
  engine::Image& window =
      makeImage(terms, "TermsWindow", nullptr, {kTextX, 0.0f, 0.0f}, {kViewWidth, kViewHeight}, true, kClear);
  auto& view = window.gameObject().addBehaviour<engine::ScrollView>();
  // The view gets the same bar and the same travel as the listener above, so that dragging the
  // text and moving the thumb agree on the distance.
  view.bar = handleOf(bar);
  view.travel = travel;
  view.step = kScrollStep;

  engine::Button& accept =
      makeButton(terms, std::string(names::AcceptButton), iconSprite(Icon::Accept), kAcceptAt, kAcceptSize);
  // Accept starts disabled; the controller gets this button's handle together with the bar's.
  accept.interactable = false;
  terms.addBehaviour<shell::ButtonLooks>().button = handleOf(accept);
  controller.TermsAndConditions = terms.handle();
  controller.vertical = handleOf(bar);
  controller.acceptBtn = handleOf(accept);
  terms.setActive(false);
  return terms;
}

// The label comes back through the reference, since the caller needs both the button and its text.
// It is created empty.
engine::Button& answerButton(engine::GameObject& gate, std::string_view name, float x, engine::Text*& label) {
  engine::Button& button =
      makeButton(gate, std::string(name), iconSprite(Icon::Blank), {x, -120.0f, 0.0f}, {240.0f, 200.0f});
  label = &makeLabel(button.gameObject(), "Label", "", {}, 72, {220.0f, 120.0f}, kPanelInk);
  return button;
}

}  // namespace

// Call this after ClickOnAnswer: it judges the answer by whether the gate's wrong-answer text is
// switched on. Without that text or an audio source on the gate it stays silent.
void sayIfWrong(shell::ParentsZoneQuestion& gate) {
  const engine::Text* wrong = gate.wronganimationtex.get();
  engine::AudioSource* voice = gate.gameObject().getBehaviour<engine::AudioSource>();
  if (wrong && voice && wrong->gameObject().activeSelf()) voice->play();
}

// Builds the question panel, inactive and with only the retry button connected. The caller has to
// add the listeners of the three answers and set LoadNext.
shell::ParentsZoneQuestion& buildParentsGate(engine::GameObject& parent) {
  engine::GameObject& gate =
      makeImage(parent, std::string(names::ParentsGate), backdropSprite(Backdrop::Gate), {}, {1920.0f, 1080.0f})
          .gameObject();
  auto& question = gate.addBehaviour<shell::ParentsZoneQuestion>();
  question.questiontex =
      handleOf(makeLabel(gate, "Question", "", {0.0f, 180.0f, 0.0f}, 96, {900.0f, 140.0f}, kPanelInk));
  question.wronganimationtex = handleOf(
      makeLabel(gate, "WrongAnswer", "Not quite. Try again!", {0.0f, 180.0f, 0.0f}, 72, {900.0f, 120.0f}, kPanelInk));
  std::array<engine::Text*, 3> labels{};
  constexpr std::array<std::string_view, 3> kAnswerNames{names::Answer1Button, names::Answer2Button,
                                                         names::Answer3Button};
  // These arrays list the gate's separate answer fields in the order of kAnswerNames, so one loop
  // can fill them; a different order would pair a button with another answer's label.
  std::array<engine::Handle<engine::Button>*, 3> buttons{&question.answer1Btn, &question.answer2Btn,
                                                         &question.answer3Btn};
  std::array<engine::Handle<engine::Text>*, 3> texts{&question.answer1, &question.answer2, &question.answer3};
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i) {
    // The answers stand at x -320, 0 and 320.
    engine::Button& button = answerButton(gate, kAnswerNames[i], -320.0f + 320.0f * static_cast<float>(i), labels[i]);
    *buttons[i] = handleOf(button);
    *texts[i] = handleOf(*labels[i]);
  }
  // Retry takes the middle answer's place, as the wrong-answer text takes the question's, so each
  // pair has to be shown in turn. The listener keeps a reference to the question, which must live
  // as long as the button.
  engine::Button& retry =
      makeButton(gate, std::string(names::RetryButton), iconSprite(Icon::Retry), {0.0f, -120.0f, 0.0f},
                 {200.0f, 200.0f}, [&question] { question.selectRandomQuestionAndLoad(); });
  question.retryBtn = handleOf(retry);
  // The source that sayIfWrong looks up on the gate.
  addAudio(gate, sound("wrong_answer"));
  gate.setActive(false);
  return question;
}

// "MainScene": a friendly wait, then the terms and the parents' gate on the first launch.
void buildFirstLaunchScene(engine::World& world) {
  engine::GameObject& canvas = buildSceneBasics(world, "FirstLaunchCanvas");
  addSplash(canvas);
  for (const model::CharacterInfo& info : model::kCharacters) {
    // Steps of 360 leave 90 between pictures 270 wide: index 0 is at -540, index 1 at -180.
    const float x = -540.0f + 360.0f * static_cast<float>(info.index);
    engine::Image& friendImage = makeImage(canvas, fmt::format("Wave{}", info.code), characterSprite(info.character),
                                           {x, -140.0f, 0.0f}, {270.0f, 360.0f}, false);
    engine::Animator& wave = makeAnimator(friendImage.gameObject());
    // The clip is given the picture's own position, so the two must match. Its last number grows
    // by 0.15 per character, which keeps the friends from bouncing in step.
    addState(wave, "Wave", bounceClip({x, -140.0f, 0.0f}, 40.0f, 1.2f + 0.15f * static_cast<float>(info.index)));
    wave.setDefaultState("Wave");
  }

  engine::GameObject& controllerObject = makeObject(world, "FirstLaunch", &canvas);
  auto& controller = controllerObject.addBehaviour<shell::VideoUpdate>();
  engine::GameObject& terms = buildTerms(world, canvas, controller);
  shell::ParentsZoneQuestion& gate = buildParentsGate(canvas);
  gate.LoadNext = handleOf(controller);
  std::array<engine::Handle<engine::Button>, 3> answers{gate.answer1Btn, gate.answer2Btn, gate.answer3Btn};
  std::array<engine::Handle<engine::Text>, 3> labels{gate.answer1, gate.answer2, gate.answer3};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    engine::Text* label = labels[i].get();
    // The order matters: ClickOnAnswer has to handle the tapped label before sayIfWrong reads the
    // result.
    answers[i].get()->onClick.addListener([&gate, label] {
      gate.ClickOnAnswer(*label);
      sayIfWrong(gate);
    });
  }
  engine::GameObject* gateObject = &gate.gameObject();
  engine::GameObject* termsObject = &terms;
  engine::Button* accept = controller.acceptBtn.get();
  // The terms go before the gate appears, so the two full-size panels are not active together.
  accept->onClick.addListener([gateObject, termsObject] {
    termsObject->setActive(false);
    gateObject->setActive(true);
  });
  addIdlePrompt(world, canvas, "idle_grownup", kIdleSeconds);
  // What to do first, without words: the terms to scroll, then the accept button.
  const engine::GameObject* thumb = terms.findChild(std::string(names::TermsScrollBar))->findChild("Thumb");
  // The thumb is found by the names buildTerms gives the bar and its child, and used without a
  // check, so renaming either means changing both places.
  addTapPrompt(world, canvas, {{{accept->gameObject().handle()}}, {{thumb->handle()}}});
}

}  // namespace scenes

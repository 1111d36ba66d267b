// The parents' gate: the sum and its answers, the wrong-answer path and the retry, and the
// placement of the three answers on the buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <string>

#include "engine/ui.hpp"
#include "shell/parents_zone_question.hpp"
#include "shell/video_update.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/quiet_log.hpp"

namespace shell::testing {
namespace {

// Wires up a parents' gate by hand and judges it by its texts, its active objects, the store and
// the scene that follows. The constructor connects every handle and then settles, after which the
// first question is already on show; further ones are drawn by calling
// selectRandomQuestionAndLoad() directly. The helpers turn the shown texts back into numbers and
// tell whether the gate is asking. Answers are given by passing a text to ClickOnAnswer(), with
// gate.value as the right result.
class ParentsGate : public ShellFixture {
protected:
  engine::GameObject& gateObject = make("Gate");
  ParentsZoneQuestion& gate = gateObject.addBehaviour<ParentsZoneQuestion>();
  engine::Text& question = make("Question", &gateObject).addBehaviour<engine::Text>();
  engine::Text& wrongText = make("Wrong", &gateObject).addBehaviour<engine::Text>("Try again");
  std::array<engine::Button*, 3> buttons{};
  std::array<engine::Text*, 3> labels{};
  engine::Button& retry = make("Retry", &gateObject).addBehaviour<engine::Button>();
  VideoUpdate& firstLaunch = make("FirstLaunch").addBehaviour<VideoUpdate>();

  ParentsGate() {
    gate.questiontex = handleOf(question);
    gate.wronganimationtex = handleOf(wrongText);
    // The gate has numbered fields where the tests use arrays; both lists of field pointers follow
    // the same order, so label i and button i belong to answer i + 1.
    std::array<engine::Handle<engine::Text>*, 3> labelFields{&gate.answer1, &gate.answer2, &gate.answer3};
    std::array<engine::Handle<engine::Button>*, 3> buttonFields{&gate.answer1Btn, &gate.answer2Btn, &gate.answer3Btn};
    for (std::size_t i = 0; i < 3; ++i) {
      engine::GameObject& object = make("Answer" + std::to_string(i + 1), &gateObject);
      buttons[i] = &object.addBehaviour<engine::Button>();
      labels[i] = &make("Label", &object).addBehaviour<engine::Text>();
      *labelFields[i] = handleOf(*labels[i]);
      *buttonFields[i] = handleOf(*buttons[i]);
    }
    gate.retryBtn = handleOf(retry);
    gate.LoadNext = handleOf(firstLaunch);
    useSceneList();
    // Settling has to come last: the gate writes its first question through the handles set above.
    settle();
  }

  struct Question {
    int first;
    int second;
  };
  [[nodiscard]] Question shownQuestion() const {
    // The pattern must match the whole text, with two spaces on each side of the equals sign's
    // left and right as shown, so a change in spacing fails too.
    static const std::regex kFormat(R"(^(\d+) \+ (\d+)  =  \?$)");
    std::smatch match;
    if (!std::regex_match(question.text, match, kFormat)) {
      ADD_FAILURE() << "question shown as \"" << question.text << "\"";
      // Gives back two zeros, so that callers go on with defined numbers after the failure has
      // been recorded.
      return {};
    }
    return {std::stoi(match[1]), std::stoi(match[2])};
  }
  [[nodiscard]] std::array<int, 3> shownAnswers() const {
    return {std::stoi(labels[0]->text), std::stoi(labels[1]->text), std::stoi(labels[2]->text)};
  }
  // True only when the whole question state holds. False means that at least one part is off,
  // which is why the wrong-answer test checks each object by itself.
  [[nodiscard]] bool asking() const {
    const bool buttonsShown = std::all_of(buttons.begin(), buttons.end(),
                                          [](const engine::Button* b) { return b->gameObject().activeSelf(); });
    return buttonsShown && question.gameObject().activeSelf() && !wrongText.gameObject().activeSelf() &&
           !retry.gameObject().activeSelf();
  }
  // Returns the first label that does not show the right result. The search result is used without
  // a check for the end, which relies on the gate offering wrong answers beside the right one.
  [[nodiscard]] engine::Text& wrongLabel() const {
    const std::string right = std::to_string(gate.value);
    return **std::find_if(labels.begin(), labels.end(), [&](const engine::Text* l) { return l->text != right; });
  }
};

TEST_F(ParentsGate, EveryQuestionAddsTwoNumbersFrom11To49AndOffersOneAnswerBelowAndOneAbove) {
  // Edges of every range are reached, so an off-by-one at either end shows.
  std::array<int, 2> numbers{99, 0};  // smallest and largest number seen
  std::array<int, 2> below{99, 0};    // smallest and largest distance of the lower answer
  std::array<int, 2> above{99, 0};
  // The ranges start inside out at 99 and 0, so the first value sets both ends: seeing 30 first
  // gives 30 and 30.
  const auto widen = [](std::array<int, 2>& range, int v) {
    range[0] = std::min(range[0], v);
    range[1] = std::max(range[1], v);
  };
  for (int round = 0; round < 3000; ++round) {
    // Round 0 checks the question drawn while the fixture settled; the others draw their own.
    if (round > 0) gate.selectRandomQuestionAndLoad();
    const Question q = shownQuestion();
    ASSERT_EQ(gate.value, q.first + q.second);
    widen(numbers, q.first);
    widen(numbers, q.second);

    std::array<int, 3> answers = shownAnswers();
    // Sorting drops the button order and leaves lower, right and higher. For 20 + 30 with the
    // answers 58, 43 and 50 it gives 43, 50 and 58, so the distances are 7 and 8.
    std::sort(answers.begin(), answers.end());
    ASSERT_EQ(answers[1], gate.value) << "one answer below the result and one above it";
    widen(below, gate.value - answers[0]);
    widen(above, answers[2] - gate.value);
    ASSERT_EQ(answers[0], gate.rand1);
    ASSERT_EQ(answers[2], gate.rand2);
  }
  // 3000 rounds give 6000 numbers over 39 possible values, about 154 of each if they are equally
  // likely, so both ends should turn up.
  EXPECT_EQ(numbers, (std::array<int, 2>{11, 49}));
  // The two sides differ: the lower answer can be 10 away from the result, the higher one 9 at
  // most.
  EXPECT_EQ(below, (std::array<int, 2>{1, 10}));
  EXPECT_EQ(above, (std::array<int, 2>{1, 9}));
}

TEST_F(ParentsGate, EachAnswerIsEquallyLikelyOnEachButton) {
  // Fixed seed, loose bounds: over 6000 questions each of the six orders of (right, lower,
  // higher) is expected 1000 times with a spread of about 29; 850 to 1150 is over five spreads.
  std::map<std::array<int, 3>, int> orders;  // per button: 0 right, -1 lower, +1 higher
  for (int round = 0; round < 6000; ++round) {
    gate.selectRandomQuestionAndLoad();
    std::array<int, 3> order{};
    const std::array<int, 3> answers = shownAnswers();
    // With a result of 50, the answers 58, 50 and 43 become 1, 0 and -1, so questions with
    // different numbers fall under the same order.
    for (std::size_t i = 0; i < 3; ++i) order[i] = answers[i] == gate.value ? 0 : (answers[i] < gate.value ? -1 : 1);
    ++orders[order];
  }
  // An order that never came up has no entry in the map, so the loop below would miss it without
  // this count.
  ASSERT_EQ(orders.size(), 6U);
  for (const auto& [order, count] : orders) {
    EXPECT_GT(count, 850) << order[0] << order[1] << order[2];
    EXPECT_LT(count, 1150) << order[0] << order[1] << order[2];
  }
}

TEST_F(ParentsGate, AWrongAnswerHidesTheQuestionUntilRetryDrawsANewOne) {
  EXPECT_TRUE(asking());
  const std::string firstQuestion = question.text;
  gate.ClickOnAnswer(wrongLabel());
  EXPECT_FALSE(question.gameObject().activeSelf());
  for (const engine::Button* b : buttons) EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_TRUE(wrongText.gameObject().activeSelf());
  EXPECT_TRUE(retry.gameObject().activeSelf());
  EXPECT_FALSE(store.hasKey("FirstTime"));

  // Retry is bound to drawing a new question; draws repeat now and then, so look for a change.
  retry.onClick.addListener([this] { gate.selectRandomQuestionAndLoad(); });
  bool changed = false;
  // From 11 to 49 there are 39 numbers and so 1521 ordered pairs; if they are equally likely, five
  // draws in a row that all repeat the first question are next to impossible.
  for (int attempt = 0; attempt < 5 && !changed; ++attempt) {
    retry.click();
    EXPECT_TRUE(asking());
    changed = question.text != firstQuestion;
    // Answering wrongly again puts the gate back into its retry state, which the next round's
    // click starts from.
    gate.ClickOnAnswer(wrongLabel());
  }
  EXPECT_TRUE(changed);
  // One more frame gives a scene change requested by a wrong answer the chance to show.
  step();
  EXPECT_EQ(world.activeSceneName(), "") << "no wrong answer lets the child through";
}

TEST_F(ParentsGate, TheRightAnswerRecordsTheFirstLaunchAndLoadsTheIntroVideo) {
  // A text of its own, not one of the gate's labels, shows that the answer is judged by what it
  // says.
  engine::Text typed;
  typed.text = std::to_string(gate.value);
  gate.ClickOnAnswer(typed);
  EXPECT_EQ(store.getString("FirstTime"), "YES");
  EXPECT_EQ(world.activeSceneName(), "IntroVideo");
}

TEST_F(ParentsGate, ARightAnswerWithoutAFirstLaunchControllerOnlyLogs) {
  gate.LoadNext.reset();
  engine::Text typed;
  typed.text = std::to_string(gate.value);
  gate.ClickOnAnswer(typed);
  EXPECT_TRUE(support::logged("parents' gate: LoadNext"));
  EXPECT_FALSE(store.hasKey("FirstTime"));
  // The right answer does not fall into the wrong-answer path when the controller is missing; the
  // question stays up.
  EXPECT_TRUE(asking());
}

}  // namespace
}  // namespace shell::testing

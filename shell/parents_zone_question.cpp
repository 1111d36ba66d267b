#include "shell/parents_zone_question.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "engine/game_object.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

namespace shell {
namespace {

// Each number of the sum is drawn from [11, 50).
constexpr int kSmallestNumber = 11;
constexpr int kNumbersEnd = 50;
// One wrong answer lies 1 to 10 below the result, the other 1 to 9 above it.
constexpr int kBelowSpread = 10;
constexpr int kAboveSpread = 9;

template <class T>
void setShown(const engine::Handle<T>& part, bool shown, std::string_view what) {
  if (T* target = part.require(what)) target->gameObject().setActive(shown);
}

// A uniform position of a list of `count` (at least one) entries.
std::size_t pickPosition(engine::Random& random, std::size_t count) {
  const int drawn = random.range(0, static_cast<int>(count));
  return std::min(static_cast<std::size_t>(std::max(drawn, 0)), count - 1);
}

void writeNumber(const engine::Handle<engine::Text>& label, int number, std::string_view what) {
  if (engine::Text* text = label.require(what)) text->text = fmt::format("{}", number);
}

}  // namespace

void ParentsZoneQuestion::onCreate() { selectRandomQuestionAndLoad(); }

void ParentsZoneQuestion::selectRandomQuestionAndLoad() {
  showAsking(true);
  drawQuestion();
  drawWrongAnswers();
  placeAnswers();
}

void ParentsZoneQuestion::ClickOnAnswer(const engine::Text& textValue) {
  if (textValue.text == fmt::format("{}", value)) {
    if (VideoUpdate* next = LoadNext.require("parents' gate: LoadNext")) next->LoadNextScene();
    return;
  }
  // The question goes with the wrong answer, so it can never be answered twice.
  showAsking(false);
}

void ParentsZoneQuestion::showAsking(bool asking) {
  setShown(retryBtn, !asking, "parents' gate: retryBtn");
  setShown(wronganimationtex, !asking, "parents' gate: wronganimationtex");
  setShown(answer1Btn, asking, "parents' gate: answer1Btn");
  setShown(answer2Btn, asking, "parents' gate: answer2Btn");
  setShown(answer3Btn, asking, "parents' gate: answer3Btn");
  setShown(questiontex, asking, "parents' gate: questiontex");
}

void ParentsZoneQuestion::drawQuestion() {
  engine::Random& random = world().random();
  rand1 = random.range(kSmallestNumber, kNumbersEnd);
  rand2 = random.range(kSmallestNumber, kNumbersEnd);
  if (engine::Text* question = questiontex.require("parents' gate: questiontex")) {
    question->text = fmt::format("{0} + {1}  =  ?", rand1, rand2);
  }
  value = rand1 + rand2;
}

void ParentsZoneQuestion::drawWrongAnswers() {
  engine::Random& random = world().random();
  rand1 = random.range(value - kBelowSpread, value);
  rand2 = random.range(value + 1, value + kAboveSpread + 1);
}

void ParentsZoneQuestion::placeAnswers() {
  // Each answer is equally likely to land on any of the three buttons.
  std::array<int, 3> left{value, rand1, rand2};
  std::size_t count = left.size();
  const auto takeOne = [&] {
    const std::size_t picked = pickPosition(world().random(), count);
    const int number = left[picked];
    for (std::size_t i = picked + 1; i < count; ++i) left[i - 1] = left[i];
    --count;
    return number;
  };
  writeNumber(answer1, takeOne(), "parents' gate: answer1");
  writeNumber(answer2, takeOne(), "parents' gate: answer2");
  writeNumber(answer3, takeOne(), "parents' gate: answer3");
}

}  // namespace shell

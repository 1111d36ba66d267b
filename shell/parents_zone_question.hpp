#pragma once

#include "engine/behaviour.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"
#include "shell/video_update.hpp"

namespace shell {

// The parents' gate: a sum of two two-digit numbers, with the right result to be picked from
// three offered answers. A right answer records the first launch and goes on to the intro video;
// a wrong one hides the question until the retry button draws a new one.
class ParentsZoneQuestion final : public engine::Behaviour {
public:
  engine::Handle<engine::Text> questiontex;
  engine::Handle<engine::Text> wronganimationtex;
  engine::Handle<engine::Text> answer1;
  engine::Handle<engine::Text> answer2;
  engine::Handle<engine::Text> answer3;
  engine::Handle<engine::Button> answer1Btn;
  engine::Handle<engine::Button> answer2Btn;
  engine::Handle<engine::Button> answer3Btn;
  engine::Handle<engine::Button> retryBtn;
  engine::Handle<VideoUpdate> LoadNext;  // whose LoadNextScene a right answer calls

  int value = 0;  // the right result, 22 to 98
  // The two numbers of the question; once it is shown, the two wrong answers.
  int rand1 = 0;
  int rand2 = 0;

  // Draws and shows a new question; also bound to the retry button.
  void selectRandomQuestionAndLoad();
  // Bound to each answer button, which passes its own label.
  void ClickOnAnswer(const engine::Text& textValue);

protected:
  void onCreate() override;

private:
  void showAsking(bool asking);
  void drawQuestion();
  void drawWrongAnswers();
  void placeAnswers();
};

}  // namespace shell

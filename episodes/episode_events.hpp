#pragma once

#include <string_view>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/behaviour.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "model/episodes.hpp"

namespace episodes {

// The episode's progress controller. It closes the turn that an item tap opened: once the item's
// puzzle holds all its pieces it brings the camera back, has the blast mark the item done and lets
// the character come back; and after three and after six done items it hands out a gift box. The
// six episodes differ only in their row of the episode table; the scenes attach the named
// controllers below.
class EpisodeEvents : public engine::Behaviour {
public:
  engine::Handle<engine::Animator> CameraView;
  // How many of the episode's items the last gift check found done.
  int numberOfItemsOpened = 0;
  // Seconds from an item's final view to its blast.
  float CakeTime = 0.0f;
  float ForkTime = 0.0f;
  float GiftTime = 0.0f;
  float SpoonTime = 0.0f;
  float HatTime = 0.0f;
  float CarTime = 0.0f;
  engine::Handle<engine::GameObject> backBtn;
  engine::Handle<engine::GameObject> Tweeko_new;
  // Sounds the moment an item's puzzle holds all its pieces, on the controller's own audio
  // source; empty plays nothing.
  engine::AudioClipRef solvedSound;

  [[nodiscard]] model::Episode episode() const { return episode_; }

protected:
  explicit EpisodeEvents(model::Episode episode);

  void onUpdate() override;
  // Counts the episode's done items and hands out the box of a milestone reached. The scene runs it
  // once after each finished blast.
  void checkForGift();

private:
  void closeTurnIfSolved(const model::ItemKindInfo& item);
  void startNormalView(model::ItemKind kind);
  [[nodiscard]] float blastDelay(model::ItemKind kind) const;
  engine::Routine comeBackLater(std::string_view WhichItemIsFinished, float waitingTime);
  engine::Routine comeBackLaterTweeko(float waitingTime);
  [[nodiscard]] int countDoneItems() const;
  [[nodiscard]] bool milestoneOpen(model::Milestone milestone) const;
  void handOutGiftBox(model::Milestone milestone);

  model::Episode episode_;
};

class BirthdayEvents final : public EpisodeEvents {
public:
  BirthdayEvents() : EpisodeEvents(model::Episode::Birthday) {}
  void CheckForGift() { checkForGift(); }
};

class BaseBallEvents final : public EpisodeEvents {
public:
  BaseBallEvents() : EpisodeEvents(model::Episode::BaseBall) {}
  void CheckForGift() { checkForGift(); }
};

class WhaleWatchingEvents final : public EpisodeEvents {
public:
  WhaleWatchingEvents() : EpisodeEvents(model::Episode::WhaleWatching) {}
  void CheckForGift() { checkForGift(); }
};

class SpaceSoupEvents final : public EpisodeEvents {
public:
  SpaceSoupEvents() : EpisodeEvents(model::Episode::SpaceSoup) {}
  void CheckForGift() { checkForGift(); }
};

class JetPlateEvents final : public EpisodeEvents {
public:
  JetPlateEvents() : EpisodeEvents(model::Episode::JetPlate) {}
  void CheckForGiftEvent() { checkForGift(); }
};

class WhenWingsFlyEvents final : public EpisodeEvents {
public:
  WhenWingsFlyEvents() : EpisodeEvents(model::Episode::WhenWingsFly) {}
  void CheckForGift() { checkForGift(); }
};

}  // namespace episodes

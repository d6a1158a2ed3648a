#include "director.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/event.h"
#include "core/globals.h"
#include "level/bandit_character.h"
#include "level/character_factory.h"
#include "level/eagle_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"
#include "persist/profile.h"
#include "platform/backend.h"
#include "platform/input_script.h"
#include "platform/services.h"
#include "screens/adventure.h"
#include "screens/credits.h"
#include "screens/quest.h"
#include "screens/title.h"
#include "ui/control.h"
#include "ui/message_list.h"

namespace {

// How the run's screens are named in what the tool prints.
std::string ScreenName(const Event* screen) {
  if (dynamic_cast<const Title*>(screen)) return "the title";
  if (dynamic_cast<const Quest*>(screen)) return "the map of " + CurrentQuestName;
  if (dynamic_cast<const Adventure*>(screen)) return "a level";
  if (dynamic_cast<const Credits*>(screen)) return "the credits";
  return screen ? "the loading screen" : "no screen";
}

// A button is there to be clicked once it is in the GUI, enabled and fully
// faded in.
bool Clickable(const ButtonBase* b) { return b && b->inGui && b->enabled && b->alpha.Value() >= 1.0; }

}  // namespace

Director::Director(DirectorPlan plan) : plan_(std::move(plan)) {
  const char* trace = std::getenv("HERD_TRACE");
  trace_ = trace != nullptr && !plan_.autoplay;
  traceEvery_ = trace ? std::max(1, std::atoi(trace)) : 500;
}

bool Director::Act(int frame) {
  Observe(frame);
  Decide(frame);
  Apply(frame);
  return !closed_;
}

void Director::Observe(int frame) {
  const Event* screen = CurrentScreen.get();
  if (screen != lastScreen_) {
    lastScreen_ = screen;
    counted_ = false;
    sheepAtStart_ = -1;
    std::printf("herd_script: frame %d: %s\n", frame, ScreenName(screen).c_str());
    if (dynamic_cast<const Credits*>(screen)) creditsSeen_ = true;
    // Each level is played by a shepherd that has seen nothing before it.
    if (dynamic_cast<const Adventure*>(screen)) herder_ = Herder();
  }
  if (!dynamic_cast<const Adventure*>(screen) || !CurrentMap) return;
  const int flow = Adventure::FlowState;
  if (sheepAtStart_ < 0 && (flow == kFlowFadingIn || flow == kFlowPlaying)) sheepAtStart_ = SheepOnLevel();
  if ((flow == kFlowWon || flow == kFlowLost) && !counted_) {
    counted_ = true;
    ++levelsPlayed_;
    if (sheepAtStart_ >= 0) {
      std::printf("herd_script: %d of %d sheep lost in play\n", sheepAtStart_ - SheepOnLevel(), sheepAtStart_);
    }
  }
}

void Director::Decide(int frame) {
  if (closed_) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Event* screen = CurrentScreen.get();
  const bool onLevel = dynamic_cast<Adventure*>(screen) != nullptr;
  if (!onLevel && !held_.empty()) ReleaseAll(frame);
  // The game's herder has the levels to itself, message boxes included.
  if (onLevel && plan_.autoplay) {
    OnLevel(frame);
    return;
  }
  if (MessageList::IsActive()) {
    // A message that opens during play (a power-up's) finds the herder's
    // keys down: they go up, or the held action button would swallow the
    // click on "OK".
    if (!held_.empty()) {
      ReleaseAll(frame);
      wait_ = 2;
      return;
    }
    if (MessageBoxState == kMessageBoxOpen && Clickable(MessageOKButton.get())) {
      Click(frame, *MessageOKButton);
      wait_ = 40;
    }
    return;
  }
  if (dynamic_cast<Title*>(screen)) {
    OnTitle(frame);
  } else if (dynamic_cast<Quest*>(screen)) {
    OnQuestMap(frame);
  } else if (onLevel) {
    OnLevel(frame);
  }
}

// Events are applied in the frame they are written for, as a script's are.
void Director::Apply(int frame) {
  while (!pending_.empty() && pending_.front().frame <= frame) {
    const std::string line = std::to_string(frame) + " " + pending_.front().line;
    pending_.pop_front();
    std::vector<ScriptEvent> events;
    std::string error;
    if (ParseInputScript(line + "\n", &events, &error)) {
      for (const ScriptEvent& e : events) ApplyScriptEvent(e, Input());
      lines_.push_back(line);
    }
    if (line.find(" close") != std::string::npos) closed_ = true;
  }
}

void Director::Click(int frame, const Control& c) {
  const int x = c.x + c.width / 2, y = c.y + c.height / 2;
  // In key mode the first move only hands the pointer to the mouse (the
  // game puts the mouse where its pointer was); the second one aims.  A move
  // to where the mouse already is would be no move at all.
  const int firstX = (MouseXPos() == x && MouseYPos() == y) ? x + 1 : x;
  Emit(frame, "mouse_move " + std::to_string(firstX) + " " + std::to_string(y));
  Emit(frame + 1, "mouse_move " + std::to_string(x) + " " + std::to_string(y));
  Emit(frame + 3, "mouse_down 1");
  Emit(frame + 5, "mouse_up 1");
}

void Director::Tap(int frame, int key) {
  Emit(frame, "key_down " + std::to_string(key));
  Emit(frame + 2, "key_up " + std::to_string(key));
}

void Director::OnTitle(int frame) {
  if (TitleState == kTitleNameEntry) {
    Emit(frame, "text " + plan_.name);
    Emit(frame + 2, "char 13");
    wait_ = 60;
    return;
  }
  if (TitleFade.Value() < 1.0) return;
  if (TitleState == kTitleQuestList) {
    OnQuestList(frame);
  } else if (TitleState == kTitleMainMenu) {
    // Once the credits have rolled the game is over: "Quit" ends the run.
    const auto& button = creditsSeen_ ? QuitButton : PlayButton;
    if (Clickable(button.get())) {
      Click(frame, *button);
      wait_ = 60;
    }
  }
}

void Director::OnQuestList(int frame) {
  const int id = WantedQuest();
  for (const TitleQuest& quest : TitleQuests) {
    if (id != 0 && quest.id != id) continue;
    if (!quest.available) {
      std::printf("herd_script: the quest \"%s\" is locked\n", quest.name.c_str());
      Emit(frame, "close");
      return;
    }
    if (Clickable(quest.button.get())) {
      Click(frame, *quest.button);
      wait_ = 60;
    }
    return;
  }
  std::printf("herd_script: no quest %d on the list\n", id);
  Emit(frame, "close");
}

int Director::WantedQuest() const {
  if (questIndex_ < plan_.quests.size()) return plan_.quests[questIndex_];
  return TitleQuests.empty() ? 0 : TitleQuests.front().id;
}

LevelInfo* Director::AffordableLock() {
  for (LevelInfo& level : QuestLevels) {
    if (level.unlocked || level.secret > 0 || level.additionalSecret > 0) continue;
    if (level.cost <= Profile::GetSpendableTokens() && Clickable(level.marker.get())) return &level;
  }
  return nullptr;
}

void Director::OnQuestMap(int frame) {
  // Acts once the map has faded in, as a player would.
  if (QuestState != kQuestOnMap || TintRed.Value() < 255.0) return;
  if (levelsPlayed_ >= plan_.levels && plan_.enterNext && !enteredNext_) {
    if (Clickable(NextButton.get())) {
      enteredNext_ = true;
      Click(frame, *NextButton);
      wait_ = 80;
    }
    return;
  }
  if (levelsPlayed_ < plan_.levels) {
    // The next unplayed level, else a padlock the tokens open: the unlocked
    // level is the next one then.
    if (NextLevel && Clickable(NextButton.get())) {
      Click(frame, *NextButton);
      wait_ = 80;
      return;
    }
    if (LevelInfo* locked = NextLevel ? nullptr : AffordableLock()) {
      std::printf("herd_script: %d of %d tokens spent on \"%s\"\n", locked->cost,
                  Profile::GetSpendableTokens(), locked->name.c_str());
      Click(frame, *locked->marker);
      wait_ = 40;
      return;
    }
  }
  // Nothing more to do on this map: on to the plan's next quest, or the end.
  if (questIndex_ + 1 < plan_.quests.size()) {
    if (Clickable(MenuButton.get())) {
      ++questIndex_;
      Click(frame, *MenuButton);
      wait_ = 80;
    }
    return;
  }
  if (++onMapAgain_ > 60) Emit(frame, "close");
}

void Director::OnLevel(int frame) {
  if (enteredNext_) {
    // The next level has started: that is as far as the run goes.
    if (Adventure::FlowState == kFlowIntroPanel) Emit(frame, "close");
    return;
  }
  if (plan_.autoplay) return;
  if (Adventure::FlowState == kFlowIntroPanel) {
    // Back to the keys after a mouse click, then the action button.
    if (VirtualPointer == 0) {
      Tap(frame, KeyCodeDown);
      wait_ = 6;
      return;
    }
    if (Adventure::BannerFade.Value() >= 1.0) {
      Tap(frame, KeyCodeAction);
      wait_ = 10;
    }
    return;
  }
  if (Adventure::FlowState == kFlowWon || Adventure::FlowState == kFlowLost) {
    ReleaseAll(frame);
    return;
  }
  // The level runs already while play fades in: so does the herder.
  if ((Adventure::FlowState != kFlowPlaying && Adventure::FlowState != kFlowFadingIn) || !CurrentMap) return;
  if (VirtualPointer == 0) {
    // A click on a message's "OK" handed the dog to the mouse: a
    // direction key takes it back.
    Tap(frame, KeyCodeDown);
    wait_ = 2;
    return;
  }
  if (trace_ && frame % traceEvery_ == 0) {
    const HerdJob& job = herder_.LastJob();
    std::printf("frame %d [%s (%.0f,%.0f)%s]:", frame, job.what, job.x, job.y, job.bark ? " bark" : "");
    for (Character* c : CurrentMap->characters) {
      if (auto* s = dynamic_cast<SheepCharacter*>(c)) std::printf(" %d(%.0f,%.0f):%d", c->kindId, c->x, c->y, s->state);
      if (c->group == kGroupDog) std::printf(" dog(%.0f,%.0f)", c->x, c->y);
      if (auto* w = dynamic_cast<WolfCharacter*>(c)) std::printf(" wolf(%.0f,%.0f):%d", c->x, c->y, w->state);
      if (auto* b = dynamic_cast<BanditCharacter*>(c)) std::printf(" bandit(%.0f,%.0f):%d", c->x, c->y, b->state);
      if (auto* e = dynamic_cast<EagleCharacter*>(c)) std::printf(" eagle(%.0f,%.0f):%d", c->x, c->y, e->state);
    }
    std::printf("\n");
  }
  const HerderKeys keys = herder_.Decide(*CurrentMap);
  Hold(frame, KeyCodeLeft, keys.left);
  Hold(frame, KeyCodeRight, keys.right);
  Hold(frame, KeyCodeUp, keys.up);
  Hold(frame, KeyCodeDown, keys.down);
  Hold(frame, KeyCodeAction, keys.bark);
}

int Director::SheepOnLevel() {
  int n = 0;
  for (Character* c : CurrentMap->characters) n += IsSheepKind(c->kindId) ? 1 : 0;
  return n;
}

void Director::Hold(int frame, int key, bool down) {
  const bool isDown = std::find(held_.begin(), held_.end(), key) != held_.end();
  if (down == isDown) return;
  Emit(frame, (down ? "key_down " : "key_up ") + std::to_string(key));
  if (down) {
    held_.push_back(key);
  } else {
    held_.erase(std::find(held_.begin(), held_.end(), key));
  }
}

void Director::ReleaseAll(int frame) {
  for (int key : held_) Emit(frame, "key_up " + std::to_string(key));
  held_.clear();
}

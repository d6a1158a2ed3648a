#include "screens/adventure.h"

#include <cstdio>

#include "core/globals.h"
#include "core/logging.h"
#include "data/audio_list.h"
#include "level/character_factory.h"
#include "level/particle.h"
#include "level/sound_ids.h"
#include "persist/extras_file.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "screens/credits.h"
#include "screens/quest.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/options.h"

const char kFinalLevelName[] = "Meadowmere";

namespace {

constexpr int kMenuButtonX = 76;
constexpr int kMenuButtonY = 44;
constexpr int kMenuFirstRowY = 200;
constexpr int kMenuRowStep = 64;

// Tint levels and fade lengths, in ticks.
constexpr float kIntroDim = 192.0f;
constexpr float kMenuDim = 128.0f;
constexpr float kFullTint = 255.0f;
constexpr int kSlowFade = 50;
constexpr int kQuickFade = 20;
constexpr int kBannerFadeTicks = 65;
constexpr int kEndFadeTicks = 150;
constexpr int kEndDarkTicks = 200;

// The music plays at half loudness, a quarter behind the menu.
constexpr float kMusicLevel = 0.5f;
constexpr float kMusicMenuLevel = 0.25f;

// The bonus flows into the score at this many points a tick.
constexpr float kCountRate = 10.0f;

// The countdown ticks once a second over its last ten seconds.
constexpr int kCountdownSeconds = 10;

// A level name as it stands between double quotes in the result line.
std::string LogQuoted(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// ---- Scoring ---------------------------------------------------------------

float CompletionFraction(int score, int scoreLow, int scoreHigh) {
  if (score < scoreLow) return 0.0f;
  // A range of no width has nothing between its ends: reaching it is all.
  if (score > scoreHigh || scoreHigh == scoreLow) return 1.0f;
  return static_cast<float>(score - scoreLow) / static_cast<float>(scoreHigh - scoreLow);
}

int RankStars(float fraction) { return TruncToInt(fraction * 4.0f + 1.0f); }

int TimeBonus(int maxTime, float levelTime) {
  if (maxTime == 0) return kDefaultTimeBonus;
  const int bonus = TruncToInt(static_cast<float>(maxTime) - levelTime);
  return bonus < 0 ? 0 : bonus;
}

std::string MinutesAndSeconds(float ticks) {
  if (ticks < 0.0f) ticks = 0.0f;
  const int minutes = TruncToInt(ticks / 6000.0f);
  const int seconds = TruncToInt(FloatRemainder(ticks / 100.0f, 60.0f));
  return IntToText(minutes) + ":" + (seconds < 10 ? "0" : "") + IntToText(seconds);
}

// ---- Creation and teardown -------------------------------------------------

void Adventure::Reset() {
  FlowState = kFlowCreated;
  EndState = kEndNone;
  EndTimer = 0.0f;
  BannerFade = Interpolation::Create(0.0f);
  MusicFade = Interpolation::Create(0.0f);
  PendingMessageId = 0;
  LevelPaused = 0;
  MenuButton = ContinueButton = OptionsButton = GiveUpButton = nullptr;
  EndsGame = 0;
  RestartKeyHeld = 0;
}

Adventure::~Adventure() {
  if (CurrentMap == map.get()) CurrentMap = nullptr;
}

Adventure* Adventure::Create(const std::string& levelPath) {
  auto screen = std::make_unique<Adventure>();
  // Every level starts the random sequence afresh, so the same input
  // replays the same level.
  SeedRandom(1337);
  Profile::ResetLevelScore();
  // The level starts in key mode; moving the mouse switches to mouse mode.
  VirtualPointer = 1;
  PointerAnchorX = MouseXPos();
  PointerAnchorY = MouseYPos();
  AddMenuButton();
  screen->map = Map::LoadMap(levelPath);
  screen->levelPath = levelPath;
  CurrentMap = screen->map.get();

  EndState = kEndNone;
  EndTimer = 0.0f;
  screen->scoreCounter = Interpolation::Create(0.0f);
  screen->bonusCounter = Interpolation::Create(0.0f);
  FlowState = kFlowCreated;
  BannerFade = Interpolation::Create(0.0f);

  // The scene is dimmed behind the intro panel.
  LevelPaused = 1;
  FadeTintTo(kIntroDim, kSlowFade);

  screen->musicId = LevelMusicId;
  MusicFade = Interpolation::Create(0.0f);
  MusicFade.SetTargetIn(kMusicLevel, kSlowFade);
  AudioList::PlayMusic(screen->musicId, 0.0f, static_cast<float>(MusicFade.Value()));

  ParticleList::Clear();

  MessageList::Show(kLevelStartMessage, nullptr);
  if (screen->map->messageId != 0) {
    if (MessageList::IsActive()) {
      // The level's own message follows the first one.
      PendingMessageId = screen->map->messageId;
      MessageOnClose = ShowPendingMessage;
    } else {
      MessageList::Show(screen->map->messageId, nullptr);
    }
  }

  // Each character chooses its first activity and animation.  The list is
  // in draw order from the start, so drawing the intro reorders nothing.
  screen->map->characters.UpdateAll(0.0f);
  screen->map->characters.SortForDrawing();

  Adventure* raw = screen.get();
  CurrentScreen.Replace(std::move(screen));
  return raw;
}

void Adventure::ShowPendingMessage() { MessageList::Show(PendingMessageId, nullptr); }

// ---- The in-level menu -----------------------------------------------------

void Adventure::AddMenuButton() {
  LevelPaused = 0;
  GUI::Clear();
  MenuButton = Button::CreateWithCaption(kMenuButtonX, kMenuButtonY, "Menu", OpenMenu);
  GUI::Add(MenuButton);
}

void Adventure::OpenMenu() {
  const int x = ScreenWidth / 2;
  ContinueButton = Button::CreateWithCaption(x, kMenuFirstRowY, "Continue", CloseMenu);
  OptionsButton =
      Button::CreateWithCaption(x, kMenuFirstRowY + kMenuRowStep, "Options", OpenOptionsFromMenu);
  GiveUpButton = Button::CreateWithCaption(x, kMenuFirstRowY + 2 * kMenuRowStep, "Give Up", GiveUp);
  GUI::Add(ContinueButton);
  GUI::Add(OptionsButton);
  GUI::Add(GiveUpButton);
  if (MenuButton) MenuButton->enabled = 0;
  LevelPaused = 1;
  FadeTintTo(kMenuDim, kSlowFade);
  MusicFade.SetTargetIn(kMusicMenuLevel, kSlowFade);
}

namespace {
void RemoveMenuRows() {
  for (const auto& b : {Adventure::ContinueButton, Adventure::OptionsButton, Adventure::GiveUpButton}) {
    if (b) GUI::Remove(b.get());
  }
}
}  // namespace

void Adventure::CloseMenu() {
  RemoveMenuRows();
  if (MenuButton) MenuButton->enabled = 1;
  LevelPaused = 0;
  FadeTintTo(kFullTint, kQuickFade);
  MusicFade.SetTargetIn(kMusicLevel, kSlowFade);
}

void Adventure::OpenOptionsFromMenu() {
  // The buttons leave the GUI by themselves once faded out.
  for (const auto& b : {ContinueButton, OptionsButton, GiveUpButton, MenuButton}) {
    if (b) b->alpha.SetTargetIn(0.0f, kQuickFade);
  }
  // Closing the options resumes the level with a fresh "Menu" button.
  Options::Open(AddMenuButton);
}

void Adventure::GiveUp() {
  RemoveMenuRows();
  if (MenuButton) {
    MenuButton->enabled = 0;
    MenuButton->tinted = 1;
  }
  LevelPaused = 0;
  FadeTintTo(kFullTint, kQuickFade);
  EndPlay(kFlowLost);
  MusicFade.SetTargetIn(0.0f, kSlowFade);
  // No lose sound; the bonus counter stands at 0 during play, so the result
  // is settled at once.
}

// Losing the focus pauses the level behind its menu, but not the end
// sequence, which the menu has no business interrupting.
void Adventure::Suspend() {
  AudioList::PauseSound(musicId);
  if (LevelPaused == 0 && EndState == kEndNone) OpenMenu();
}

void Adventure::Resume() { AudioList::ResumeSound(musicId); }

// ---- One frame -------------------------------------------------------------

void Adventure::Update(float dt) {
  if (AppActive == 0) return;
  MusicFade.Update(dt);
  AudioList::AdjustSound(musicId, static_cast<float>(MusicFade.Value()), 0.0f);
  GUI::UpdateAll(dt);
  if (Options::IsOpen()) {
    Options::Update(dt);
  } else {
    MessageList::Update(dt);
  }
  // Nothing else moves while a message is shown.
  if (MessageList::IsActive()) return;
  HandleEscape();
  if (HandleRestartKey()) return;
  UpdateMenuButton();
  screenTime += dt;
  if (FlowState < kFlowIntroEnd) UpdateIntro(dt);
  if (LevelPaused == 1) return;

  // A long frame is played in short slices (a frame of one tick is one).
  float left = dt < kMaxSimulationFrame ? dt : kMaxSimulationFrame;
  while (left > 0.0f) {
    const float slice = left < kMaxSimulationSlice ? left : kMaxSimulationSlice;
    left -= slice;
    if (!Simulate(slice)) return;
  }
}

// The controller's Start is the pause button: it opens the menu in play and
// closes the menu or the options as Escape does; on the intro panel it starts
// the level as the action button does.
void Adventure::HandleEscape() {
  const int start = IsJoyButtonDown(kPadStart, 0);
  if (!IsEscapeDown() && !start) {
    escapeHeld = 0;
    return;
  }
  if (escapeHeld) return;
  escapeHeld = 1;
  const bool menuShown = ContinueButton && ContinueButton->inGui;
  if (start && FlowState < kFlowFadingIn && !menuShown && !Options::IsOpen()) {
    if (FlowState == kFlowIntroPanel) screenTime = kIntroReadyAt;
    return;
  }
  if (LevelPaused == 1) {
    // During the intro this lets the level run behind the intro panels.
    if (Options::IsOpen()) {
      Options::Close();
    } else {
      CloseMenu();
    }
  } else if (EndState == kEndNone) {
    OpenMenu();
  }
}

// The level starts again from its file as the quest map starts it, from a
// dark screen into the intro; the run given up leaves no result behind.  A
// key the player also moves or acts with does not restart.
bool Adventure::HandleRestartKey() {
  const int key = Extras.restartKey;
  const bool bound = key == KeyCodeLeft || key == KeyCodeRight || key == KeyCodeUp ||
                     key == KeyCodeDown || key == KeyCodeAction;
  const int down = !bound && IsKeyDown(key) ? 1 : 0;
  const bool pressed = down == 1 && RestartKeyHeld == 0;
  RestartKeyHeld = down;
  if (!pressed || LevelPaused == 1 || EndState != kEndNone) return false;
  AudioList::StopSound(musicId);
  for (Interpolation* tint : {&TintRed, &TintGreen, &TintBlue}) *tint = Interpolation::Create(0.0f);
  const std::string path = levelPath;
  Create(path);
  return true;
}

// Only the changes are made: the button keeps its look between them.
void Adventure::UpdateMenuButton() {
  if (!MenuButton) return;
  if (VirtualPointer == 0 && LevelPaused == 0 && EndState == kEndNone) {
    if (!MenuButton->enabled) MenuButton->enabled = 1;
  } else if (VirtualPointer == 1) {
    if (MenuButton->enabled) MenuButton->enabled = 0;
  }
}

void Adventure::UpdateIntro(float dt) {
  switch (FlowState) {
    case kFlowCreated:
      FlowState = kFlowWaiting;
      break;
    case kFlowWaiting:
      if (screenTime >= kIntroPanelAt) {
        FlowState = kFlowIntroPanel;
        BannerFade.SetTargetIn(1.0f, kBannerFadeTicks);
      }
      break;
    case kFlowIntroPanel:
      BannerFade.Update(dt);
      if (PointerDown == 1) screenTime = kIntroReadyAt;
      if (screenTime >= kIntroReadyAt) {
        FlowState = kFlowFadingIn;
        BannerFade.SetTargetIn(0.0f, kBannerFadeTicks);
        FadeTintTo(kFullTint, kSlowFade);
        LevelPaused = 0;
        // The press that ends the intro must not make the dog bark.
        PointerArmed = 0;
        PointerDown = 0;
      }
      break;
    case kFlowFadingIn:
      BannerFade.Update(dt);
      if (screenTime >= kIntroPlayAt) FlowState = kFlowPlaying;
      break;
    default:
      break;
  }
}

// The order of play within one slice.
bool Adventure::Simulate(float dt) {
  if (FlowState < kFlowWon) levelTime += dt;
  map->UpdateEvents(dt);
  map->UpdateConditions(dt);
  if (EndState != kEndNone && !UpdateEndSequence(dt)) return false;
  if (FlowState == kFlowPlaying && map->CheckLose() == 1) Lose();
  if (FlowState == kFlowPlaying && map->CheckWin() == 1) Win();
  map->characters.UpdateAll(dt);
  ParticleList::UpdateAll(dt);
  map->progress.Update(dt);
  UpdateCountdown();
  // The list order is also the update order: keeping it in draw order here
  // makes a run without drawing the same as one with it.
  map->characters.SortForDrawing();
  return true;
}

bool Adventure::UpdateEndSequence(float dt) {
  BannerFade.Update(dt);
  EndTimer += dt;
  scoreCounter.Update(dt);
  bonusCounter.Update(dt);

  // While a won level's bonus is counted the counting sound repeats; the
  // end of the count has a sound of its own.
  if (FlowState == kFlowWon && fanfareDone == 0) {
    if (bonusCounter.Value() == 0.0) {
      AudioList::StopSound(kBonusStartSound);
      AudioList::StopSound(kBonusCountSound);
      AudioList::PlaySound(kBonusDoneSound, 0.0f, 1.0f);
      fanfareDone = 1;
    } else if (!AudioList::IsSoundPlaying(kBonusStartSound) &&
               !AudioList::IsSoundPlaying(kBonusCountSound)) {
      AudioList::PlaySound(kBonusCountSound, 0.0f, 1.0f);
    }
  }

  if (EndState == kEndCounting && bonusCounter.Value() == 0.0) {
    SettleResult();
  } else if (EndState == kEndShown && EndTimer >= kEndStateTicks) {
    StartFadeOut();
  } else if (EndState == kEndFadingOut && EndTimer >= kEndStateTicks) {
    Leave();
    return false;
  }
  return true;
}

void Adventure::SettleResult() {
  EndState = kEndShown;
  EndTimer = 0.0f;
  if (FlowState == kFlowWon && EndsGame == 0) {
    const int score = TruncToInt(scoreCounter.Value());
    const float f = CompletionFraction(score, map->scoreLow, map->scoreHigh);
    Profile::RecordLevelResult(score, f);
    if (map->name == kFinalLevelName) {
      if (RankStars(f) < 5) {
        MessageList::Show(kFinalLevelMessage, nullptr);
      } else {
        MessageList::Show(kFinalLevelMasteredMessage, nullptr);
        Profile::GameWon = 1;
      }
    }
  }
  const std::string line = ResultLine();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  Log(line);
}

void Adventure::StartFadeOut() {
  EndState = kEndFadingOut;
  EndTimer = 0.0f;
  BannerFade.SetTargetIn(0.0f, kEndFadeTicks);
  FadeTintTo(0.0f, kEndDarkTicks);
  if (MenuButton) MenuButton->tinted = 1;  // it darkens with the scene
  MusicFade.SetTargetIn(0.0f, kEndFadeTicks);
}

void Adventure::Leave() {
  ParticleList::Clear();
  AudioList::StopSound(musicId);
  if (EndsGame) {
    AppRunning = 0;
    return;
  }
  if (FlowState == kFlowWon) {
    if (map->endMessageId != 0) MessageList::Show(map->endMessageId, nullptr);
    if (map->endSecretId != 0) Profile::CollectPowerup(map->endSecretId + kEndSecretItemBase);
  }
  if (Profile::GameWon && !Profile::CreditsShown) {
    Profile::CreditsShown = 1;
    Credits::Create();
  } else {
    Quest::Create();
  }
}

void Adventure::EndPlay(int flow) {
  FlowState = flow;
  EndScore = Profile::GetLevelScore();
  EndSheep = 0;
  if (CurrentMap) {
    for (Character* c : CurrentMap->characters) {
      if (IsSheepKind(c->kindId)) ++EndSheep;
    }
  }
  EndState = kEndCounting;
  if (MenuButton) MenuButton->enabled = 0;
  EndTimer = 0.0f;
  BannerFade.current = 0.0f;
  BannerFade.SetTargetIn(1.0f, kBannerFadeTicks);
}

void Adventure::Lose() {
  EndPlay(kFlowLost);
  // The lost panel stays this long before the end sequence goes on.
  bonusCounter.current = 1.0f;
  bonusCounter.SetTargetIn(0.0f, static_cast<int>(kEndStateTicks));
  AudioList::PlaySound(kLevelLostSound, 0.0f, 1.0f);
}

void Adventure::Win() {
  EndPlay(kFlowWon);
  timeBonus = TimeBonus(map->maxTime, levelTime);
  // The result panel shows the bonus flowing into the score.
  bonusCounter.current = static_cast<float>(timeBonus);
  bonusCounter.SetTarget(0.0f, kCountRate);
  const int score = Profile::GetLevelScore();
  scoreCounter.current = static_cast<float>(score);
  scoreCounter.SetTarget(static_cast<float>(score + timeBonus), kCountRate);
  fanfareDone = 0;
  AudioList::PlaySound(kBonusStartSound, 0.0f, 1.0f);
}

void Adventure::UpdateCountdown() {
  if (map->timeLimit <= 0) return;
  const float rest = static_cast<float>(map->timeLimit) - levelTime;
  // Once the time is up there is nothing left to count down.
  if (rest < 0.0f) return;
  const int minutes = TruncToInt(rest / 6000.0f);
  const int seconds = TruncToInt(FloatRemainder(rest / 100.0f, 60.0f));
  if (minutes == 0 && seconds <= kCountdownSeconds && seconds != lastCountdownSecond) {
    lastCountdownSecond = seconds;
    AudioList::PlaySound(kCountdownTickSound, 0.0f, 1.0f);
  }
}

std::string Adventure::ResultLine() const {
  const bool won = FlowState == kFlowWon;
  const int score = won ? TruncToInt(scoreCounter.Value()) : EndScore;
  return "Fleecewick level: name=\"" + LogQuoted(map->name) + "\" result=" + (won ? "won" : "lost") +
         " score=" + IntToText(score) + " bonus=" + IntToText(won ? timeBonus : 0) +
         " ticks=" + IntToText(TruncToInt(levelTime)) + " sheep=" + IntToText(EndSheep);
}

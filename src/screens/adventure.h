// The level play screen: shows a level's name and description until the
// player is ready, runs the level's simulation every frame, keeps the score
// panel, offers the in-level menu (Continue, Options, Give Up), detects
// winning and losing, counts the time bonus into the score, shows the rank,
// records the result in the profile, and hands over to the quest map (or,
// once, to the credits).  The restart key starts the level over during play.
#pragma once

#include <memory>
#include <string>

#include "core/event.h"
#include "core/interpolation.h"
#include "level/map.h"
#include "ui/control.h"

// FlowState.
constexpr int kFlowCreated = 0;
constexpr int kFlowWaiting = 1;
constexpr int kFlowIntroPanel = 2;
constexpr int kFlowFadingIn = 3;
constexpr int kFlowIntroEnd = 4;  // states below this one are the intro
constexpr int kFlowPlaying = 100;
constexpr int kFlowWon = 200;
constexpr int kFlowLost = 400;

// EndState.
constexpr int kEndNone = 0;
constexpr int kEndCounting = 1;  // the result panel fades in, the bonus is counted
constexpr int kEndShown = 2;
constexpr int kEndFadingOut = 3;

// Intro timing, in ticks of screen time.
constexpr float kIntroPanelAt = 35.0f;
constexpr float kIntroReadyAt = 800.0f;
constexpr float kIntroPlayAt = 850.0f;
// Ticks each later end state lasts.
constexpr float kEndStateTicks = 200.0f;

// The level's first message (how to play), shown at every start until seen.
constexpr int kLevelStartMessage = 2;
// The story's last level, and its two closing messages: fewer than five
// stars, and mastered.
extern const char kFinalLevelName[];  // "Meadowmere"
constexpr int kFinalLevelMessage = 55;
constexpr int kFinalLevelMasteredMessage = 56;
// A level's "end_secret" n unlocks this profile item plus n.
constexpr int kEndSecretItemBase = 63;
// Without a par time a won level gives this bonus.
constexpr int kDefaultTimeBonus = 2000;

// The simulation takes a long frame in slices of at most this many ticks,
// so that nothing moves through a fence in one step; of a longer stall only
// this many ticks count (the player does not lose level time to it).
constexpr float kMaxSimulationSlice = 2.0f;
constexpr float kMaxSimulationFrame = 25.0f;

// The completion fraction of a score in the level's rank range, 0 to 1; a
// score at or above a range of no width gives 1.
float CompletionFraction(int score, int scoreLow, int scoreHigh);
// Rank stars (1 to 5) for a completion fraction.
int RankStars(float fraction);
// The time bonus of a level won after `levelTime` ticks.
int TimeBonus(int maxTime, float levelTime);
// "M:SS" of a number of ticks (negative counts as 0).
std::string MinutesAndSeconds(float ticks);

class Adventure : public Event {
 public:
  float levelTime = 0.0f;   // ticks of play
  float screenTime = 0.0f;  // ticks since the screen started
  int escapeHeld = 0;
  Interpolation scoreCounter = Interpolation::Create(0.0f);
  // The bonus being counted; also the timer of a lost level's panel.
  Interpolation bonusCounter = Interpolation::Create(0.0f);
  int fanfareDone = 0;
  int lastCountdownSecond = 0;
  int musicId = 0;
  int timeBonus = 0;  // of a won level, for the result line
  std::unique_ptr<Map> map;
  std::string levelPath;  // the file the level was loaded from

  // The screen's state, shared with its static operations.
  inline static int FlowState = kFlowCreated;
  inline static int EndState = kEndNone;
  inline static float EndTimer = 0.0f;
  inline static Interpolation BannerFade = Interpolation::Create(0.0f);
  inline static Interpolation MusicFade = Interpolation::Create(0.0f);
  inline static int PendingMessageId = 0;
  inline static int LevelPaused = 0;
  inline static std::shared_ptr<Button> MenuButton;
  inline static std::shared_ptr<Button> ContinueButton;
  inline static std::shared_ptr<Button> OptionsButton;
  inline static std::shared_ptr<Button> GiveUpButton;
  // Set for a level started from the command line: its end ends the game,
  // and nothing about it is recorded in the profile.
  inline static int EndsGame = 0;
  // The level score and the sheep left when play ended, for the result line
  // (predators go on moving while the result panel shows).
  inline static int EndScore = 0;
  inline static int EndSheep = 0;
  // The restart key was down at the last look: holding it restarts once.
  inline static int RestartKeyHeld = 0;

  ~Adventure() override;
  void Update(float dt) override;
  void Draw() override;
  void Suspend() override;
  void Resume() override;

  // Loads the level file (a file the game cannot use ends the program) and
  // makes the screen current.
  static Adventure* Create(const std::string& levelPath);
  static void ShowPendingMessage();
  static void AddMenuButton();
  static void OpenMenu();
  static void CloseMenu();
  static void OpenOptionsFromMenu();
  static void GiveUp();

  // The result line printed when a level's result is settled.
  std::string ResultLine() const;
  // Back to the state at program start (for tests).
  static void Reset();

 private:
  void HandleEscape();
  // Restarts on a fresh press of the restart key during play; true when the
  // screen has been replaced.
  bool HandleRestartKey();
  void UpdateMenuButton();
  void UpdateIntro(float dt);
  // One slice of play; false once the screen has been replaced.
  bool Simulate(float dt);
  // The end sequence; false once the screen has been replaced.
  bool UpdateEndSequence(float dt);
  void SettleResult();
  void StartFadeOut();
  void Leave();
  void Lose();
  void Win();
  // Play is over with `flow` (won or lost): the result panel fades in.
  static void EndPlay(int flow);
  void UpdateCountdown();

  void DrawBackground() const;
  void DrawScorePanel() const;
  void DrawIntro() const;
  void DrawResult() const;
  void DrawPointer() const;
};

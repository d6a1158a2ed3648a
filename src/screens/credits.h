// The closing screen: the congratulation and the credits scroll up over a
// drifting backdrop while a parade of sheep walks across, until the text has
// passed or the player asks to leave; then the title screen follows.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/event.h"
#include "core/interpolation.h"
#include "level/animation_ids.h"
#include "level/character.h"

constexpr int kCreditsBackdropImage = 32;
constexpr int kCreditsLayerImage = 48;
constexpr int kCreditsFont = 2;
constexpr int kCreditsMusic = 70;
// Walking animations of the three sheep breeds (100, 500 and 800).
constexpr int kParadeAnimations[3] = {kSheepWalking, kSheepWalking + 400, kSheepWalking + 700};

constexpr int kParadeSize = 32;
constexpr int kCreditsLineCount = 34;
// Ticks of the closing fade of picture and music.
constexpr int kCreditsClosingTicks = 200;

class Credits : public Event {
 public:
  float scroll = 0.0f;  // ticks while the application was active
  int ending = 0;       // 1 once the closing fade has started
  Interpolation musicFade = Interpolation::Create(0.0f);
  // Plain characters with a breed's walking animation: they only walk right
  // and animate (their own Update is never called), and are drawn the way
  // every level character is, mirrored frame over its shadow.
  std::array<std::unique_ptr<Character>, kParadeSize> sheep;
  std::array<std::string, kCreditsLineCount> lines;

  void Update(float step) override;
  void Draw() override;
  void Suspend() override;
  void Resume() override;

  static Credits* Create();
  // A new sheep of a random breed, pace and row at the left edge, in place of
  // the one at `index`.
  void SpawnSheep(int index);

 private:
  void StartClosing();
};

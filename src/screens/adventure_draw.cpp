// The drawing of the level play screen.
#include "core/globals.h"
#include "data/image_list.h"
#include "level/ground_marks.h"
#include "level/image_ids.h"
#include "level/particle.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "screens/adventure.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/options.h"
#include "ui/panels.h"

namespace {

const char kReadyText[] = "Press button when ready";
constexpr int kScorePanelX = 568;
constexpr int kScorePanelY = 8;
constexpr int kScorePanelWidth = 224;
constexpr int kIntroPanelWidth = 256;
constexpr int kResultPanelWidth = 256;
// The first rank star, and the step to the next.
constexpr int kStarX = 376;
constexpr int kStarY = 362;
constexpr int kStarStep = 21;

}  // namespace

// Layers are drawn back to front, so each call paints over the ones before it. Danger marks lie
// under the characters and danger badges above them. The panels, the options or messages, the GUI
// and the pointer come last, on top of the scene.
void Adventure::Draw() {
  if (AppActive == 0) return;
  DrawBackground();
  DrawPenOutlines(*map);
  // The dangers are worked out once per frame and shared by the marks and the badges, so both
  // layers show the same set.
  const std::vector<Danger> dangers = DangersOf(*map);
  DrawDangerMarks(dangers, screenTime);
  map->characters.SortForDrawing();
  map->characters.DrawAll();
  DrawDangerBadges(dangers, screenTime);
  ParticleList::DrawAll();
  DrawScorePanel();
  if (FlowState < kFlowIntroEnd) DrawIntro();
  DrawResult();
  // The level's title.
  DrawPanelAt(map->name, "", 1.0f, (ScreenWidth - PanelWidth(map->name, "")) / 2, 8, 0, 1);
  if (Options::IsOpen()) {
    Options::Draw();
  } else {
    MessageList::Draw();
  }
  GUI::DrawAll();
  DrawPointer();
}

// The sky and two layers of clouds drifting left at 0.1 and 0.0625 pixels a
// tick, each wrapping every 1600 pixels.
void Adventure::DrawBackground() const {
  ApplyTint();
  SetBlendMode(kBlendSolid);
  SetDrawScale(1.0f, 1.0f);
  ImageList::DrawImage(kLevelBackgroundImage, ScreenWidth / 2, ScreenHeight / 2);
  SetBlendMode(kBlendAlpha);
  // At screenTime 0 the remainder is 400, so c1 is 1200 and the cloud is drawn at x 800. Every 10
  // ticks c1 drops by one pixel. When the remainder wraps from near 1600 back to 0, c1 jumps back
  // to 1600, so the drawn x always stays between -400 and 1200.
  const int c1 = TruncToInt(1600 - FloatRemainder(screenTime / 10 + 400, 1600));
  SetDrawAlpha(0.5f);
  SetDrawScale(1.2f, 1.2f);
  ImageList::DrawImage(kCloudImage, c1 - 400, 64);
  const int c2 = TruncToInt(1600 - FloatRemainder(screenTime / 16, 1600));
  SetDrawAlpha(0.4f);
  SetDrawScale(1.3f, 1.3f);
  ImageList::DrawImage(kCloudImage, c2 - 400, 56);
  SetDrawScale(1.0f, 1.0f);
}

void Adventure::DrawScorePanel() const {
  // A '|' starts a new panel line. The trailing '|' after the score leaves an empty line before
  // the countdown. Once the limit has passed, MinutesAndSeconds clamps the negative rest and shows
  // 0:00.
  std::string text = "Time: " + MinutesAndSeconds(levelTime) +
                     "|Score: " + IntToText(Profile::GetLevelScore()) + "|";
  if (map->timeLimit > 0) {
    text += "|Countdown: " + MinutesAndSeconds(static_cast<float>(map->timeLimit) - levelTime);
  }
  if (map->showPercent) {
    text += "|Clear: " + IntToText(TruncToInt(map->progress.Value())) + "%";
  }
  // During play the panel is fully opaque. While the bonus is counted, it fades as BannerFade
  // rises towards 1. From kEndShown on, it is not drawn at all.
  if (FlowState != kFlowWon && FlowState != kFlowLost) {
    DrawPanelAt("", text, 1.0f, kScorePanelX, kScorePanelY, kScorePanelWidth, 1);
  } else if (EndState == kEndCounting) {
    // It fades out while the result panel fades in.
    DrawPanelAt("", text, static_cast<float>(1.0 - BannerFade.Value()), kScorePanelX,
                kScorePanelY, kScorePanelWidth, 1);
  }
}

void Adventure::DrawIntro() const {
  // BannerFade rises in kFlowIntroPanel and falls again in kFlowFadingIn, so the intro panels fade
  // in and out with it.
  const float alpha = static_cast<float>(BannerFade.Value());
  SetDrawColour(255, 255, 255);
  DrawPanel(map->name, map->info, alpha, kIntroPanelWidth, 0);
  // Just below the description's panel.
  const int h = PanelHeight(map->name, map->info);
  // The first panel leaves its text colour set; an untinted panel is drawn
  // in the current colour, so white again.
  SetDrawColour(255, 255, 255);
  // The text is centred across the screen. It sits 12 pixels above the bottom edge of a panel of
  // height h centred down the screen.
  DrawPanelAt("", kReadyText, alpha, (ScreenWidth - PanelWidth("", kReadyText)) / 2,
              (ScreenHeight - h) / 2 + h - 12, 0, 0);
}

void Adventure::DrawResult() const {
  const float alpha = static_cast<float>(BannerFade.Value());
  // The won panel stays hidden while a message shows, such as a closing message of the final
  // level.
  if (FlowState == kFlowWon && !MessageList::IsActive()) {
    const int score = TruncToInt(scoreCounter.Value());
    DrawPanel("You did it!",
              "Bonus: " + IntToText(TruncToInt(bonusCounter.Value())) +
                  "|Score: " + IntToText(score) + "||Rank:",
              alpha, kResultPanelWidth, 1);
    // Stars appear only once the bonus has been counted down to exactly 0, and only for a level
    // whose two rank bounds are both non-zero.
    if (bonusCounter.Value() == 0.0 && map->scoreLow != 0 && map->scoreHigh != 0) {
      const int stars = RankStars(CompletionFraction(score, map->scoreLow, map->scoreHigh));
      SetBlendMode(kBlendAlpha);
      SetDrawAlpha(1.0f);
      SetDrawScale(1.0f, 1.0f);
      // Brighter and less orange from left to right.
      for (int i = 0; i < stars; ++i) {
        // For the first star k is 0.68; for the fifth it is 1.0. Green and blue are scaled by k
        // while red keeps the full tint, and because the colour comes from the current tint, the
        // stars darken as the scene fades.
        const double k = 0.68 + 0.08 * i;
        SetDrawColour(TruncToInt(TintRed.Value()), TruncToInt(TintGreen.Value() * k),
                      TruncToInt(TintBlue.Value() * k));
        ImageList::DrawImage(kRankStarImage, kStarX + kStarStep * i, kStarY);
      }
    }
  }
  if (FlowState == kFlowLost) DrawPanel("Oh no! You lost...", "", alpha, 0, 1);
}

void Adventure::DrawPointer() const {
  // The pointer shows in mouse mode unless key capture is requested, and always while the level is
  // paused, as on the intro and in the menu.
  if ((VirtualPointer == 0 && KeyCaptureRequested == 0) || LevelPaused == 1) {
    SetDrawColour(255, 255, 255);
    SetDrawScale(1.0f, 1.0f);
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(1.0f);
    ImageList::DrawImage(kLevelPointerImage, PointerX, PointerY);
  }
}

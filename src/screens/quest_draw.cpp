// Drawing of the quest map: the picture and its moving overlay, the dog's
// statistics, the quest name, the level and token panels and the pointer.
#include <vector>

#include "core/globals.h"
#include "data/image_list.h"
#include "level/particle.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "screens/quest.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/panels.h"

namespace {

// The heights at which one column of falling tiles is drawn when the drift
// timer stands at t (0 to 384): four tiles 256 apart that move down 2 pixels
// a tick, each drawn twice while it wraps around.
std::vector<int> FallingTileRows(float t) {
  // The first tile sits at 2t. For t = 100 the rows come out as 200, 456, -312, 712 and -56; for t
  // = 300 they are 600, 88 and 344.
  std::vector<int> rows{TruncToInt(2 * t)};
  // From t = 320 the first tile is near the bottom (2t is at least 640), so a copy 768 higher
  // enters at the top: t = 350 gives 700 and -68.
  if (t >= 320) rows.push_back(TruncToInt(2 * t - 768));
  // Below 236 the tile 512 above the first is drawn both below it and 768 higher, so the part off
  // one edge shows at the other: t = 100 gives 456 and -312.
  if (t >= 236) {
    rows.push_back(TruncToInt(2 * t - 512));
  } else {
    rows.push_back(TruncToInt(2 * t + 256));
    rows.push_back(TruncToInt(2 * t - 512));
  }
  // The same holds for the tile 256 above: below 108 it is drawn at 2t + 512 and at 2t - 256,
  // which for t = 100 are 712 and -56.
  if (t >= 108) {
    rows.push_back(TruncToInt(2 * t - 256));
  } else {
    rows.push_back(TruncToInt(2 * t + 512));
    rows.push_back(TruncToInt(2 * t - 256));
  }
  return rows;
}

}  // namespace

void Quest::Draw() {
  if (!AppActive) return;
  ApplyTint();
  SetBlendMode(kBlendSolid);
  SetDrawScale(1.0f, 1.0f);
  // The quest picture is drawn first, centred and with solid blending, so every later layer lies
  // over it.
  ImageList::DrawImage(CurrentQuestImage, ScreenWidth / 2, ScreenHeight / 2);
  DrawOverlay();
  DrawDogStatistics();
  // The quest name panel is centred across the screen, then moved 32 pixels left, at y 8.
  DrawPanelAt(CurrentQuestName, "", 1.0f,
              (ScreenWidth - PanelWidth(CurrentQuestName, "")) / 2 - 32, 8, 0, 1);
  MessageList::Draw();
  ParticleList::DrawAll();
  GUI::DrawAll();
  DrawLevelPanels();
  DrawTokenPanels();
  // Colour, scale, blend and alpha are reset so the panels' settings do not carry over to the
  // pointer. It is drawn last so it lies above everything, 6 pixels right of and below the pointer
  // position.
  SetDrawColour(255, 255, 255);
  SetDrawScale(1.0f, 1.0f);
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1.0f);
  ImageList::DrawImage(kPointerImage, PointerX + 6, PointerY + 6);
}

void Quest::DrawOverlay() const {
  SetBlendMode(kBlendAlpha);
  const float t = driftTimer;
  // The snow map gets four columns of falling tiles at 0.8 alpha; any other picture gets the drift
  // image twice at 0.4.
  if (CurrentQuestImage == kSnowMapImage) {
    SetDrawAlpha(0.8f);
    const std::vector<int> rows = FallingTileRows(t);
    for (int i = 0; i < 4; ++i) {
      // Columns are 256 apart and move left half a pixel per columnTimer unit. A column past -128
      // jumps 1024 right, so with columnTimer at 400 the first column is drawn at 824 instead of
      // -200.
      int cx = TruncToInt(256.0f * i - columnTimer / 2);
      if (cx < -128) cx += 1024;
      for (int y : rows) ImageList::DrawImage(kFallingTileImage, cx, y);
    }
  } else {
    SetDrawAlpha(0.4f);
    // The two copies are 800 apart and slide left a quarter pixel per drift unit; at t = 0 one is
    // centred and the other is 800 to its right.
    ImageList::DrawImage(kDriftImage, TruncToInt(ScreenWidth / 2 - t / 4), ScreenHeight / 4);
    ImageList::DrawImage(kDriftImage, TruncToInt(800 - t / 4 + ScreenWidth / 2), ScreenHeight / 4);
  }
}

void Quest::DrawDogStatistics() {
  // The blanks and the empty line leave room for the portrait and the bars.
  DrawPanelAt("Dog Statistics", "                     ||Speed:|Range:", 0.7f, 8, 8, 0, 1);
  ApplyTint();
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
  ImageList::DrawImage(kDogPortraitImage, 110, 100);
  // Both bars are first drawn faint (half alpha, tint 0.25) as the empty track, then at full
  // strength and clipped to show the level.
  SetDrawAlpha(0.5f);
  ApplyTint(0.25);
  ImageList::DrawImage(kStatisticsBarImage, 150, 146);
  ImageList::DrawImage(kStatisticsBarImage, 150, 174);
  SetDrawAlpha(1.0f);
  ApplyTint();
  // The viewport width is the level out of 9 times 104: SpeedLevel 3 gives 3/9*104 = 34.67,
  // truncated to 34 pixels, and level 9 shows the whole 104.
  SetViewportRect(100, 100, TruncToInt(Profile::SpeedLevel / 9.0 * 104), 100);
  ImageList::DrawImage(kStatisticsBarImage, 150, 146);
  SetViewportRect(100, 124, TruncToInt(Profile::RangeLevel / 9.0 * 104), 100);
  ImageList::DrawImage(kStatisticsBarImage, 150, 174);
  // The full-screen viewport must be restored, or every later drawing would be clipped to the
  // range bar's rectangle.
  SetViewportRect(0, 0, ScreenWidth, ScreenHeight);
}

void Quest::DrawLevelPanels() {
  for (const LevelInfo& level : QuestLevels) {
    const float alpha = static_cast<float>(level.infoAlpha.Value());
    // Levels whose info alpha is not above zero are skipped entirely, tokens included.
    if (!(alpha > 0.0f)) continue;
    ApplyTint();
    SetBlendMode(kBlendAlpha);
    SetDrawScale(1.0f, 1.0f);
    std::string title, text;
    LevelPanelText(level, &title, &text);
    const int h = PanelHeight(title, text);
    int px, py;
    PlaceLevelPanel(level, PanelWidth(title, text), h, &px, &py);
    DrawPanelAt(title, text, alpha, px, py, 0, 1);
    // Rank tokens appear only on unlocked, non-secret levels that the profile has a record of with
    // a positive rank.
    if (level.secret > 0 || !level.unlocked) continue;
    const ProfileLevel* entry = Profile::FindLevel(level.id);
    if (!entry || entry->rank <= 0) continue;
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(alpha);
    SetDrawScale(1.0f, 1.0f);
    for (int k = 0; k < entry->rank; ++k) {
      // Red stays at the tint while green and blue are scaled from 0.68 for the first token, 0.08
      // more for each next one, so the third token (k = 2) uses 0.84.
      const double f = 0.68 + 0.08 * k;
      SetDrawColour(TruncToInt(TintRed.Value()), TruncToInt(TintGreen.Value() * f),
                    TruncToInt(TintBlue.Value() * f));
      // Tokens sit 21 pixels apart, starting 90 in from the panel's left edge and 38 above its
      // bottom.
      ImageList::DrawImage(kTokenImage, px + 90 + 21 * k, py + h - 38);
    }
  }
}

void Quest::DrawTokenPanels() {
  const int total = Profile::GetTotalTokens();
  // The progress panel shows only until the total reaches LastStageTokens. It is right-aligned 8
  // pixels from the screen edge.
  if (total < LastStageTokens) {
    const std::string text = "Total collected tokens: " + IntToText(total) +
                             "|To unlock last stage: " + IntToText(LastStageTokens);
    DrawPanelAt("", text, 1.0f, ScreenWidth - PanelWidth("", text) - 8, 8, 0, 1);
  }
  // The leading blanks leave room for the token picture.
  DrawPanelAt("", "    : " + IntToText(Profile::GetSpendableTokens()), 1.0f, 32, 500, 0, 1);
  // The token picture is drawn after its panel so it lies over the blank space left in the text.
  ApplyTint();
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
  ImageList::DrawImage(kTokenImage, 64, 538);
}

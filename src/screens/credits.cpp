/*
 * Runs the closing credits: a parade of sheep walks rightward over a sky with drifting clouds
 * while the text scrolls up, with music faded in. Create loads the text, spawns the parade with
 * staggered starts, starts the music and makes the screen current. Update moves the scroll, the
 * music volume and the sheep, respawning any sheep past the right edge, and re-sorts the parade
 * for drawing. Draw paints the backdrop, the sheep and the text lines currently on screen. Escape,
 * a pointer press or the last line leaving the top starts closing, which fades the tint and music
 * to 0. Once the red tint reaches 0, Update hands over to the title screen.
 */
#include "screens/credits.h"

#include <algorithm>

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/services.h"
#include "screens/title.h"
#include "ui/gui.h"

namespace {

// Each entry is one scrolled line; the empty strings make the gaps between paragraphs.
const std::array<std::string, kCreditsLineCount> kCreditsText = {
    "Congratulations!",
    "",
    "You have brought your sheep all the way to Meadowmere,",
    "and received first prize in the sheep-jumping competition!",
    "",
    "In your travels you have fought off hungry wolves, avoided menacing",
    "eagles, thwarted bothersome bandits and made sure that your",
    "stubborn sheep behave.",
    "",
    "In short: you have proven yourself to be the best shepherd",
    "for miles and miles!",
    "",
    "Thank you for playing Fleecewick!",
    "",
    "",
    "",
    "Credits",
    "",
    "Programming: Tobias Wrenfield",
    "",
    "Art: Marit Holloway",
    "",
    "Sound: Jonas Pellmann",
    "",
    "GUI and additional art: Ada Fenwick",
    "",
    "Playtesting: Lena Hartley, Oskar Brandvik, Mia Thorne,",
    "Rufus Dale and Nora Vance",
    "",
    "",
    "And special thanks to you for playing the game!",
    "",
    "",
    "The End",
};

}  // namespace

Credits* Credits::Create() {
  auto screen = std::make_unique<Credits>();
  screen->lines = kCreditsText;
  GUI::Clear();
  FadeTintTo(255.0f, 50);
  for (int i = 0; i < kParadeSize; ++i) {
    screen->SpawnSheep(i);
    // Every sheep starts at x -64 and is then pushed back by up to 350 pixels, so the parade does
    // not enter all at once.
    screen->sheep[i]->x -= static_cast<float>(RandomInt(0, 350));
  }
  screen->musicFade = Interpolation::Create(0.0f);
  screen->musicFade.SetTargetIn(0.5f, 100);
  AudioList::PlayMusic(kCreditsMusic, 0.0f, static_cast<float>(screen->musicFade.Value()));
  Credits* raw = screen.get();
  CurrentScreen.Replace(std::move(screen));
  return raw;
}

void Credits::SpawnSheep(int index) {
  auto s = std::make_unique<Character>();
  s->SetAnimation(kParadeAnimations[RandomInt(0, 2)]);
  s->direction = 0;
  // At a step of 1, Update moves a sheep speed/10 pixels, so 0.25 to 0.55 pixels a tick.
  s->speed = RandomFloat(2.5f, 5.5f);
  s->x = -64.0f;
  s->y = static_cast<float>(RandomInt(250, 550));
  sheep[index] = std::move(s);
}

void Credits::StartClosing() {
  ending = 1;
  // Update waits for the red tint to reach 0 before leaving. The ending flag keeps repeated
  // presses from restarting the fade.
  FadeTintTo(0.0f, kCreditsClosingTicks);
  musicFade.SetTargetIn(0.0f, kCreditsClosingTicks);
}

void Credits::Suspend() { AudioList::PauseSound(kCreditsMusic); }
void Credits::Resume() { AudioList::ResumeSound(kCreditsMusic); }

void Credits::Update(float step) {
  if (!AppActive) return;
  if ((IsEscapeDown() || PointerDown == 1) && ending == 0) StartClosing();
  if (ending == 1 && TintRed.Value() == 0.0) {
    AudioList::StopSound(kCreditsMusic);
    // The title screen replaces this one, so Update returns without touching any more of its
    // members.
    Title::Create();
    return;
  }
  scroll += step;
  musicFade.Update(step);
  AudioList::AdjustSound(kCreditsMusic, static_cast<float>(musicFade.Value()), 0.0f);
  for (int i = 0; i < kParadeSize; ++i) {
    Character& s = *sheep[i];
    if (s.animation) s.animation->Update(step);
    s.x += CosDeg(static_cast<float>(s.direction)) * s.speed * step / 10.0f;
    // A respawned sheep starts at -64 with no stagger, after fresh random picks of animation,
    // speed and row.
    if (s.x > ScreenWidth + 64) SpawnSheep(i);
  }
  // Lower sheep overlap higher ones; sheep on one row keep their order.
  std::stable_sort(sheep.begin(), sheep.end(),
                   [](const std::unique_ptr<Character>& a, const std::unique_ptr<Character>& b) {
                     return DrawOrderBefore(*a, *b);
                   });
  GUI::UpdateAll(step);
}

void Credits::Draw() {
  if (!AppActive) return;
  ClearScreen();
  ApplyTint();
  SetBlendMode(kBlendSolid);
  SetDrawScale(1.0f, 1.0f);
  ImageList::DrawImage(kCreditsBackdropImage, ScreenWidth / 2, ScreenHeight / 2);

  SetBlendMode(kBlendAlpha);
  int x = TruncToInt(1600 - FloatRemainder(scroll / 10 + 400, 1600));
  SetDrawAlpha(0.5f);
  SetDrawScale(1.2f, 1.2f);
  ImageList::DrawImage(kCreditsLayerImage, x - 400, 64);
  x = TruncToInt(1600 - FloatRemainder(scroll / 16, 1600));
  SetDrawAlpha(0.4f);
  SetDrawScale(1.3f, 1.3f);
  ImageList::DrawImage(kCreditsLayerImage, x - 400, 56);

  for (const std::unique_ptr<Character>& s : sheep) s->Draw();

  FontList::UseFont(kCreditsFont);
  SetDrawColour(0, 0, 0);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
  // The text starts at the bottom edge and rises one pixel every 6 ticks; at scroll 600 the first
  // line is 100 pixels up.
  int y = TruncToInt(ScreenHeight - scroll / 6);
  // Every line is spaced by the height of the first line.
  const int h = TextHeightOf(lines[0]);
  // The loop stops at the first line below the screen. Lines that are wholly above the top are
  // skipped but still advance y.
  for (int i = 0; y < ScreenHeight && i < kCreditsLineCount; ++i) {
    if (y > -h) DrawTextAt(lines[i], static_cast<float>((ScreenWidth - TextWidthOf(lines[i])) / 2),
                           static_cast<float>(y));
    y += h;
  }
  // Here y is the bottom of the last line only when every line was passed. A negative y therefore
  // means the whole text has left the top of the screen.
  if (y < 0 && ending == 0) StartClosing();
}

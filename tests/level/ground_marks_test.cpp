// The marks on a level's ground that do not rely on colour: which characters
// count as a danger, which areas are pens, and what is drawn for them (a
// light-and-dark outline round each pen, a turning ring of beads under each
// danger that throbs while a sheep is taken).
#include "level/ground_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/display_setup.h"
#include "level/bandit_character.h"
#include "level/eagle_character.h"
#include "level/level_fixture.h"
#include "level/wolf_character.h"
#include "platform/image_loading.h"
#include "platform/window_backend.h"
#include "support/pin_libraries.h"

namespace {

class GroundMarks : public LevelTest {
 protected:
  std::vector<HeadlessBackend::DrawCall> Calls(HeadlessBackend::DrawCall::Kind kind) const {
    std::vector<HeadlessBackend::DrawCall> out;
    for (const auto& call : backend->FrameCalls()) {
      if (call.kind == kind) out.push_back(call);
    }
    return out;
  }
  static int Lightness(const HeadlessBackend::DrawCall& c) { return (c.state.r + c.state.g + c.state.b) / 3; }
};

// Each row changes the shared characters and never undoes it, so order matters: a row sees
// whatever the earlier rows left. The eagle row with a sheep keeps kEagleStateCircling from the
// row before it, so there only carriedSheep turns a circling eagle into a taking danger.
TEST_F(GroundMarks, WhatCountsAsADanger) {
  ASSERT_EQ(LoadLevel(kFarDog + CharacterAt(100, 400, 400) + CharacterAt(200, 300, 300) +
                      CharacterAt(700, 500, 300) + CharacterAt(400, 600, 300)),
            1);
  // First<T>() looks up the first character of that type in the loaded level; the test needs all
  // four before any row dereferences them.
  auto* sheep = First<SheepCharacter>();
  auto* wolf = First<WolfCharacter>();
  auto* bandit = First<BanditCharacter>();
  auto* eagle = First<EagleCharacter>();
  ASSERT_TRUE(sheep && wolf && bandit && eagle);
  // One row: a label for failure output, the change to make, the character to ask about, and the
  // danger DangerOf must return for it.
  struct Case {
    const char* what;
    std::function<void()> set;
    const Character* who;
    int danger;
  };
  // Some rows set two fields with the comma operator, for example the stunned wolf also drops its
  // sheep, so each state is judged with the carriedSheep value given here.
  const Case cases[] = {
      {"a wolf resting", [&] { wolf->state = kWolfStateResting; }, wolf, kDangerProwling},
      {"a wolf roaming", [&] { wolf->state = kWolfStateRoaming; }, wolf, kDangerProwling},
      {"a wolf carrying", [&] { wolf->state = kWolfStateCarrying, wolf->carriedSheep = sheep; }, wolf,
       kDangerTaking},
      {"a wolf stunned", [&] { wolf->state = kWolfStateStunned, wolf->carriedSheep = nullptr; }, wolf,
       kDangerNone},
      {"a wolf running off", [&] { wolf->state = kWolfStateFleeing; }, wolf, kDangerNone},
      {"a bandit walking", [&] { bandit->state = kBanditStateWalking; }, bandit, kDangerProwling},
      {"a bandit grabbing", [&] { bandit->state = kBanditStateGrabbing; }, bandit, kDangerTaking},
      {"a bandit carrying", [&] { bandit->state = kBanditStateCarrying, bandit->carriedSheep = sheep; },
       bandit, kDangerTaking},
      {"a bandit running off", [&] { bandit->state = kBanditStateFleeing, bandit->carriedSheep = nullptr; },
       bandit, kDangerNone},
      {"the eagle circling", [&] { eagle->state = kEagleStateCircling; }, eagle, kDangerNone},
      {"the eagle climbing with a sheep", [&] { eagle->carriedSheep = sheep; }, eagle, kDangerTaking},
      {"a sheep grazing", [&] { sheep->state = kSheepStateGrazing; }, sheep, kDangerNone},
      {"a sheep under the eagle's shadow", [&] { sheep->state = kSheepStateSeized; }, sheep, kDangerTaking},
      {"the dog", [] {}, First<DogCharacter>(), kDangerNone},
  };
  // Rows run in array order, so each expectation depends on the state left by all the rows before
  // it.
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(DangerOf(*c.who), c.danger) << c.what;
  }
  // The wolf's and the bandit's sheep pointers were cleared by their later rows; this clears the
  // one the eagle row left set.
  eagle->carriedSheep = nullptr;
}

// Two visible kind-100 win areas, a kind-800 win repeating the first area, an invisible win, a
// time win and a lose area: only two pens may come out, in file order.
TEST_F(GroundMarks, PensAreTheVisibleWinAreasEachOnce) {
  ASSERT_EQ(LoadLevel(kFarDog +
                      "<win id=\"1\" type=\"100\" number=\"2\"><area x=\"40\" y=\"300\" w=\"120\" h=\"100\"/>"
                      "<area x=\"600\" y=\"400\" w=\"100\" h=\"80\"/></win>\r\n"
                      "<win id=\"1\" type=\"800\" number=\"1\"><area x=\"40\" y=\"300\" w=\"120\" h=\"100\"/></win>\r\n"
                      "<win id=\"1\" type=\"100\" number=\"1\" invisible=\"1\"><area x=\"300\" y=\"300\" w=\"50\" "
                      "h=\"50\"/></win>\r\n"
                      "<win id=\"3\" time=\"00:30\"/>\r\n"
                      "<lose id=\"1\" type=\"100\" number=\"1\"><area x=\"400\" y=\"500\" w=\"50\" h=\"50\"/></lose>\r\n"),
            1);
  const std::vector<Area> pens = PenAreas(*map);
  // The repeated (40, 300, 120 by 100) rectangle must appear once, and the invisible, time and
  // lose entries must give none.
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(pens[0].x, 40);
  EXPECT_EQ(pens[0].width, 120);
  EXPECT_EQ(pens[1].x, 600);
  EXPECT_EQ(pens[1].height, 80);
}

// Every edge of the pen lies under a dark band, and light dashes run along
// it: the outline reads in grey as well as in colour.
TEST_F(GroundMarks, APensOutlineIsDarkWithLightDashesOnEveryEdge) {
  // One pen from (100, 300) to (300, 420): 200 wide and 120 high, so the edges lie at x 100 and
  // 300 and at y 300 and 420.
  ASSERT_EQ(LoadLevel(kFarDog + "<win id=\"1\" type=\"100\" number=\"1\"><area x=\"100\" y=\"300\" w=\"200\" "
                                "h=\"120\"/></win>\r\n"),
            1);
  // Clearing first means Calls() sees only the rectangles that DrawPenOutlines adds.
  backend->ClearScreen();
  DrawPenOutlines(*map);
  const auto rects = Calls(HeadlessBackend::DrawCall::kRect);
  ASSERT_FALSE(rects.empty());
  // A point counts as covered by dark (or light) when a rectangle of that
  // kind holds it.
  auto covered = [&rects](float x, float y, bool dark) {
    // A rectangle counts as dark when its channel average is under 80 and as light otherwise.
    // Rectangles with alpha under 200 are skipped, so faint fills cannot cover a point. The bounds
    // are inclusive, so a one-pixel band on an edge still holds that edge's points.
    for (const auto& r : rects) {
      if ((Lightness(r) < 80) != dark) continue;
      if (r.state.alpha < 200) continue;
      if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return true;
    }
    return false;
  };
  // Samples each edge about every twentieth of its length from t = 0, so both corners at t = 0 are
  // checked, and each point must lie inside an opaque dark rectangle.
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    EXPECT_TRUE(covered(100 + 200 * t, 300, true)) << "top at " << t;
    EXPECT_TRUE(covered(100 + 200 * t, 420, true)) << "bottom at " << t;
    EXPECT_TRUE(covered(100, 300 + 120 * t, true)) << "left at " << t;
    EXPECT_TRUE(covered(300, 300 + 120 * t, true)) << "right at " << t;
  }
  // Light dashes, every short stretch of each edge.
  for (float from = 110; from < 290; from += kPenDashLength + 8) {
    // Windows of kPenDashLength + 8 pixels run from x 110 to below 290, leaving 10 pixels free at
    // each corner. Each window needs at least one light pixel on the top edge, so no gap between
    // light dashes may be much wider than a window.
    bool lit = false;
    for (float x = from; x < from + kPenDashLength + 8; x += 1.0f) lit = lit || covered(x, 300, false);
    EXPECT_TRUE(lit) << "a light dash on the top near " << from;
  }
  // Only the left edge is tested for light, between y 320 and 340.
  bool litSide = false;
  for (float y = 320; y < 340; y += 1.0f) litSide = litSide || covered(100, y, false);
  EXPECT_TRUE(litSide);
  // Drawing changes nothing of the level.
  EXPECT_EQ(Calls(HeadlessBackend::DrawCall::kImage).size(), 0u);
}

TEST_F(GroundMarks, ADangerRingTurnsAndThrobsWhileASheepIsTaken) {
  // The same two characters as in the badge test; the wolf is made to roam so it is a prowling
  // danger.
  ASSERT_EQ(LoadLevel(kFarDog + CharacterAt(100, 400, 400) + CharacterAt(200, 300, 350)), 1);
  auto* wolf = First<WolfCharacter>();
  wolf->state = kWolfStateRoaming;
  // Each call redraws every danger mark for the given time from a cleared frame and returns the
  // ovals, which are the ring's beads.
  auto ring = [this](float time) {
    backend->ClearScreen();
    DrawDangerMarks(DangersOf(*map), time);
    return Calls(HeadlessBackend::DrawCall::kOval);
  };
  const auto still = ring(0.0f);
  // 14 beads means one ring only: the sheep placed beside the wolf gets none.
  ASSERT_EQ(still.size(), 14u) << "one ring, for the wolf only";
  int dark = 0, light = 0;
  // Only the counts are checked, 7 dark and 7 light, not how they alternate.
  for (const auto& bead : still) (Lightness(bead) < 80 ? dark : light)++;
  EXPECT_EQ(dark, 7);
  EXPECT_EQ(light, 7);
  const auto turned = ring(10.0f);
  // Compares the first bead at times 0 and 10; this relies on the beads being drawn in the same
  // order in every frame.
  EXPECT_GT(std::fabs(turned[0].x - still[0].x) + std::fabs(turned[0].y - still[0].y), 1.0f) << "it turns";

  // Width of a ring: the spread of its beads.
  auto width = [](const std::vector<HeadlessBackend::DrawCall>& beads) {
    // The spread between the leftmost and rightmost bead x stands in for the ring's size; bead
    // widths are not added.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& b : beads) {
      lo = std::min(lo, b.x);
      hi = std::max(hi, b.x);
    }
    return hi - lo;
  };
  // The ring may turn between times 3 and 9, but its spread must stay within 3 pixels.
  EXPECT_NEAR(width(ring(3.0f)), width(ring(9.0f)), 3.0f) << "a prowling wolf's ring keeps its size";
  wolf->state = kWolfStateCarrying;
  wolf->carriedSheep = First<SheepCharacter>();
  // Once the wolf carries a sheep, the spread at times 6 and 19 must differ by more than 5, well
  // past the 3-pixel tolerance allowed for turning alone.
  EXPECT_GT(std::fabs(width(ring(6.0f)) - width(ring(19.0f))), 5.0f) << "a carrying wolf's ring throbs";
  wolf->carriedSheep = nullptr;

  // A stunned wolf has none: the bark told.
  wolf->state = kWolfStateStunned;
  // A stunned wolf is kDangerNone in the first test, so no beads at all are drawn.
  EXPECT_TRUE(ring(0.0f).empty());
}

// Only a sheep being taken raises the badge: over the one taking it, bobbing.
TEST_F(GroundMarks, AWarningBadgeBobsOverASheepBeingTaken) {
  ASSERT_EQ(LoadLevel(kFarDog + CharacterAt(100, 400, 400) + CharacterAt(200, 300, 350)), 1);
  auto* wolf = First<WolfCharacter>();
  // Keeps every call except the clear, so the badge counts whether it is drawn with ovals,
  // rectangles or pictures.
  auto badge = [this](float time) {
    backend->ClearScreen();
    DrawDangerBadges(DangersOf(*map), time);
    std::vector<HeadlessBackend::DrawCall> drawn;
    for (const auto& call : backend->FrameCalls()) {
      if (call.kind != HeadlessBackend::DrawCall::kClear) drawn.push_back(call);
    }
    return drawn;
  };
  wolf->state = kWolfStateRoaming;
  // DrawDangerBadges must draw nothing for a prowling danger.
  EXPECT_TRUE(badge(0.0f).empty()) << "a prowling wolf has its ring only";
  wolf->state = kWolfStateCarrying;
  wolf->carriedSheep = First<SheepCharacter>();
  // Both frames are taken while the wolf carries the sheep. The pointer is cleared before the
  // ASSERT below, so a failed assert cannot leave it set.
  const auto up = badge(10.0f), down = badge(30.0f);
  wolf->carriedSheep = nullptr;
  ASSERT_FALSE(up.empty());
  float lowest = 0.0f;
  // Screen y grows downward, so the greatest y + h among the badge calls is its lowest edge.
  for (const auto& call : up) lowest = std::max(lowest, call.y + call.h);
  // The badge's lowest edge must lie above the wolf's top, y - halfHeight.
  EXPECT_LT(lowest, wolf->y - wolf->halfHeight) << "above the wolf";
  // Between times 10 and 30 the first call moves more than 2 pixels up or down but keeps its x to
  // within 0.01.
  EXPECT_GT(std::fabs(up[0].y - down[0].y), 2.0f) << "it bobs";
  EXPECT_NEAR(up[0].x, down[0].x, 0.01f);
}

// The eagle's point on the ground is its shadow, which may lie over a sheep
// in no danger: carrying a sheep off it has the badge, over the bird, only.
TEST_F(GroundMarks, TheEagleCarryingASheepHasItsBadgeButNoRing) {
  ASSERT_EQ(LoadLevel(kFarDog + CharacterAt(100, 400, 400) + CharacterAt(400, 300, 350)), 1);
  auto* eagle = First<EagleCharacter>();
  ASSERT_TRUE(eagle);
  eagle->carriedSheep = First<SheepCharacter>();
  // The badge is checked below against y 250, the altitude set here.
  eagle->altitude = 250.0f;
  backend->ClearScreen();
  // The screen is not cleared before the badge draw at 212, so the ovals read at 213 also hold any
  // ring drawn here; the check at 211 ensures there are none.
  DrawDangerMarks(DangersOf(*map), 0.0f);
  EXPECT_TRUE(Calls(HeadlessBackend::DrawCall::kOval).empty());
  DrawDangerBadges(DangersOf(*map), 0.0f);
  const auto badge = Calls(HeadlessBackend::DrawCall::kOval);
  eagle->carriedSheep = nullptr;
  ASSERT_FALSE(badge.empty());
  // The first badge call must end above y 250.
  EXPECT_LT(badge[0].y + badge[0].h, 250.0f) << "over the bird, not its shadow";
}

// Drawn for real, over the meadow's green, the outline stands out from the
// grass in lightness alone, dark and light along every edge, while the pen's
// inside stays the grass it was; with either renderer.
class RenderedPen : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no X display SDL falls back to its offscreen video driver, and audio goes to the dummy
    // driver, so the test runs headless.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ResetServices();
    // Services and globals are reset before the real backend is created, so no earlier test's
    // state reaches it.
    ResetGlobals();
    auto b = WindowBackend::Create();
    // The backend is moved into InstallBackend; the fixture keeps only the raw pointer, for taking
    // screenshots.
    backend = b.get();
    InstallBackend(std::move(b));
  }
  void TearDown() override {
    // The display is closed before the resets so the next test starts from nothing.
    CloseOpenDisplay();
    ResetServices();
    ResetGlobals();
  }
  WindowBackend* backend = nullptr;
};

// Lightness as a greyscale conversion has it.
float Lightness(uint32_t pixel) {
  // Luma weights over a pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The
  // meadow green (127, 176, 74) gives 37.97 + 103.31 + 8.44, about 149.7.
  return 0.299f * ((pixel >> 16) & 0xFF) + 0.587f * ((pixel >> 8) & 0xFF) + 0.114f * (pixel & 0xFF);
}

TEST_F(RenderedPen, TheOutlineReadsInGreyAlongEveryEdge) {
  // A map built by hand with one win AreaCondition at (200, 260), 300 by 180, so its edges lie at
  // x 200 and 500 and at y 260 and 440.
  Map map;
  auto pen = std::make_unique<AreaCondition>();
  Area a;
  a.x = 200;
  a.y = 260;
  a.width = 300;
  a.height = 180;
  pen->areas.push_back(a);
  map.winConditions.push_back(std::move(pen));
  // Renders once for each RendererChoice; any open display is closed first so each choice sets its
  // own up.
  for (int choice : {0, 1}) {
    CloseOpenDisplay();
    RendererChoice = choice;
    ModeInfo mode = SetUpDisplay(800, 600, 0);
    ASSERT_GE(mode.driver, 0) << "no display";
    // Libraries are pinned only when the driver reported is 1.
    if (mode.driver == 1) PinLoadedLibraries();
    ClearScreen();
    // A solid fill over the whole 800 by 600 screen, so every pixel starts as grass.
    SetBlendMode(kBlendSolid);
    SetDrawColour(127, 176, 74);  // the meadow's green
    DrawRectAt(0, 0, 800, 600);
    DrawPenOutlines(map);
    // The frame is presented, saved as a PNG in a temporary folder, read back with a 1 << 24 byte
    // limit and decoded.
    PresentFrame(-1);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(dir / "pen.png", &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "pen.png", &bytes, 1 << 24));
    DecodedPicture picture;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), &picture, &error)) << error;
    // Pixels are read row-major with a fixed row width of 800, the width asked of SetUpDisplay.
    auto at = [&picture](int x, int y) { return Lightness(picture.pixels[static_cast<size_t>(y) * 800 + x]); };
    // (50, 50) lies well outside the pen, so it gives the untouched grass lightness.
    const float grass = at(50, 50);
    struct Edge {
      const char* name;
      int x0, y0, dx, dy, steps;
    };
    // Each edge has a start and a one-pixel step; i runs to steps inclusive, so the top and bottom
    // sample 301 pixels and the sides 181.
    const Edge edges[] = {{"top", 200, 260, 1, 0, 300},
                          {"bottom", 200, 440, 1, 0, 300},
                          {"left", 200, 260, 0, 1, 180},
                          {"right", 500, 260, 0, 1, 180}};
    for (const Edge& e : edges) {
      int dark = 0, light = 0;
      for (int i = 0; i <= e.steps; ++i) {
        const float l = at(e.x0 + e.dx * i, e.y0 + e.dy * i);
        // Every pixel on an edge must differ from the grass by more than 50 in lightness, whether
        // it is darker or lighter.
        EXPECT_GT(std::fabs(l - grass), 50.0f) << e.name << " at " << i << ", renderer " << choice;
        (l < grass ? dark : light)++;
      }
      // Each edge needs more than a fifth of its steps in each tone: on the top that means at
      // least 61 dark and 61 light pixels.
      EXPECT_GT(dark, e.steps / 5) << e.name;
      EXPECT_GT(light, e.steps / 5) << e.name;
    }
    // (350, 350) is the middle of the pen; it must stay within 15 of the grass.
    EXPECT_NEAR(at(350, 350), grass, 15.0f) << "the pen's inside stays grass";
  }
}

}  // namespace

// Framed boxes and text panels, measured with the built-in 8 by 16 font.
#include <gtest/gtest.h>

#include "core/text_lines.h"
#include "ui/panels.h"
#include "ui_fixture.h"

namespace {
using Call = HeadlessBackend::DrawCall;

// Filters the frame's recorded calls down to one kind and keeps their order, so that the tests can
// index quarters[0] or lines[1] by drawing order.
std::vector<Call> Draws(const HeadlessBackend& b, Call::Kind kind) {
  std::vector<Call> out;
  for (const Call& c : b.FrameCalls()) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}
}  // namespace

// The box's size is rounded up to a multiple of 4 and drawn as four equal quarters. Each quarter's
// view is half the rounded size, and together they cover a box whose top-left is the given (10,
// 20).
TEST_F(UiTest, FramedBoxRoundsUpToFourAndDrawsFourClippedQuarters) {
  struct Case {
    int width, height, drawnW, drawnH;
  };
  // Each case is width, height, then the expected drawn size: 50 rounds up to 52 and 49 rounds up
  // to 52, while 48 and 100 are already multiples of 4 and stay as they are.
  for (const Case& c : {Case{50, 48, 52, 48}, Case{48, 49, 48, 52}, Case{100, 100, 100, 100}}) {
    backend->ClearScreen();
    DrawFramedBox(10, 20, c.width, c.height, 0.5f, 0);
    std::vector<Call> quarters = Draws(*backend, Call::kImage);
    ASSERT_EQ(quarters.size(), 4u);
    // Sentinels outside any view, so that the first quarter sets all four bounds.
    int left = 10000, top = 10000, right = -10000, bottom = -10000;
    for (const Call& q : quarters) {
      EXPECT_EQ(q.state.viewW, c.drawnW / 2);
      EXPECT_EQ(q.state.viewH, c.drawnH / 2);
      // An opacity of 0.5 gives 255 × 0.5 = 127.5, and the expected 127 means the fraction is
      // dropped.
      EXPECT_EQ(q.state.alpha, 127);
      left = std::min(left, q.state.viewX);
      top = std::min(top, q.state.viewY);
      right = std::max(right, q.state.viewX + q.state.viewW);
      bottom = std::max(bottom, q.state.viewY + q.state.viewH);
    }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(right - left, c.drawnW) << c.width;
    EXPECT_EQ(bottom - top, c.drawnH) << c.height;
  }
}

// Every panel adds 48 to both its width and its height. Width is the widest of the title and the
// text lines at 8 per character, and height is 16 per text line. A title adds its own 16 plus 8;
// with no text the height is 16 − 8 + 48 = 56.
TEST_F(UiTest, PanelSizes) {
  // 8 by 16 pixels a character in every font here.
  struct Case {
    const char* title;
    const char* text;
    int width, height;
  };
  for (const Case& c : {
           Case{"", "", 48, 48},
           Case{"Title", "", 5 * 8 + 48, 16 - 8 + 48},             // title height + 40
           Case{"", "one|three", 5 * 8 + 48, 2 * 16 + 48},
           Case{"A much longer title", "ab|cd", 19 * 8 + 48, 2 * 16 + 16 + 8 + 48},
       }) {
    EXPECT_EQ(PanelWidth(c.title, c.text), c.width) << c.title << "/" << c.text;
    EXPECT_EQ(PanelHeight(c.title, c.text), c.height) << c.title << "/" << c.text;
    // In these cases the small panel's width matches the normal one.
    EXPECT_EQ(SmallPanelWidth(c.title, c.text), c.width);
  }
}

// The case table expects an x or y of 0 to centre the box on an 800 by 600 screen, and a minimum
// width below the natural 80 to be ignored. A larger minimum widens the box. A line that starts
// with kCentreMark is centred, and the mark is not drawn.
TEST_F(UiTest, PanelPlacementMinWidthAndCentredLines) {
  const std::string text = std::string("left|") + kCentreMark + "mid";
  const int w = PanelWidth("", text);  // "left" is the widest: 32 + 48
  ASSERT_EQ(w, 80);
  struct Case {
    int x, y, minWidth;
    int boxX, boxY, boxW;
  };
  const int h = PanelHeight("", text);
  // For the second case, x = 0 gives (800 − 80) / 2 = 360 and y = 0 gives (600 − h) / 2. In the
  // last case the minimum of 200 overrides the natural 80.
  for (const Case& c : {Case{100, 50, 0, 100, 50, 80}, Case{0, 50, 0, (800 - 80) / 2, (600 - h) / 2, 80},
                        Case{100, 0, 0, 360, (600 - h) / 2, 80}, Case{100, 50, 60, 100, 50, 80},
                        Case{100, 50, 200, 100, 50, 200}}) {
    backend->ClearScreen();
    DrawPanelAt("", text, 1.0f, c.x, c.y, c.minWidth, 0);
    std::vector<Call> quarters = Draws(*backend, Call::kImage);
    ASSERT_EQ(quarters.size(), 4u);
    EXPECT_EQ(quarters[0].state.viewX, c.boxX) << c.x << "," << c.y << " min " << c.minWidth;
    EXPECT_EQ(quarters[0].state.viewY, c.boxY);
    EXPECT_EQ(quarters[0].state.viewW * 2, c.boxW);
    // 255 × 0.75 = 191.25, which truncates to the expected 191.
    EXPECT_EQ(quarters[0].state.alpha, 191) << "the box at three quarters of the text's opacity";
    std::vector<Call> lines = Draws(*backend, Call::kText);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "left");
    // The text starts 24 pixels in from the box's left edge, half of the 48 padding.
    EXPECT_FLOAT_EQ(lines[0].x, c.boxX + 24);
    EXPECT_EQ(lines[1].text, "mid");
    // Centred in the inner width, without the mark.
    EXPECT_FLOAT_EQ(lines[1].x, c.boxX + 24 + (c.boxW - 48 - 24) / 2);
    EXPECT_FLOAT_EQ(lines[1].y, lines[0].y + 16);
  }
}

// The box is 80 wide, from "body" (32 + 48). The title "Hi" is 16 wide and centred: 100 + (80 −
// 16) / 2 = 132. Its y of 124 is the 24 padding below the box top, and the body then sits at 148.
TEST_F(UiTest, TitledPanelAndMessagePanel) {
  backend->ClearScreen();
  DrawPanelAt("Hi", "body", 0.8f, 100, 100, 0, 0);
  std::vector<Call> texts = Draws(*backend, Call::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Hi");
  EXPECT_FLOAT_EQ(texts[0].x, 100 + (32 + 48 - 16) / 2);
  EXPECT_FLOAT_EQ(texts[0].y, 124);
  EXPECT_FLOAT_EQ(texts[1].y, 100 + 24 + 24) << "the body starts 1.5 title heights lower";
  EXPECT_EQ(texts[1].state.r, 0);

  backend->ClearScreen();
  SetDrawColour(255, 255, 255);
  // The message panel is centred vertically with 100 extra height. PanelHeight("Hi", "body") is 16
  // + 8 + 16 + 48 = 88, so h = 188 and the top is (600 − 188) / 2 = 206.
  DrawMessagePanel("Hi", "body", 0.8f);
  std::vector<Call> quarters = Draws(*backend, Call::kImage);
  ASSERT_EQ(quarters.size(), 4u);
  const int h = PanelHeight("Hi", "body") + 100;
  int top = 10000, bottom = 0;
  for (const Call& q : quarters) {
    top = std::min(top, q.state.viewY);
    bottom = std::max(bottom, q.state.viewY + q.state.viewH);
  }
  EXPECT_EQ(top, (600 - h) / 2);
  // (h + 3) / 4 * 4 is the same rounding up to a multiple of 4 that DrawFramedBox applies. For
  // example, 190 becomes 192, and 188 stays 188.
  EXPECT_EQ(bottom - top, (h + 3) / 4 * 4);
  EXPECT_EQ(quarters[0].state.r, 255) << "the message panel keeps the current colour";
}

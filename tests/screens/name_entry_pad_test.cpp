// The title's name entry played with the game controller: the letter cycle,
// what each sequence of presses makes of the name and the notice, held
// directions repeating in game time, the marks it draws, and the keyboard
// working as before beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persist/profile.h"
#include "persist/profile_names.h"
#include "platform/backend.h"
#include "screens/name_pad.h"
#include "screens/title.h"
#include "ui/ui_fixture.h"

namespace {
using Call = HeadlessBackend::DrawCall;

const char kHint[] = "Up/Down: letter  Right: next  Left: delete  Start: done";

// Presses to step the letter being chosen from `from` to `target`.
std::string Ups(char from, char target) {
  const std::string& cycle = NameLetterCycle();
  return std::string(cycle.find(target) - cycle.find(from), 'u');
}
// Presses that bring up a new letter, which starts at `from`, and step it to
// `target`.
std::string NewLetter(char from, char target) { return "u" + Ups(from, target); }

class NameEntryPadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Title::Reset();
    Profile::ResetToProgramStart();
    GameFolder = dir.path();
    CreateFolder(dir / "Data", 0);
    WriteFileBytes(
        dir / "Data/quests.xml",
        "<quests><q id=\"1\" name=\"One\" filename=\"a.xml\" image=\"2002\" info=\"i\"/></quests>");
    Open();
  }
  void TearDown() override {
    Title::Reset();
    Profile::ResetToProgramStart();
    UiTest::TearDown();
  }
  void Open() {
    Title::Reset();
    Title::Create();
    ASSERT_EQ(TitleState, kTitleNameEntry) << "no profile yet";
    title = dynamic_cast<Title*>(CurrentScreen.get());
    ASSERT_NE(title, nullptr);
    Update();
  }
  void Update(float dt = 1.0f) {
    backend->ClearScreen();
    title->Update(dt);
  }
  // Each character one press and release: u d l r the stick (or d-pad), s the
  // south button, ! Start.
  void Play(const std::string& presses) {
    for (char p : presses) {
      switch (p) {
        case 'u':
          Input().JoyAxes(0.0f, -1.0f);
          break;
        case 'd':
          Input().JoyAxes(0.0f, 1.0f);
          break;
        case 'l':
          Input().JoyAxes(-1.0f, 0.0f);
          break;
        case 'r':
          Input().JoyAxes(1.0f, 0.0f);
          break;
        case 's':
          Input().JoyButton(kPadSouth, true);
          break;
        case '!':
          Input().JoyButton(kPadStart, true);
          break;
        default:
          FAIL() << "no such press: " << p;
      }
      Update();
      Input().JoyAxes(0.0f, 0.0f);
      Input().JoyButton(kPadSouth, false);
      Input().JoyButton(kPadStart, false);
      Update();
    }
  }
  void Type(const std::string& text) {
    for (char ch : text) {
      Input().TypedChar(static_cast<unsigned char>(ch));
      Update();
    }
  }
  bool Drew(const std::string& text) const {
    const auto& calls = backend->FrameCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return c.kind == Call::kText && c.text == text; });
  }

  Title* title = nullptr;
};
}  // namespace

TEST(NameLetterCycle, RunsThroughTheLettersDigitsAndSignsANameMayHoldOnce) {
  const std::string& cycle = NameLetterCycle();
  EXPECT_EQ(cycle.substr(0, 63), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
  for (char c : cycle) {
    EXPECT_EQ(cycle.find(c), cycle.rfind(c)) << "twice: " << c;
    EXPECT_TRUE(IsProfileNameAllowed(std::string("A") + c))
        << static_cast<int>(static_cast<unsigned char>(c));
  }
  for (char c : {'.', '-', '_', '\'', '!', '~', '\xC9', '\xE9', '\xDF', '\xFF'}) {
    EXPECT_NE(cycle.find(c), std::string::npos) << "missing: " << c;
  }
  // The panels' line break and centring mark, the invisible and the sign
  // characters are left out.
  for (char c : {'|', '\xA7', '\xA0', '\xAD', '\xA9', '\xD7', '\xF7', '/', '\\', '"'}) {
    EXPECT_EQ(cycle.find(c), std::string::npos) << "present: " << c;
  }
  EXPECT_EQ(StepNameLetter('A', 1), 'B');
  EXPECT_EQ(StepNameLetter('Z', 1), 'a');
  EXPECT_EQ(StepNameLetter('a', -1), 'Z');
  EXPECT_EQ(StepNameLetter('A', -1), cycle.back()) << "round at the start";
  EXPECT_EQ(StepNameLetter(cycle.back(), 1), 'A') << "round at the end";
  EXPECT_EQ(StepNameLetter('A', static_cast<int>(cycle.size())), 'A');
  EXPECT_EQ(StepNameLetter('|', 1), 'A') << "from outside, the start";
}

TEST_F(NameEntryPadTest, PressSequencesMakeTheNameAndTheNotice) {
  const std::string toDot = Ups('A', '.');
  struct Case {
    std::string presses;
    std::string name;    // taken into the name
    int choice;          // the letter being chosen, 0 none
    std::string notice;  // a part of the notice, "" when there is none
  };
  const Case cases[] = {
      {"", "", 0, ""},
      {"u", "", 'A', ""},
      {"d", "", 'A', ""},  // either way the first letter starts at A
      {"uuur", "C", 0, ""},
      {"uus", "B", 0, ""},  // the south button moves on as right does
      {"ddr", "\xFF", 0, ""},
      {"uruuur", "Ac", 0, ""},  // the second letter starts at a
      {"urddr", "AZ", 0, ""},
      {"urur" + NewLetter('a', '0') + "r", "Aa0", 0, ""},
      {"uuul", "", 0, ""},  // left drops the letter being chosen
      {"urul", "A", 0, ""},
      {"urrl", "", 0, ""},  // right with no letter does nothing; left deletes
      {"rls", "", 0, ""},
      {"!", "", 0, ""},  // Start with no name does nothing
      {"u" + toDot + "r", "", '.', "starts with a dot"},
      {"u" + toDot + "ru", "", StepNameLetter('.', 1), ""},  // a new letter clears the notice
      {"u" + toDot + "l", "", 0, ""},
      {"urur" + NewLetter('a', '.') + "r", "Aa.", 0, ""},  // a dot later on is fine
      {"u" + toDot + "!", "", '.', "starts with a dot"},
  };
  for (const Case& c : cases) {
    Open();
    Play(c.presses);
    EXPECT_EQ(ProfileNameInput, c.name) << c.presses;
    EXPECT_EQ(NameEntryChoice, c.choice) << c.presses;
    if (c.notice.empty()) {
      EXPECT_EQ(NameEntryNotice, "") << c.presses;
    } else {
      EXPECT_NE(NameEntryNotice.find(c.notice), std::string::npos)
          << c.presses << ": " << NameEntryNotice;
    }
    EXPECT_EQ(TitleState, kTitleNameEntry) << c.presses;
  }
}

TEST_F(NameEntryPadTest, StartMakesTheProfileOfTheNameAsShownUnlessItIsTaken) {
  // Another player's "Ann" is there already.
  Profile::ResetProfile("Ann");
  Profile::SaveProfile();
  Profile::ResetToProgramStart();
  GameFolder = dir.path();
  Open();
  Play("ur" + NewLetter('a', 'n') + "r" + NewLetter('a', 'n') + "!");
  EXPECT_EQ(NameEntryNotice, "There is a profile of that name already.");
  EXPECT_EQ(TitleState, kTitleNameEntry);
  EXPECT_EQ(ProfileNameInput, "Ann") << "the letter being chosen went into the name";

  Play(NewLetter('a', 'e') + "!");  // one letter more, still being chosen: "Anne"
  EXPECT_EQ(TitleState, kTitleMainMenu);
  EXPECT_EQ(Profile::ProfileName, "Anne");
  EXPECT_EQ(FileTypeOf(dir / "Profiles/Anne.usr"), 1);
  EXPECT_EQ(NameEntryChoice, 0);
  EXPECT_EQ(NameEntryNotice, "");
}

TEST_F(NameEntryPadTest, AHeldDirectionRepeatsInGameTimeWhateverTheFrameRate) {
  // Held for 100 ticks: at once, after 35 ticks, then every 8: ten steps,
  // A to J, in frames of 1, 5 or 10 ticks alike.
  for (float dt : {1.0f, 5.0f, 10.0f}) {
    Open();
    Input().JoyAxes(0.0f, -1.0f);
    for (float t = 0; t <= 100.0f; t += dt) Update(dt);
    Input().JoyAxes(0.0f, 0.0f);
    Update(dt);
    EXPECT_EQ(NameEntryChoice, 'J') << dt;
  }
  // Held left deletes as Backspace held does: at 0, 35, 43, 51 and 59 ticks.
  Open();
  Type("Shepherd");
  Input().JoyAxes(-0.8f, 0.3f);  // the stick leaning mostly left
  for (int t = 0; t <= 60; ++t) Update();
  Input().JoyAxes(0.0f, 0.0f);
  Update();
  EXPECT_EQ(ProfileNameInput, "She");
}

TEST_F(NameEntryPadTest, WhatIsHeldWhenTheEntryOpensActsOnlyOnceLetGo) {
  // The south button that clicked "New", and the stick still leaning.
  Title::CreateProfileMenu();
  Update();
  Input().JoyButton(kPadSouth, true);
  Input().JoyAxes(0.0f, 1.0f);
  Update();
  Title::NewProfile();
  for (int t = 0; t < 100; ++t) Update();
  EXPECT_EQ(NameEntryChoice, 0);
  EXPECT_EQ(ProfileNameInput, "");
  Input().JoyButton(kPadSouth, false);
  Input().JoyAxes(0.0f, 0.0f);
  Update();
  Play("uus");
  EXPECT_EQ(ProfileNameInput, "B");
}

TEST_F(NameEntryPadTest, TheKeyboardTypesAsBeforeAndActsOnTheNameAsShown) {
  Type("Bo");
  EXPECT_EQ(ProfileNameInput, "Bo");
  EXPECT_FALSE(Drew(kHint)) << "no hint without the controller";
  EXPECT_EQ(PadDirectionsTaken, 1) << "the stick leaves the pointer alone here";
  // A typed character after a letter being chosen comes after it.
  Play(NewLetter('a', 'b'));
  Type("!");
  EXPECT_EQ(ProfileNameInput, "Bob!");
  // Backspace drops the letter being chosen, Enter takes it.
  Play("u");
  Type("\b");
  EXPECT_EQ(ProfileNameInput, "Bob!");
  EXPECT_EQ(NameEntryChoice, 0);
  Type("\b");
  Play(NewLetter('a', 'z'));
  Type("\r");
  EXPECT_EQ(TitleState, kTitleMainMenu);
  EXPECT_EQ(Profile::ProfileName, "Bobz");
  EXPECT_EQ(PadDirectionsTaken, 0) << "the main menu gives the stick back to the pointer";
}

TEST_F(NameEntryPadTest, TheLetterBeingChosenIsMarkedAndTheHintShowsOnceTheControllerIsUsed) {
  auto rects = [&] {
    std::vector<Call> out;
    for (const Call& c : backend->FrameCalls()) {
      if (c.kind == Call::kRect) out.push_back(c);
    }
    return out;
  };
  Type("Al");
  ActiveTime = 40.0f;  // the cursor's visible half
  backend->ClearScreen();
  title->Draw();
  EXPECT_FALSE(Drew(kHint));
  std::vector<Call> plain = rects();
  ASSERT_EQ(plain.size(), 1u) << "the blinking cursor";
  EXPECT_EQ(plain[0].w, 2.0f);
  const float cursorX = plain[0].x;

  Play("u");
  backend->ClearScreen();
  title->Draw();
  EXPECT_TRUE(Drew(kHint));
  EXPECT_TRUE(Drew("Ala")) << "the letter shows after the name";
  std::vector<Call> marked = rects();
  ASSERT_EQ(marked.size(), 2u) << "a light box and a bar under the letter, no cursor";
  const float letterWidth = static_cast<float>(TextWidthOf("a"));
  for (const Call& c : marked) {
    EXPECT_FLOAT_EQ(c.w, letterWidth + 4.0f);
  }
  EXPECT_EQ(marked[0].state.r, 255) << "the box is light";
  EXPECT_EQ(marked[1].state.r, 0) << "the bar is dark";
  EXPECT_FLOAT_EQ(marked[1].h, 3.0f);
  EXPECT_GT(marked[1].y, marked[0].y);
  // The letter is drawn again over its box, so the box does not pale it.
  const auto& calls = backend->FrameCalls();
  const auto box =
      std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == Call::kRect; });
  EXPECT_TRUE(std::any_of(box, calls.end(),
                          [](const Call& c) { return c.kind == Call::kText && c.text == "a"; }));
  // The panel widened for the hint, so the name starts further left.
  EXPECT_LT(marked[0].x + 2.0f, cursorX);
}

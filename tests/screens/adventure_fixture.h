// A headless fixture for the level play screen: the game's level content and
// message catalogue, a fresh profile inside level 1 of quest 1 (which a small
// quest file describes, for the way back to the map), a level music, and
// levels written from strings.  Frames run as the main loop runs them.
#pragma once

#include <string>
#include <vector>

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/particle.h"
#include "level/sound_ids.h"
#include "persist/profile.h"
#include "screens/adventure.h"
#include "screens/credits.h"
#include "screens/quest.h"
#include "support/headless_fixture.h"
#include "support/level_content.h"
#include "support/temp_dir.h"
#include "support/wav_fixture.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/options.h"

// Not a catalogue identifier: the test's own level music.
constexpr int kTestLevelMusic = 9071;
// The rank star (the quest map's headers, included here, name the level
// screen's pictures differently).
constexpr int kStarImage = 3034;

class AdventureTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    LoadLevelContent();
    Clean();
    Profile::ResetToProgramStart();
    Profile::ResetProfile("Tester");
    MessageList::Reset();
    MessageList::Load("Data/messages.xml");
    Profile::SelectQuest(1);
    Profile::SelectLevel(1);
    // The how-to-play message and the quest map's greeting of the first
    // tokens have been read; tests that want one forget it.
    MessageList::MarkSeen(kLevelStartMessage);
    MessageList::MarkSeen(kFirstTokensMessage);
    LogFilePath = dir / "Fleecewick.log";
    WriteFileBytes(dir / "music.wav", WavBytes(8000));
    if (!AudioList::FindSound(kTestLevelMusic))
      AudioList::LoadSound(dir / "music.wav", kTestLevelMusic, 1, 1.0f);
    AudioList::StopSound(kTestLevelMusic);
    LevelMusicId = kTestLevelMusic;
    WriteFileBytes(dir / "quest.xml",
                   "<quest level_music=\"" + std::to_string(kTestLevelMusic) +
                       "\">\r\n  <level id=\"1\" name=\"One\" filename=\"" + dir / "level.xml" +
                       "\" x=\"100\" y=\"300\"/>\r\n</quest>\r\n");
    CurrentQuestFile = dir / "quest.xml";
    CurrentQuestName = "Test Quest";
  }
  void TearDown() override {
    CurrentScreen.Clear();
    Clean();
    Profile::ResetToProgramStart();
    SetDataFolder("");
    HeadlessTest::TearDown();
  }
  static void Clean() {
    Adventure::Reset();
    Quest::Reset();
    GUI::Clear();
    ClickReady = 1;
    Options::Reset();
    ParticleList::Clear();
  }

  // Writes a level file and starts the play screen on it.
  Adventure* Start(const std::string& elements,
                   const std::string& rootAttributes = "name=\"Test\" info=\"A test level\"") {
    WriteFileBytes(dir / "level.xml", "<?xml version=\"1.0\"?>\r\n<level " + rootAttributes +
                                          ">\r\n" + elements + "</level>\r\n");
    return Adventure::Create(dir / "level.xml");
  }
  // A level that needs nothing to be won, so it is won as soon as play begins.
  static std::string NothingToDo() { return "  <rank score_low=\"0\" score_high=\"0\"/>\r\n"; }
  // A win condition that never holds: a sheep in a pen, on a level without sheep.
  static std::string NeverWon() {
    return "  <win id=\"1\" type=\"100\" number=\"1\"><area x=\"0\" y=\"200\" w=\"50\" "
           "h=\"50\"/></win>\r\n";
  }

  Adventure* Screen() const { return dynamic_cast<Adventure*>(CurrentScreen.get()); }

  // One pass of the main loop: the tint, the screen's update, then the
  // drawing of whichever screen is current afterwards.
  void Frame(float dt = 1.0f, bool draw = true) {
    TintRed.Update(dt);
    TintGreen.Update(dt);
    TintBlue.Update(dt);
    CurrentScreen->Update(dt);
    if (draw) {
      backend->ClearScreen();
      CurrentScreen->Draw();
    }
    CurrentScreen.ReleaseRetired();
  }
  void Frames(int n, float dt = 1.0f) {
    for (int i = 0; i < n; ++i) Frame(dt, false);
  }
  // Waits out the intro panel's fade-in and presses the action button.
  void PressReady() {
    for (int i = 0; i < 1000 && Adventure::FlowState < kFlowIntroPanel; ++i) Frame(1.0f, false);
    ASSERT_EQ(Adventure::FlowState, kFlowIntroPanel) << "a message box in the way?";
    PointerDown = 1;
    Frame();
    PointerDown = 0;
  }
  // Into play: the intro ended by the button and the fade into the level.
  void Play() {
    PressReady();
    for (int i = 0; i < 100 && Adventure::FlowState == kFlowFadingIn; ++i) Frame(1.0f, false);
  }
  // Frames until the end sequence is in `state` (or 3000 frames passed).
  void RunToEndState(int state) {
    for (int i = 0; i < 3000 && Screen() && Adventure::EndState != state; ++i) Frame(1.0f, false);
  }
  void PointAt(int x, int y) {
    VirtualPointer = 0;
    PointerX = x;
    PointerY = y;
  }
  // Press and release of the pointer button over (x, y).
  void ClickAt(int x, int y) {
    PointAt(x, y);
    PointerDown = 0;
    Frame();
    PointerDown = 1;
    Frame();
    PointerDown = 0;
    Frame();
  }
  void Click(const std::shared_ptr<Button>& button) {
    ASSERT_TRUE(button);
    ClickAt(button->x + button->width / 2, button->y + button->height / 2);
  }
  void ClickOK() {
    ASSERT_TRUE(MessageOKButton);
    ClickAt(MessageOKButton->x + 5, MessageOKButton->y + 5);
    Frames(30);  // the box fades out
  }
  // Whether the sound started since the last call (each call stops it again).
  static bool Played(int sound) {
    const bool playing = AudioList::IsSoundPlaying(sound) == 1;
    AudioList::StopSound(sound);
    return playing;
  }
  static bool InGui(const std::shared_ptr<Button>& b) { return b && b->inGui; }

  bool DrewText(const std::string& text) const {
    for (const auto& call : backend->FrameCalls())
      if (call.kind == HeadlessBackend::DrawCall::kText && call.text == text) return true;
    return false;
  }

  TempDir dir;
};

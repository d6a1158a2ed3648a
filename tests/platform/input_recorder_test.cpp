// Recording a run's input: every event that enters the input tables is
// written as a script line with its frame, and the lines read back to the
// same events.
#include <gtest/gtest.h>

#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"

namespace {

std::vector<ScriptEvent> Parse(const std::string& text) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, &events, &error)) << error << "\n" << text;
  return events;
}

TEST(ScriptLine, EveryKindReadsBackToTheSameEvent) {
  const std::string script =
      "0 key_down 32\n1 key_up 255\n2 char 13\n3 mouse_move -5 600\n4 mouse_down 1\n"
      "5 mouse_up 3\n6 joy_axis 0.3 -1\n7 joy_button_down 0\n8 joy_button_up 31\n"
      "9 focus_lost\n10 focus_gained\n11 close\n";
  std::vector<ScriptEvent> events = Parse(script);
  ASSERT_EQ(events.size(), 12u);
  // An axis value that has no short decimal form still reads back exactly.
  events[6].fx = 1.0f / 3.0f;
  std::string written;
  for (const ScriptEvent& e : events) written += ScriptLine(e, e.frame) + "\n";
  const std::vector<ScriptEvent> again = Parse(written);
  ASSERT_EQ(again.size(), events.size()) << written;
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(written);
    EXPECT_EQ(again[i].frame, events[i].frame);
    EXPECT_EQ(again[i].kind, events[i].kind);
    EXPECT_EQ(again[i].a, events[i].a);
    EXPECT_EQ(again[i].b, events[i].b);
    EXPECT_EQ(again[i].fx, events[i].fx);
    EXPECT_EQ(again[i].fy, events[i].fy);
  }
  EXPECT_EQ(ScriptLine(events[1], 70), "70 key_up 255");
}

class InputRecorderTest : public HeadlessTest {
 protected:
  std::string Record(const std::function<void(InputState&)>& events) {
    std::string error;
    auto recorder = InputRecorder::Open(dir / "rec.txt", [this] { return frame; }, &error);
    EXPECT_TRUE(recorder) << error;
    if (!recorder) return "";
    Input().SetObserver(recorder.get());
    events(Input());
    Input().SetObserver(nullptr);
    EXPECT_TRUE(recorder->Flush());
    recorder.reset();
    std::string text = ReadFileBytes(dir / "rec.txt");
    // The first line says what the file is.
    EXPECT_EQ(text.rfind("# ", 0), 0u) << text;
    return text.substr(text.find('\n') + 1);
  }
  TempDir dir;
  int frame = 0;
};

TEST_F(InputRecorderTest, WritesWhatTheTablesTakeWithItsFrame) {
  const std::string lines = Record([this](InputState& in) {
    in.KeyDown(37);
    frame = 4;
    in.MouseMoved(10, 20);
    in.MouseMoved(10, 20);  // no move at all
    in.MouseButton(1, true);
    in.PlacePointer(400, 300);  // the game placed it: not an input event
    in.MouseMoved(400, 300);    // and the window reports it back
    in.JoyAxes(2.0f, 0.0f);     // read as it is kept: at most 1
    in.SetSuspended(true);
    in.SetSuspended(true);
    in.KeyDown(0);  // no such key
    in.TypedChar(65);
    frame = 9;
    in.RequestClose();
  });
  EXPECT_EQ(lines,
            "0 key_down 37\n"
            "4 mouse_move 10 20\n"
            "4 mouse_down 1\n"
            "4 joy_axis 1 0\n"
            "4 focus_lost\n"
            "4 char 65\n"
            "9 close\n");
}

TEST_F(InputRecorderTest, AKeyTakenByAWaitComesDueOnlyInTheNextFrame) {
  // Played back, the events of frame 7 are applied at its start, before the
  // game waits in that frame; the wait itself takes the next event whatever
  // its frame.  What comes after the wait stays after it.
  const std::string lines = Record([this](InputState& in) {
    frame = 7;
    in.KeyUp(32);
    in.SetWaitingForKey(true);
    in.MouseMoved(5, 5);
    in.KeyDown(65);
    in.SetWaitingForKey(false);
    in.KeyUp(65);
  });
  EXPECT_EQ(lines, "7 key_up 32\n8 mouse_move 5 5\n8 key_down 65\n8 key_up 65\n");
}

TEST_F(InputRecorderTest, AFileThatCannotBeMadeIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(InputRecorder::Open(dir / "no-such-folder/rec.txt", [] { return 0; }, &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace

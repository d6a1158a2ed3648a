// The built-in herder at the keyboard, driven by the real main loop on the
// play screen: what it presses (only the bound keys, never the mouse), when
// it starts play, how it closes message boxes, and what it lets go of.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/main_loop.h"
#include "level/dog_character.h"
#include "platform/input_script.h"
#include "screens/adventure_fixture.h"

namespace {

// Bindings unlike the defaults: the herder must press these.
constexpr int kLeft = 'J', kRight = 'L', kUp = 'I', kDown = 'K', kAction = 'A';

// One sheep in the open and a pen on the right: the herder has to run round
// it and bark it in.
const std::string kOneSheep =
    "  <character id=\"300\" x=\"130\" y=\"400\"/>\r\n"
    "  <character id=\"100\" x=\"360\" y=\"400\"/>\r\n"
    "  <win id=\"1\" type=\"100\" number=\"1\"><area x=\"600\" y=\"330\" w=\"150\" "
    "h=\"140\"/></win>\r\n";

struct Taken {
  int frame;
  ScriptEvent event;
  bool boxOpen;  // a message box was open when it came
  bool overOK;   // the game's pointer was on the box's "OK"
  int flow;      // the play screen's state when it came
};

class Recorder : public InputObserver {
 public:
  explicit Recorder(const MainLoop& loop) : loop_(loop) {}
  void Took(const ScriptEvent& e, bool) override {
    taken.push_back({loop_.framesPresented, e, MessageList::IsActive() == 1,
                     MessageOKButton && MessageOKButton->IsPointerOver(), Adventure::FlowState});
  }
  std::vector<Taken> taken;

 private:
  const MainLoop& loop_;
};

class AutoplayTest : public AdventureTest {
 protected:
  void SetUp() override {
    AdventureTest::SetUp();
    KeyCodeLeft = kLeft;
    KeyCodeRight = kRight;
    KeyCodeUp = kUp;
    KeyCodeDown = kDown;
    KeyCodeAction = kAction;
    loop.autoplay = &autoplay;
    Input().SetObserver(&recorder);
    loop.Start();
  }
  void TearDown() override {
    Input().SetObserver(nullptr);
    AdventureTest::TearDown();
  }
  // Runs passes of the main loop until one more frame is presented.
  void NextFrame() {
    const int before = loop.framesPresented;
    for (int i = 0; i < 100 && loop.framesPresented == before; ++i) loop.Pass();
    ASSERT_GT(loop.framesPresented, before);
  }
  // Frames until `done` holds, at most `limit`; whether it came to hold.
  template <typename Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      NextFrame();
    }
    return done();
  }
  static bool AnyBoundKeyDown() {
    for (int code : {kLeft, kRight, kUp, kDown, kAction}) {
      if (Input().IsKeyDown(code)) return true;
    }
    return false;
  }
  DogCharacter* Dog() const {
    for (Character* c : Screen()->map->characters) {
      if (auto* dog = dynamic_cast<DogCharacter*>(c)) return dog;
    }
    return nullptr;
  }
  std::vector<Taken> ActionPresses() const {
    std::vector<Taken> presses;
    for (const Taken& t : recorder.taken) {
      if (t.event.kind == ScriptEvent::kKeyDown && t.event.a == kAction) presses.push_back(t);
    }
    return presses;
  }

  MainLoop loop;
  Autoplay autoplay;
  Recorder recorder{loop};
};

TEST_F(AutoplayTest, StartsPlayWithOnePressOnceTheIntroIsReadableAndThatPressDoesNotBark) {
  Start(kOneSheep);
  ASSERT_TRUE(RunUntil([] { return Adventure::FlowState == kFlowIntroPanel; }, 200));
  // Nothing is pressed while the panel fades in.
  ASSERT_TRUE(RunUntil([] { return Adventure::BannerFade.Value() >= 1.0; }, 200));
  EXPECT_TRUE(recorder.taken.empty());
  ASSERT_TRUE(RunUntil([] { return Adventure::FlowState >= kFlowFadingIn; }, 5));
  ASSERT_EQ(ActionPresses().size(), 1u);
  EXPECT_EQ(ActionPresses()[0].flow, kFlowIntroPanel);

  // The first bark comes from a later press of the herder's, after the
  // start press was let go.
  DogCharacter* dog = Dog();
  ASSERT_TRUE(dog);
  int barkFrame = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (dog->barkTimer > 0) barkFrame = loop.framesPresented;
        return barkFrame >= 0;
      },
      3000))
      << "the herder never barked";
  const std::vector<Taken> presses = ActionPresses();
  ASSERT_GE(presses.size(), 2u) << "the bark came from the press that started play";
  int startReleased = -1;
  for (const Taken& t : recorder.taken) {
    if (t.event.kind == ScriptEvent::kKeyUp && t.event.a == kAction) {
      startReleased = t.frame;
      break;
    }
  }
  ASSERT_GE(startReleased, 0);
  EXPECT_GT(presses[1].frame, startReleased);
  EXPECT_LT(presses[1].frame, barkFrame);

  // Only the bound keys, and never the mouse.
  const int bound[] = {kLeft, kRight, kUp, kDown, kAction};
  for (const Taken& t : recorder.taken) {
    ASSERT_TRUE(t.event.kind == ScriptEvent::kKeyDown || t.event.kind == ScriptEvent::kKeyUp);
    EXPECT_NE(std::find(std::begin(bound), std::end(bound), t.event.a), std::end(bound))
        << t.event.a;
  }
}

TEST_F(AutoplayTest, SteersThePointerOntoOKForTheMessagesAtTheStartAndPlaysOn) {
  // The how-to-play message, then the level's own.
  MessageList::Forget(kLevelStartMessage);
  MessageList::Forget(60);
  PointerX = PointerY = 0;
  Start(kOneSheep, "name=\"Told\" info=\"A level with a message\" message=\"60\"");
  ASSERT_TRUE(RunUntil([] { return Adventure::FlowState == kFlowPlaying; }, 2000))
      << "state " << Adventure::FlowState;
  EXPECT_EQ(MessageList::Find(kLevelStartMessage), nullptr) << "shown";
  EXPECT_EQ(MessageList::Find(60), nullptr) << "shown";
  EXPECT_EQ(MessageList::IsActive(), 0);

  // Each box was closed by one press on its "OK" after the arrows had
  // brought the pointer there; then one press started play.
  int boxPresses = 0, steps = 0;
  for (const Taken& t : recorder.taken) {
    if (!t.boxOpen) continue;
    if (t.event.kind == ScriptEvent::kKeyDown && t.event.a == kAction) {
      ++boxPresses;
      EXPECT_TRUE(t.overOK) << "frame " << t.frame;
    } else if (t.event.kind == ScriptEvent::kKeyDown) {
      ++steps;
    }
  }
  EXPECT_EQ(boxPresses, 2);
  EXPECT_GT(steps, 0) << "the pointer started far from the button";
  const std::vector<Taken> presses = ActionPresses();
  ASSERT_GE(presses.size(), 3u);
  EXPECT_FALSE(presses[2].boxOpen);
  EXPECT_EQ(presses[2].flow, kFlowIntroPanel);
  if (presses.size() > 3) {
    EXPECT_GE(presses[3].flow, kFlowFadingIn) << "a bark in play";
  }
}

TEST_F(AutoplayTest, LetsGoOfEverythingForABoxInPlayAPauseTheEndAndAnotherScreen) {
  Start(kOneSheep);
  ASSERT_TRUE(RunUntil([] { return Adventure::FlowState == kFlowPlaying; }, 2000));
  ASSERT_TRUE(RunUntil([] { return AnyBoundKeyDown(); }, 200)) << "the herder holds nothing";

  // A power-up's message in the middle of play: the keys the herder held are
  // let go at once, and the box is closed with the pointer.
  MessageList::Forget(60);
  MessageList::Show(60, nullptr);
  NextFrame();
  EXPECT_FALSE(AnyBoundKeyDown());
  ASSERT_TRUE(RunUntil([] { return MessageList::IsActive() == 0; }, 1000));
  ASSERT_TRUE(RunUntil([] { return AnyBoundKeyDown(); }, 200)) << "play goes on";

  // The in-level menu pauses play.
  Adventure::OpenMenu();
  NextFrame();
  EXPECT_FALSE(AnyBoundKeyDown());
  const size_t paused = recorder.taken.size();
  for (int i = 0; i < 20; ++i) NextFrame();
  EXPECT_EQ(recorder.taken.size(), paused) << "nothing pressed behind the menu";
  Adventure::CloseMenu();
  ASSERT_TRUE(RunUntil([] { return AnyBoundKeyDown(); }, 200));

  // The level ends: given up, nothing more is pressed.
  Adventure::GiveUp();
  NextFrame();
  EXPECT_FALSE(AnyBoundKeyDown());
  const size_t ended = recorder.taken.size();
  for (int i = 0; i < 20; ++i) NextFrame();
  EXPECT_EQ(recorder.taken.size(), ended);

  // Another screen: what is held is let go, and then nothing is touched.
  Adventure::Reset();
  TearDown();
  SetUp();
  Start(kOneSheep);
  ASSERT_TRUE(RunUntil([] { return AnyBoundKeyDown(); }, 2000));
  CurrentScreen.Replace(std::make_unique<Event>());
  NextFrame();
  EXPECT_FALSE(AnyBoundKeyDown());
  const size_t left = recorder.taken.size();
  Input().KeyDown(kLeft);  // the player's own key
  for (int i = 0; i < 20; ++i) NextFrame();
  EXPECT_EQ(recorder.taken.size(), left + 1);
  EXPECT_TRUE(Input().IsKeyDown(kLeft));
}

}  // namespace

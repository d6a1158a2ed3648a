// The quest map's way through a visit: the messages it opens before the
// markers appear, the countdowns out of the screen and Escape during them,
// the overlays of the map pictures, the token panels and the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "quest_fixture.h"

namespace {

// Collects the y of every call drawn at this x, with both coordinates cut to int; a multiset keeps
// repeated rows, so a row drawn twice does not pass for one.
std::multiset<int> Rows(const std::vector<HeadlessBackend::DrawCall>& calls, int x) {
  std::multiset<int> rows;
  for (const auto& c : calls)
    if (static_cast<int>(c.x) == x) rows.insert(static_cast<int>(c.y));
  return rows;
}

// An unseen quest message opens on the first frame, ahead of the markers, with the menu button
// disabled; the markers are made only after OK.
TEST_F(QuestMapTest, TheQuestsMessageComesFirstOnceThenTheMarkersFadeIn) {
  WriteQuest("message=\"10\"", Level(1, 100, 300) + Level(2, 300, 300));
  ASSERT_TRUE(Quest::Create());
  Frame();
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, 10);
  EXPECT_FALSE(QuestLevels[0].marker);
  EXPECT_EQ(MenuButton->enabled, 0);
  ClickOK();
  EXPECT_EQ(MessageList::IsActive(), 0);
  ASSERT_TRUE(QuestLevels[0].marker);
  EXPECT_EQ(MarkerAnimation(QuestLevels[0]), 0);
  EXPECT_EQ(MenuButton->enabled, 1);

  // Markers made after a message fade in over 20 ticks.
  TearDown();
  // Starts again from a clean fixture inside the same test; gtest still runs TearDown once more at
  // the end.
  SetUp();
  MessageList::MarkSeen(10);
  WriteQuest("message=\"10\"", Level(1, 100, 300));
  ASSERT_TRUE(Quest::Create());
  EXPECT_EQ(MessageList::IsActive(), 0);
  // With message 10 already seen, Create skips it, and markers made at once start fully visible.
  EXPECT_FLOAT_EQ(QuestLevels[0].marker->alpha.Value(), 1.0f);
  MessageList::Forget(10);
  // Forgetting 10 and then calling AfterMessage remakes the markers as they are made after a
  // message, starting at alpha 0; 10 ticks of the 20-tick fade give 0.5.
  Quest::AfterMessage();
  EXPECT_EQ(QuestLevels[0].marker->alpha.Value(), 0.0);
  Frames(10);
  EXPECT_NEAR(QuestLevels[0].marker->alpha.Value(), 0.5, 1e-5);
  // The control count stays the same, so the remade marker replaced the first one rather than
  // joining it.
  ASSERT_EQ(GUI::Controls().size(), 3u);  // the old marker is gone
}

TEST_F(QuestMapTest, FirstTokensThenTheLastStageMessageWithItsPowerUp) {
  // The last stage opens with 3 tokens and grants secret 3 (power-up 66),
  // which level 2 waits for.
  WriteQuest("", Level(1, 100, 300) + Level(2, 300, 300, "secret=\"3\"") +
                     "  <secret id=\"19\" tokens=\"3\"/>\r\n");
  // Level 1 gets a profile entry and becomes the current level, so the result below is recorded
  // against it.
  Scored(1, 500, 0);
  Profile::RecordLevelResult(800, 0.5f);  // rank 3: the first tokens
  ASSERT_EQ(Profile::PreviousTotalTokens, 0);
  // The total goes from 0 to 3, which both triggers the first-tokens message and reaches the 3
  // tokens the last stage needs.
  ASSERT_EQ(Profile::GetTotalTokens(), 3);
  ASSERT_TRUE(Quest::Create());
  Frame();
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, kFirstTokensMessage);
  EXPECT_FALSE(QuestLevels[0].marker);
  ClickOK();
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, 19);
  EXPECT_FALSE(QuestLevels[0].marker);
  // Secret 3 is granted only when message 19 is closed, not when it opens.
  EXPECT_EQ(Profile::OwnsSecret(3), 0);
  ClickOK();
  EXPECT_EQ(MessageList::IsActive(), 0);
  EXPECT_EQ(Profile::OwnsSecret(3), 1);
  ASSERT_TRUE(QuestLevels[1].marker);
  EXPECT_EQ(QuestLevels[1].secret, 0);
  EXPECT_EQ(MarkerAnimation(QuestLevels[1]), 0);  // level 1 has a rank
  EXPECT_EQ(NextLevel, &QuestLevels[1]);

  // Both were shown once: the next visit opens straight on the markers.
  Frame();
  ASSERT_TRUE(Quest::Create());
  EXPECT_EQ(MessageList::IsActive(), 0);
  EXPECT_TRUE(QuestLevels[0].marker);
}

// Because PreviousTotalTokens is above 0, the tokens are not new, and with no 'secret' element
// there is no last stage to open.
TEST_F(QuestMapTest, NoFirstTokensMessageWhenTokensWereHadBefore) {
  WriteQuest("", Level(1, 100, 300));
  Profile::TotalTokens = 5;
  Profile::PreviousTotalTokens = 2;
  ASSERT_TRUE(Quest::Create());
  EXPECT_EQ(MessageList::IsActive(), 0);
  EXPECT_TRUE(QuestLevels[0].marker);
}

// A click on a marker sets the countdown and the level path and makes the level's profile entry at
// once. The map music plays on until the 59th frame after the click, when the level screen takes
// over with its own music, 66.
TEST_F(QuestMapTest, StartingALevelFadesOutAndHandsOverToItsPlayScreen) {
  WriteQuest("quest_music=\"65\" level_music=\"66\"", Level(1, 100, 300) + Level(2, 300, 300));
  AudioList::LoadSound("music.wav", 66, 1, 1.0f);
  CreateFolder(dir / "Data/Levels", 0);
  WriteFileBytes(dir / "Data/Levels/L2.xml",
                 "<level name=\"Second\" info=\"x\"><rank score_low=\"1\" score_high=\"2\"/></level>");
  ASSERT_TRUE(Quest::Create());
  Frames(60);
  // After 60 frames the map music's fade stands at 0.5.
  EXPECT_FLOAT_EQ(QuestMusicFade.Value(), 0.5f);
  ClickMarker(LevelById(2));
  EXPECT_EQ(QuestState, kQuestStartingLevel);
  EXPECT_EQ(LevelToPlay, "Data/Levels/L2.xml");
  ASSERT_NE(Profile::FindLevel(2), nullptr);
  Frames(58);
  EXPECT_EQ(TintRed.Value(), 0.0);
  EXPECT_EQ(QuestMusicFade.Value(), 0.0);
  ASSERT_TRUE(Screen());
  EXPECT_TRUE(AudioList::IsSoundPlaying(65));
  Frame();
  Adventure* level = dynamic_cast<Adventure*>(CurrentScreen.get());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->map->name, "Second");
  EXPECT_EQ(CurrentMap, level->map.get());
  EXPECT_FALSE(AudioList::IsSoundPlaying(65));
  EXPECT_EQ(level->musicId, 66);
  EXPECT_TRUE(AudioList::IsSoundPlaying(66));
  EXPECT_EQ(Profile::CurrentLevelId, 2) << "the result goes to the level started";
}

// Escape held during a level countdown switches it to leaving and restarts the countdown every
// frame, so it stays one tick below 60; once Escape is released, the title follows on the 59th
// frame.
TEST_F(QuestMapTest, EscapeDuringTheCountdownReturnsToTheTitleInstead) {
  WriteQuest("", Level(1, 100, 300));
  ASSERT_TRUE(Quest::Create());
  Frame();
  ClickMarker(LevelById(1));
  ASSERT_EQ(QuestState, kQuestStartingLevel);
  Frames(40);
  Input().KeyDown(kKeyEscape);
  Frames(100);  // held: the countdown restarts every frame
  ASSERT_TRUE(Screen());
  EXPECT_EQ(QuestState, kQuestLeaving);
  EXPECT_EQ(QuestCountdown, 60.0f - 1.0f);
  Input().KeyUp(kKeyEscape);
  Frames(58);
  ASSERT_TRUE(Screen());
  Frame();
  EXPECT_TRUE(OnTitle());
  // Nothing in the log reports an invalid state on the way out.
  EXPECT_EQ(ReadFileBytes(LogFilePath).find("not valid"), std::string::npos);
}

// Suspend pauses the map music and Resume restarts it; while AppActive is 0, frames neither
// advance the fade nor draw, and only one call is recorded.
TEST_F(QuestMapTest, MenuReturnsToTheTitleAndFocusPausesTheMusic) {
  WriteQuest("quest_music=\"65\"", Level(1, 100, 300));
  ASSERT_TRUE(Quest::Create());
  Frame();
  CurrentScreen->Suspend();
  EXPECT_EQ(AudioList::FindSound(65)->paused, 1);
  AppActive = 0;
  const float before = QuestMusicFade.Value();
  Frames(5);  // nothing moves, nothing is drawn
  EXPECT_EQ(QuestMusicFade.Value(), before);
  EXPECT_EQ(backend->FrameCalls().size(), 1u);
  AppActive = 1;
  CurrentScreen->Resume();
  EXPECT_EQ(AudioList::FindSound(65)->paused, 0);

  ClickAt(MenuButton->x + 10, MenuButton->y + 10);
  EXPECT_EQ(QuestState, kQuestLeaving);
  Frames(60);
  EXPECT_TRUE(OnTitle());
  EXPECT_FALSE(AudioList::IsSoundPlaying(65));
}

// On the snow map, each of the four columns draws the same rows, which move down by twice
// driftTimer: from t=0 to 107.5 every row moves by 215. The row that would reach 728 at t=108 is
// not drawn.
TEST_F(QuestMapTest, TheSnowMapHasFallingTiles) {
  CurrentQuestImage = kSnowMapImage;
  WriteQuest("", Level(1, 100, 300));
  Quest* quest = Quest::Create();
  ASSERT_TRUE(quest);
  struct Case {
    float t;
    std::multiset<int> rows;
  };
  const Case cases[] = {
      {0.0f, {0, 256, -512, 512, -256}},
      {107.5f, {215, 471, -297, 727, -41}},
      {108.0f, {216, 472, -296, -40}},
      {200.0f, {400, 656, -112, 144}},
      {236.0f, {472, -40, 216}},
      {300.0f, {600, 88, 344}},
      {350.0f, {700, -68, 188, 444}},
  };
  quest->columnTimer = 300.0f;  // columns at -150 + 1024, 106, 362, 618
  for (const Case& c : cases) {
    quest->driftTimer = c.t;
    backend->ClearScreen();
    quest->Draw();
    const auto tiles = DrawsOf(kFallingTileImage);
    for (int x : {874, 106, 362, 618}) EXPECT_EQ(Rows(tiles, x), c.rows) << c.t << " at " << x;
    EXPECT_EQ(tiles.size(), 4 * c.rows.size()) << c.t;
    EXPECT_EQ(tiles.front().state.alpha, static_cast<uint8_t>(255 * 0.8f));
    EXPECT_TRUE(DrawsOf(kDriftImage).empty());
  }
  // The timers wrap at 384 and 2048 ticks.
  quest->driftTimer = 383.5f;
  quest->columnTimer = 2047.0f;
  Frame();
  EXPECT_FLOAT_EQ(quest->driftTimer, 0.5f);
  EXPECT_FLOAT_EQ(quest->columnTimer, 0.0f);
}

// Other maps wrap driftTimer at 3200 instead. At 1000 the drift layer is drawn twice, 800 apart,
// at 40% alpha, and the map picture is drawn solid at x 400.
TEST_F(QuestMapTest, OtherMapsHaveADriftingLayer) {
  WriteQuest("", Level(1, 100, 300));
  Quest* quest = Quest::Create();
  quest->driftTimer = 3199.5f;
  Frame();
  EXPECT_FLOAT_EQ(quest->driftTimer, 3200.5f - 3200.0f);
  quest->driftTimer = 1000.0f;
  backend->ClearScreen();
  quest->Draw();
  const auto layers = DrawsOf(kDriftImage);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].x, 150);
  EXPECT_EQ(layers[1].x, 950);
  EXPECT_EQ(layers[0].y, 150);
  EXPECT_EQ(layers[0].state.alpha, static_cast<uint8_t>(255 * 0.4f));
  EXPECT_TRUE(DrawsOf(kFallingTileImage).empty());
  // The map picture itself, solid and centred.
  const auto map = DrawsOf(2002);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].x, 400);
  EXPECT_EQ(map[0].state.blend, kBlendSolid);
}

// Total and previous tokens are both 12, so no first-tokens message opens and the 20-token last
// stage stays shut; the spendable 7 is drawn as text beside the token picture.
TEST_F(QuestMapTest, TokenPanels) {
  WriteQuest("", Level(1, 100, 300) + "  <secret id=\"19\" tokens=\"20\"/>\r\n");
  Profile::TotalTokens = Profile::PreviousTotalTokens = 12;
  Profile::SpendableTokens = 7;
  ASSERT_TRUE(Quest::Create());
  Frame();
  EXPECT_TRUE(DrewText("Total collected tokens: 12"));
  EXPECT_TRUE(DrewText("To unlock last stage: 20"));
  EXPECT_TRUE(DrewText("    : 7"));
  const auto tokens = DrawsOf(kTokenImage);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].x, 64);
  EXPECT_EQ(tokens[0].y, 538);
  // The pointer is drawn last, in white.
  PointAt(200, 100);
  Frame();
  const auto& last = backend->FrameCalls().back();
  EXPECT_EQ(last.kind, HeadlessBackend::DrawCall::kImage);
  EXPECT_EQ(last.image, ImageList::FindImage(kPointerImage)->image.get());
  // The pointer picture lands 6 pixels right and below the pointer position.
  EXPECT_EQ(last.x, 206);
  EXPECT_EQ(last.y, 106);

  // With no "secret" element the total is never shown.
  TearDown();
  SetUp();
  WriteQuest("", Level(1, 100, 300));
  Profile::TotalTokens = Profile::PreviousTotalTokens = 12;
  ASSERT_TRUE(Quest::Create());
  Frame();
  EXPECT_EQ(LastStageTokens, 0);
  EXPECT_FALSE(DrewText("Total collected tokens: 12"));
}

// After 9 frames there are 4 sparkles, each using picture 1002 and lying no more than 23 pixels to
// the left of 12 pixels right of the pointer.
TEST_F(QuestMapTest, SparklesFollowThePointer) {
  WriteQuest("", Level(1, 100, 300));
  ASSERT_TRUE(Quest::Create());
  PointAt(400, 300);
  Frames(9);
  // One sparkle for every 2 ticks past the first 2.
  ASSERT_EQ(ParticleList::Particles().size(), 4u);
  for (const auto& p : ParticleList::Particles()) {
    EXPECT_GE(p->x, 400 + 12 - 23);
    EXPECT_LE(p->x, 400 + 12);
    EXPECT_EQ(p->imageId, 1002);
  }
}

}  // namespace

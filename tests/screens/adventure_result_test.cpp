// The end of a level on the play screen: the time bonus, the rank stars, the
// result in the profile, the story's last level, and the way back to the
// quest map or on to the credits.
#include <gtest/gtest.h>

#include "adventure_fixture.h"

namespace {

TEST_F(AdventureTest, TheTimeBonusIsWhatIsLeftOfTheParTime) {
  struct Case {
    const char* maxtime;  // none: no "maxtime"
    const char* wonAt;
    int bonus;
    int ticks;
  };
  const Case cases[] = {
      {"02:00", "01:30", 3000, 9000},
      {"02:00", "02:10", 0, 13000},
      {nullptr, "00:05", 2000, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wonAt);
    TearDown();
    SetUp();
    std::string root = "name=\"Par\" info=\"x\"";
    if (c.maxtime) root += std::string(" maxtime=\"") + c.maxtime + "\"";
    Adventure* screen = Start(std::string("  <win id=\"3\" time=\"") + c.wonAt + "\"/>\r\n", root);
    Play();
    while (Adventure::FlowState == kFlowPlaying) Frame(1.0f, false);
    ASSERT_EQ(Adventure::FlowState, kFlowWon);
    EXPECT_EQ(screen->levelTime, static_cast<float>(c.ticks));
    EXPECT_TRUE(Played(kBonusStartSound));
    RunToEndState(kEndShown);
    EXPECT_EQ(screen->ResultLine(), "Fleecewick level: name=\"Par\" result=won score=" +
                                        std::to_string(c.bonus) + " bonus=" +
                                        std::to_string(c.bonus) + " ticks=" +
                                        std::to_string(c.ticks) + " sheep=0");
    EXPECT_EQ(Profile::FindLevel(1)->score, c.bonus);
    EXPECT_TRUE(Played(kBonusDoneSound));
  }
}

TEST_F(AdventureTest, TheBonusFlowsIntoTheScoreAtTenPointsATick) {
  Adventure* screen = Start("  <win id=\"3\" time=\"00:01\"/>\r\n",
                            "name=\"Flow\" info=\"x\" maxtime=\"00:03\"");
  Play();
  Profile::AddLevelScore(40);
  while (Adventure::FlowState == kFlowPlaying) Frame(1.0f, false);
  ASSERT_EQ(screen->timeBonus, 200);  // won after 100 ticks of a 300-tick par
  Frames(5);
  EXPECT_EQ(screen->bonusCounter.Value(), 200 - 5 * 10.0);
  EXPECT_EQ(screen->scoreCounter.Value(), 40 + 5 * 10.0);
  Frame();
  EXPECT_TRUE(DrewText("Bonus: 140"));
  EXPECT_TRUE(DrewText("Score: 100"));
  EXPECT_TRUE(DrewText("Rank:"));
  // The score panel fades out while the result panel fades in.
  EXPECT_TRUE(DrewText("Time: 0:01"));
  RunToEndState(kEndShown);
  EXPECT_EQ(screen->scoreCounter.Value(), 240.0);
  Frame();
  EXPECT_FALSE(DrewText("Time: 0:01"));
}

TEST_F(AdventureTest, RankStarsFollowTheScoreInTheLevelsRange) {
  struct Case {
    int low, high, score;
    int stars;  // drawn
    int rank;   // recorded
  };
  const Case cases[] = {
      {100, 300, 150, 2, 2}, {100, 300, 300, 5, 5}, {100, 300, 420, 5, 5},
      {100, 300, 99, 1, 1},  {150, 150, 150, 5, 5}, {150, 150, 149, 1, 1},
      // Without a whole range no stars are shown; the rank still counts.
      {0, 300, 150, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " in " + std::to_string(c.low) + ".." +
                 std::to_string(c.high));
    TearDown();
    SetUp();
    // Won after the par time: no bonus, the score is the points of play.
    Start("  <rank score_low=\"" + std::to_string(c.low) + "\" score_high=\"" +
              std::to_string(c.high) + "\"/>\r\n  <win id=\"3\" time=\"00:02\"/>\r\n",
          "name=\"Ranked\" info=\"x\" maxtime=\"00:01\"");
    Play();
    Profile::AddLevelScore(c.score);
    RunToEndState(kEndShown);
    Frame();
    const auto stars = DrawsOf(kStarImage);
    ASSERT_EQ(static_cast<int>(stars.size()), c.stars);
    for (int i = 0; i < c.stars; ++i) {
      EXPECT_EQ(stars[i].x, 376 + 21 * i);
      EXPECT_EQ(stars[i].y, 362);
      // Brighter and less orange from left to right.
      EXPECT_EQ(stars[i].state.r, 255);
      EXPECT_EQ(stars[i].state.g, static_cast<int>(255 * (0.68 + 0.08 * i)));
    }
    EXPECT_EQ(Profile::FindLevel(1)->score, c.score);
    EXPECT_EQ(Profile::FindLevel(1)->rank, c.rank);
  }
  EXPECT_EQ(CompletionFraction(150, 100, 300), 0.25f);
}

TEST_F(AdventureTest, AWonLevelFadesOutIntoTheQuestMapWithItsEndMessageAndSecret) {
  Start(NothingToDo(), "name=\"Ends\" info=\"x\" end_message=\"10\" end_secret=\"3\"");
  Play();
  ASSERT_EQ(Adventure::FlowState, kFlowWon);
  RunToEndState(kEndShown);
  // Without a rank range any score is at the top of it.
  EXPECT_EQ(Profile::FindLevel(1)->score, 2000);
  EXPECT_EQ(Profile::FindLevel(1)->rank, 5);
  EXPECT_EQ(Profile::GetTotalTokens(), 5);
  Frames(200);
  ASSERT_EQ(Adventure::EndState, kEndFadingOut);
  EXPECT_TRUE(Adventure::MenuButton->tinted);
  Frames(199);
  ASSERT_TRUE(Screen());
  EXPECT_TRUE(AudioList::IsSoundPlaying(kTestLevelMusic));
  EXPECT_EQ(Profile::OwnsSecret(3), 0);
  Frame();
  EXPECT_TRUE(dynamic_cast<Quest*>(CurrentScreen.get()));
  EXPECT_NEAR(TintRed.Value(), 0.0, 0.01) << "faded to black";
  EXPECT_FALSE(AudioList::IsSoundPlaying(kTestLevelMusic));
  EXPECT_EQ(CurrentMap, nullptr) << "the play screen and its map are gone";
  EXPECT_EQ(Profile::OwnsSecret(3), 1);
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, 10);
}

TEST_F(AdventureTest, TheLastLevelMasteredShowsItsMessageAndTheCreditsOnce) {
  struct Case {
    int score;
    int message;
    bool credits;
  };
  // A rank range of 100 to 300: 300 is five stars, 250 four.
  const Case cases[] = {{250, kFinalLevelMessage, false}, {300, kFinalLevelMasteredMessage, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    TearDown();
    SetUp();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      Profile::SelectLevel(1 + round);
      Start("  <rank score_low=\"100\" score_high=\"300\"/>\r\n  <win id=\"3\" time=\"00:02\"/>\r\n",
            "name=\"Meadowmere\" info=\"x\" maxtime=\"00:01\"");
      Play();
      Profile::AddLevelScore(c.score);
      RunToEndState(kEndShown);
      if (round == 0) {
        ASSERT_EQ(MessageList::IsActive(), 1);
        EXPECT_EQ(CurrentMessage->id, c.message);
        // The end sequence waits for the message.
        Frames(300);
        EXPECT_EQ(Adventure::EndState, kEndShown);
        ClickOK();
      } else {
        EXPECT_EQ(MessageList::IsActive(), 0) << "each message is shown once";
      }
      EXPECT_EQ(Profile::GameWon, c.credits ? 1 : 0);
      RunToEndState(kEndFadingOut);
      for (int i = 0; i < 500 && Screen(); ++i) Frame(1.0f, false);
      const bool credits = dynamic_cast<Credits*>(CurrentScreen.get()) != nullptr;
      EXPECT_EQ(credits, c.credits && round == 0);
      EXPECT_EQ(dynamic_cast<Quest*>(CurrentScreen.get()) != nullptr, !credits);
      EXPECT_EQ(Profile::CreditsShown, c.credits ? 1 : 0);
    }
  }
}

}  // namespace

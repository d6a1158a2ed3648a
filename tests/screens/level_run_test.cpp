// What a level started from the command line takes from the quest list.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "screens/level_run.h"
#include "support/temp_dir.h"

namespace {

// The shipped data folder is checked first, then hand-written quest lists in a temporary data
// folder, with the quest file always at q.xml.
TEST(LevelRunMusic, TheFirstQuestsLevelMusic) {
  SetDataFolder(FLEECEWICK_DATA_DIR);
  EXPECT_EQ(FirstQuestLevelMusic("Data/quests.xml"), 71) << "Clover Meadows";
  TempDir dir;
  SetDataFolder(dir.path());
  const std::string quests = "Data/quests.xml";
  CreateFolder(dir / "Data", 0);
  struct Case {
    const char* list;  // nullptr: no list
    const char* quest;  // nullptr: no quest file
    int music;
  };
  // Each case gives the music expected: 0 with no list, a missing quest file, a quest carrying no
  // level_music, or a cut-off list; a quest entry without a filename is passed over for the next
  // one.
  const Case cases[] = {
      {nullptr, nullptr, 0},
      {"<quests><quest filename=\"q.xml\"/><quest filename=\"r.xml\"/></quests>",
       "<quest level_music=\"72\"/>", 72},
      {"<quests><quest name=\"no file\"/><quest filename=\"q.xml\"/></quests>",
       "<quest level_music=\"73\"/>", 73},
      {"<quests><quest filename=\"q.xml\"/></quests>", nullptr, 0},
      {"<quests><quest filename=\"q.xml\"/></quests>", "<quest quest_music=\"65\"/>", 0},
      {"<quests><quest filename=\"q.xml\"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list ? c.list : "no list");
    // Both files go before each case, so a file written by an earlier case cannot answer for this
    // one.
    DeleteFile(dir / quests);
    DeleteFile(dir / "q.xml");
    if (c.list) WriteFileBytes(dir / quests, c.list);
    if (c.quest) WriteFileBytes(dir / "q.xml", c.quest);
    EXPECT_EQ(FirstQuestLevelMusic(quests), c.music);
  }
  // Clearing the data folder keeps later tests from resolving paths against this test's temporary
  // folder.
  SetDataFolder("");
}

}  // namespace

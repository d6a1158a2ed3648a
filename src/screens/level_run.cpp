/*
 * Starts a level named on the command line: StartLevelRun makes sure a profile is current, takes
 * the level music from the first quest that the quest list names, and hands the level file to the
 * play screen with Adventure::EndsGame set.
 */
#include "screens/level_run.h"

#include <memory>

#include "data/xml_node.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "screens/adventure.h"
#include "screens/quest.h"

std::string LevelRunFile;
const char kLevelRunPlayer[] = "Player";

namespace {
const char kLevelRunQuestList[] = "Data/quests.xml";
}  // namespace

int FirstQuestLevelMusic(const std::string& questListPath) {
  if (FileTypeOf(questListPath) != 1) return 0;
  std::unique_ptr<xmlNode> list = xmlNode::Load(questListPath);
  if (!list) return 0;
  const std::string* file = nullptr;
  for (const auto& quest : list->children) {
    // Quests without a "filename" are skipped, so the music comes from the first quest that names
    // one.
    if ((file = quest->Value("filename"))) break;
  }
  if (!file || FileTypeOf(*file) != 1) return 0;
  std::unique_ptr<xmlNode> quest = xmlNode::Load(*file);
  if (!quest) return 0;
  const std::string* music = quest->Value("level_music");
  return music ? TextToInt(*music) : 0;
}

void StartLevelRun() {
  // A "Player" saved earlier is played on, not replaced by a fresh one.
  if (Profile::ProfileName.empty() && Profile::LoadProfile(kLevelRunPlayer) == 0 &&
      Profile::ProfileName.empty()) {
    // A fresh "Player" profile is made only when no profile is current, the load returns 0, and it
    // still leaves no name.
    Profile::ResetProfile(kLevelRunPlayer);
  }
  LevelMusicId = FirstQuestLevelMusic(kLevelRunQuestList);
  LevelToPlay = LevelRunFile;
  Adventure::EndsGame = 1;
  Adventure::Create(LevelRunFile);
}

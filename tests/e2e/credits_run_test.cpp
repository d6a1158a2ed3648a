// The story's end played through the game's own screens, headless: a
// champion's profile on the eve of the last level, "Meadowmere" mastered from
// the quest map with five stars, its closing message, the credits rolling by
// to their end, and the title; the credits come once per profile.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/file_loader.h"
#include "data/font_list.h"
#include "platform/services.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"
#include "ui/message_list.h"
#include "ui/panels.h"

namespace {

// What the game's own fonts make of the screens the script clicks through.
struct FinaleMeasures {
  int lastStageOkY = 0;  // the "OK" of message 39, which opens "Meadowmere"
  int masteredOkY = 0;   // the "OK" of message 56
  int creditsLineHeight = 0;
};

FinaleMeasures MeasureFinale() {
  FinaleMeasures m;
  SetDataFolder(FLEECEWICK_DATA_DIR);
  FileQueue.clear();
  FileLoader::Read("files.xml");
  for (const FileEntry& e : FileQueue) {
    if (e.kind == kEntryFont && (e.id == 2 || e.id == 4)) FontList::LoadFont(e.path, e.id, e.sizeX);
  }
  FileQueue.clear();
  MessageList::Load("Data/messages.xml");
  // The message box puts its "OK" 64 pixels above the bottom of a box 100
  // pixels taller than the message's panel, centred on the screen.
  auto okY = [](int id) {
    MessagePtr message = MessageList::Find(id);
    const int h = message ? PanelHeight(message->title, message->text) : 0;
    return (600 - (h + 100)) / 2 + (h + 100) - 64;
  };
  m.lastStageOkY = okY(39);
  m.masteredOkY = okY(56);
  FontList::UseFont(2);
  m.creditsLineHeight = TextHeightOf("Congratulations!");
  MessageList::Reset();
  FontList::Reset();
  SetDataFolder("");
  return m;
}

// The names in a folder, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

// The built game's content with levels of the test's own: the quest file's
// "Data/Levels/Frostfell7.xml" is a "Meadowmere" whose flock already stands
// in its pen, won as soon as play begins, 51 ticks into a 100-tick par: a
// bonus of 49 against a rank range of 10 to 40 gives five stars.
void WriteFinaleData(const TempDir& data) {
  const std::string built = FLEECEWICK_DATA_DIR;
  ASSERT_EQ(::symlink((built + "/files.xml").c_str(), (data / "files.xml").c_str()), 0);
  ASSERT_EQ(::mkdir((data / "Data").c_str(), 0755), 0);
  for (const std::string& entry : FolderEntries(built + "/Data")) {
    if (entry == "Levels") continue;
    ASSERT_EQ(::symlink((built + "/Data/" + entry).c_str(), (data / ("Data/" + entry)).c_str()), 0)
        << entry;
  }
  ASSERT_EQ(::mkdir((data / "Data/Levels").c_str(), 0755), 0);
  WriteLevel(data, "Data/Levels/Frostfell7.xml",
             "name=\"Meadowmere\" info=\"The last flock waits in its pen.\" maxtime=\"00:01\"",
             "  <rank score_low=\"10\" score_high=\"40\"/>\r\n"
             "  <character id=\"300\" x=\"200\" y=\"400\"/>\r\n"
             "  <character id=\"100\" x=\"500\" y=\"400\"/>\r\n"
             "  <win id=\"1\" type=\"100\" number=\"1\">"
             "<area x=\"380\" y=\"300\" w=\"260\" h=\"200\"/></win>\r\n");
}

// A player who has done the first two quests and the first six levels of the
// third, all with five stars, and has seen every message on the way, but not
// yet the one that opens the last level.
void WriteChampion(const TempDir& home) {
  auto levels = [](int quest, int done, int of) {
    std::string s = "  <quest id=\"" + std::to_string(quest) + "\" tokens=\"" +
                    std::to_string(5 * done) + "\" total_tokens=\"" + std::to_string(5 * of) +
                    "\">\r\n";
    for (int id = 1; id <= done; ++id)
      s += "    <level id=\"" + std::to_string(id) + "\" score=\"3000\" rank=\"5\"/>\r\n";
    return s + "  </quest>\r\n";
  };
  std::string profile =
      "<?xml version=\"1.0\"?>\r\n<profile name=\"Champion\" tokens=\"40\" total_tokens=\"95\">\r\n"
      "  <control left=\"37\" right=\"39\" up=\"38\" down=\"40\" action=\"32\"/>\r\n"
      "  <dog range=\"5\" speed=\"5\"/>\r\n" +
      levels(1, 6, 6) + levels(2, 7, 7) + levels(3, 6, 7);
  for (int id : {2, 3, 10, 11, 19, 20, 21, 29, 30, 62})
    profile += "  <message id=\"" + std::to_string(id) + "\"/>\r\n";
  // Secrets 1, 2 and 4 (the file holds the number less one): Bramble Valley,
  // Frostfell Hills and the hidden dell are open.
  for (int id : {0, 1, 3}) profile += "  <secret id=\"" + std::to_string(id) + "\"/>\r\n";
  profile += "</profile>\r\n";
  ::mkdir((home / "Fleecewick").c_str(), 0755);
  ::mkdir((home / "Fleecewick/Profiles").c_str(), 0755);
  WriteFileBytes(home / "Fleecewick/Profiles/Champion.usr", profile);
  WriteSettingsNaming(home, "Champion");
}

GameRun PlayFinale(const TempDir& home, const TempDir& data, const std::string& script,
                   int frames) {
  WriteFileBytes(home / "input.txt", script);
  return RunGameProcess({"--headless", "--frames", std::to_string(frames), "--home", home.path(),
                         "--data", data.path(), "--input", home / "input.txt"});
}

// From the press that starts play to the level's result: 50 ticks of
// fade-in, the first frame of play wins, and the bonus of 49 counts down at
// 10 a tick.
constexpr int kReadyToResult = 56;
// Frames of a level's end after its result is settled (and its message, if
// any, closed) until the next screen: the result panel's 200 ticks, then the
// 200-tick fade.
constexpr int kEndToNextScreen = 400;
// The credits' closing fade, and the frame the tint's single-precision sum
// needs to reach 0.
constexpr int kCreditsClosing = 200 + 1;
// A click on "Quit" ends the game this many frames after its press.
constexpr int kQuitFrames = 60 + 1;

const char kMeadowmereResult[] =
    "Fleecewick level: name=\"Meadowmere\" result=won score=49 bonus=49 ticks=51 sheep=1";

}  // namespace

TEST(CreditsRun, MeadowmereMasteredRollsTheCreditsOnceThenTheTitle) {
  TempDir home, data;
  ASSERT_NO_FATAL_FAILURE(WriteFinaleData(data));
  WriteChampion(home);
  const FinaleMeasures m = MeasureFinale();
  const int t = LoadedFrame();

  // The map of Frostfell Hills opens with the last stage's message, whose
  // "OK" opens "Meadowmere": the level "Next >>" starts.  The level is won
  // as soon as play begins, and its result brings up message 56.
  std::string script = ClickAt(t + 60, 280, 320) +              // "Play"
                       ClickAt(t + 130, 384, 448) +             // Frostfell Hills
                       ClickAt(t + 300, 400, m.lastStageOkY) +  // message 39
                       ClickAt(t + 360, 724, 556) +             // "Next >>"
                       Press(t + 520, 32);                      // ready
  // "OK" once the box has faded in; leaving key mode takes a first move of
  // the mouse.
  const int okPress = t + 520 + kReadyToResult + 62;
  script += At(okPress - 8, "mouse_move 10 10") + ClickAt(okPress - 2, 400, m.masteredOkY);
  // The credits' text enters at the bottom and rises a pixel every 6 ticks;
  // once its 34 lines have left the top the screen fades to the title.
  const int creditsFrame = okPress + kEndToNextScreen;
  const int titleFrame = creditsFrame + 6 * (600 + 1 + 34 * m.creditsLineHeight) + kCreditsClosing;
  // A click where "Quit" will be, while the credits fade (the credits
  // ignore it; an early title would quit), then "Quit" on the title.
  script += ClickAt(titleFrame - 40, 320, 480) + ClickAt(titleFrame + 60, 320, 480);
  const int endFrame = titleFrame + 62 + kQuitFrames;
  GameRun run = PlayFinale(home, data, script, endFrame + 500);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_EQ(run.out, std::string(kMeadowmereResult) + "\nFleecewick headless: " +
                         std::to_string(endFrame) + " frames presented\n");
  const std::string profile = ReadFileBytes(home / "Fleecewick/Profiles/Champion.usr");
  // Five more tokens, the story won and its credits shown.
  EXPECT_NE(profile.find("<profile name=\"Champion\" tokens=\"45\" total_tokens=\"100\" won=\"1\" "
                         "credits=\"1\">"),
            std::string::npos)
      << profile;
  EXPECT_NE(profile.find("<quest id=\"3\" tokens=\"35\" total_tokens=\"35\">"), std::string::npos)
      << profile;
  EXPECT_NE(profile.find("<level id=\"7\" score=\"49\" rank=\"5\"/>"), std::string::npos)
      << profile;
  // Message 39 granted secret 3 (held as 2), which opened the level; 56
  // was shown, 55 was not.
  EXPECT_NE(profile.find("<secret id=\"2\"/>"), std::string::npos) << profile;
  EXPECT_NE(profile.find("<message id=\"39\"/>"), std::string::npos) << profile;
  EXPECT_NE(profile.find("<message id=\"56\"/>"), std::string::npos) << profile;
  EXPECT_EQ(profile.find("<message id=\"55\"/>"), std::string::npos) << profile;

  // Mastered again in a new run of the saved profile: no message, and the
  // level's end leads to the quest map, where Escape returns to the title.
  // Credits in its place would take Escape as the wish to leave and fade
  // out too late for the "Quit" below.
  script = ClickAt(t + 60, 280, 320) +    // "Play"
           ClickAt(t + 130, 384, 448) +   // Frostfell Hills
           ClickAt(t + 300, 430, 560) +   // the "Meadowmere" marker
           Press(t + 460, 32);            // ready
  const int mapFrame = t + 460 + kReadyToResult + kEndToNextScreen;
  script += Press(mapFrame + 60, 27) + At(mapFrame + 190, "mouse_move 10 10") +
            ClickAt(mapFrame + 200, 320, 480);
  const int secondEnd = mapFrame + 202 + kQuitFrames;
  GameRun again = PlayFinale(home, data, script, secondEnd + 500);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.err.empty()) << again.err;
  EXPECT_EQ(again.out, std::string(kMeadowmereResult) + "\nFleecewick headless: " +
                           std::to_string(secondEnd) + " frames presented\n");
  EXPECT_EQ(ReadFileBytes(home / "Fleecewick/Profiles/Champion.usr"), profile);
}

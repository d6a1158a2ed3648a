// Whole games through the game's own screens, headless: herd_script clicks
// through the title, the quest list and the maps while the game's --autoplay
// herder plays the levels, and the real executable replays those clicks with
// --autoplay to the same end.  A new player plays out the first quest, buys
// its locked levels with tokens and earns the secret that opens Bramble
// Valley; a player on the eve of the last level masters Meadowmere from its
// map and sees the credits roll to their end, then the title.
//
// The content's levels are still being tuned: what a run must show is
// worked out from the content and from the run itself (its result lines),
// not copied from one run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/file_loader.h"
#include "data/font_list.h"
#include "data/xml_node.h"
#include "platform/services.h"
#include "screens/adventure.h"
#include "screens/credits.h"
#include "screens/quest.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

const std::string kData = FLEECEWICK_DATA_DIR;
// Far more than either run needs; reaching it would mean a run got stuck.
const int kFrameLimit = 100000;
// The game's own screen in a headless run.
const int kScreenHeight = 600;
// A power-up from this number on grants the secret (number - 63).
const int kFirstSecretPowerup = 64;

std::unique_ptr<xmlNode> LoadXml(const std::string& path) {
  return xmlNode::LoadFromMemory(ReadFileBytes(path));
}

// The first child element named `name` whose attribute `key` is `value`.
const xmlNode* FindChild(const xmlNode& parent, const std::string& name, const std::string& key,
                         int value) {
  for (const auto& child : parent.children) {
    if (child->name == name && child->HasAttribute(key) && child->IntValue(key) == value) {
      return child.get();
    }
  }
  return nullptr;
}

bool HasChild(const xmlNode& parent, const std::string& name, int id) {
  return FindChild(parent, name, "id", id) != nullptr;
}

// A level of a quest file, with what its level file says of its ranks.
struct QuestLevel {
  int id = 0;
  std::string name;
  int cost = 0;
  int secret = 0;
  int message = 0;  // the level file's, shown as it starts
  int scoreLow = 0, scoreHigh = 0;
};

struct QuestFacts {
  std::vector<QuestLevel> levels;
  int message = 0;  // shown when its map first opens
  int lastStageMessage = 0, lastStageTokens = 0;
};

QuestFacts ReadQuest(const std::string& file) {
  QuestFacts q;
  std::unique_ptr<xmlNode> root = LoadXml(kData + "/" + file);
  if (!root) {
    ADD_FAILURE() << "cannot read " << file;
    return q;
  }
  q.message = root->IntValue("message");
  for (const auto& child : root->children) {
    if (child->name == "secret") {
      q.lastStageMessage = child->IntValue("id");
      q.lastStageTokens = child->IntValue("tokens");
    }
    if (child->name != "level") continue;
    QuestLevel level;
    level.id = child->IntValue("id");
    level.name = *child->Value("name");
    level.cost = child->IntValue("cost");
    level.secret = child->IntValue("secret");
    std::unique_ptr<xmlNode> levelRoot = LoadXml(kData + "/" + *child->Value("filename"));
    if (levelRoot) {
      level.message = levelRoot->IntValue("message");
      for (const auto& e : levelRoot->children) {
        if (e->name == "rank") {
          level.scoreLow = e->IntValue("score_low");
          level.scoreHigh = e->IntValue("score_high");
        }
      }
    }
    q.levels.push_back(level);
  }
  return q;
}

// A quest of "Data/quests.xml": its file, and the secret that opens it (0 none).
struct ListedQuest {
  int id = 0;
  std::string name, file;
  int secret = 0;
};

std::vector<ListedQuest> ReadQuestList() {
  std::vector<ListedQuest> list;
  std::unique_ptr<xmlNode> root = LoadXml(kData + "/Data/quests.xml");
  if (!root) return list;
  for (const auto& child : root->children) {
    list.push_back({child->IntValue("id"), *child->Value("name"), *child->Value("filename"),
                    child->IntValue("secret")});
  }
  return list;
}

// The power-up a message grants when its "OK" is clicked on a map.
int MessagePowerup(int id) {
  std::unique_ptr<xmlNode> root = LoadXml(kData + "/Data/messages.xml");
  const xmlNode* message = root ? FindChild(*root, "message", "id", id) : nullptr;
  return message ? message->IntValue("powerup") : 0;
}

// The result lines a run printed, in order.
std::vector<std::string> ResultLines(const std::string& out) {
  std::vector<std::string> lines;
  const std::string mark = "Fleecewick level: ";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  }
  return lines;
}

std::string ResultName(const std::string& line) {
  const size_t at = line.find("name=\"");
  return at == std::string::npos ? "" : line.substr(at + 6, line.find('"', at + 6) - at - 6);
}

// The number just before `after` on the last line that holds `before`: the
// frames a run presented, from the game's closing line ("Fleecewick
// headless: N frames presented") or herd_script's ("... in N frames").
int FramesOf(const std::string& out, const std::string& before, const std::string& after) {
  const size_t at = out.rfind(before);
  if (at == std::string::npos) return -1;
  const size_t end = out.find(after, at);
  if (end == std::string::npos) return -1;
  const size_t start = out.rfind(' ', end - 1);
  return std::atoi(out.c_str() + start + 1);
}

// The screens herd_script came to, as (frame, name) in order.
std::vector<std::pair<int, std::string>> Screens(const std::string& out) {
  std::vector<std::pair<int, std::string>> screens;
  const std::string mark = "herd_script: frame ";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    const size_t colon = out.find(": ", at + mark.size());
    screens.emplace_back(std::atoi(out.c_str() + at + mark.size()),
                         out.substr(colon + 2, out.find('\n', colon) - colon - 2));
  }
  return screens;
}

// The tokens herd_script says it spent on unlocking the level; 0 for none.
int TokensSpentOn(const std::string& out, const std::string& name) {
  const size_t at = out.find(" tokens spent on \"" + name + "\"\n");
  if (at == std::string::npos) return 0;
  const std::string mark = "herd_script: ";
  const size_t line = out.rfind(mark, at);
  return std::atoi(out.c_str() + line + mark.size());
}

int Stars(const QuestLevel& level, int score) {
  return RankStars(CompletionFraction(score, level.scoreLow, level.scoreHigh));
}

// The height of a line of the credits in the game's own font.
int CreditsLineHeight() {
  SetDataFolder(kData);
  FileQueue.clear();
  FileLoader::Read("files.xml");
  for (const FileEntry& e : FileQueue) {
    if (e.kind == kEntryFont && e.id == kCreditsFont) FontList::LoadFont(e.path, e.id, e.sizeX);
  }
  FileQueue.clear();
  FontList::UseFont(kCreditsFont);
  const int h = TextHeightOf("Congratulations!");
  FontList::Reset();
  SetDataFolder("");
  return h;
}

struct FullRun {
  GameRun herd, replay;
  std::string script, profile, herdProfile, log;
};

// herd_script makes the script in a game folder of its own, then the game
// replays it with --autoplay in `home`; both folders start as `prepare`
// leaves them.
template <typename Prepare>
FullRun PlayThrough(const TempDir& scratch, const TempDir& home, const std::string& player,
                    const std::vector<std::string>& plan, Prepare prepare) {
  FullRun r;
  const std::string herdHome = scratch / "game";
  ::mkdir(herdHome.c_str(), 0755);
  prepare(herdHome);
  prepare(home.path());
  std::vector<std::string> args = {"--data", kData, "--home", herdHome, "--out", scratch / "clicks.txt",
                                   "--autoplay", "--frames", std::to_string(kFrameLimit)};
  args.insert(args.end(), plan.begin(), plan.end());
  r.herd = RunProgram(HERD_SCRIPT_EXE, args);
  r.script = ReadFileBytes(scratch / "clicks.txt");
  r.replay = RunGameProcess({"--headless", "--autoplay", "--frames", std::to_string(kFrameLimit), "--home",
                             home.path(), "--data", kData, "--input", scratch / "clicks.txt"});
  r.profile = ReadFileBytes(home / ("Fleecewick/Profiles/" + player + ".usr"));
  r.herdProfile = ReadFileBytes(herdHome + "/Fleecewick/Profiles/" + player + ".usr");
  r.log = ReadFileBytes(home / "Fleecewick/Fleecewick.log");
  return r;
}

// What both runs must share: the replay is the game herd_script played, and
// it ended by the script's doing.
void ExpectTheSameGame(const FullRun& r) {
  ASSERT_EQ(r.herd.status, 0) << r.herd.err;
  ASSERT_EQ(r.replay.status, 0) << r.replay.err;
  EXPECT_TRUE(r.replay.err.empty()) << r.replay.err;
  EXPECT_EQ(ResultLines(r.replay.out), ResultLines(r.herd.out)) << r.herd.out;
  const int frames = FramesOf(r.replay.out, "Fleecewick headless:", " frames presented");
  EXPECT_EQ(frames, FramesOf(r.herd.out, "herd_script:", " frames")) << r.herd.out;
  EXPECT_LT(frames, kFrameLimit) << r.herd.out;
  EXPECT_EQ(r.profile, r.herdProfile);
  // The levels were the game's herder's: the script only clicks and types
  // (a name, Enter), and presses no key.
  EXPECT_EQ(r.script.find("key_down"), std::string::npos) << r.script;
}

}  // namespace

TEST(FullRun, ANewPlayerPlaysOutCloverMeadowsBuysItsLockedLevelsAndItsSecretOpensBrambleValley) {
  const std::vector<ListedQuest> quests = ReadQuestList();
  ASSERT_GE(quests.size(), 2u);
  const ListedQuest& first = quests[0];
  const QuestFacts clover = ReadQuest(first.file);
  ASSERT_FALSE(clover.levels.empty());
  // The last stage's message grants the secret that opens a quest of the list.
  const int powerup = MessagePowerup(clover.lastStageMessage);
  ASSERT_GE(powerup, kFirstSecretPowerup);
  const int secret = powerup - kFirstSecretPowerup + 1;
  const ListedQuest* opened = nullptr;
  for (const ListedQuest& q : quests) {
    if (q.secret == secret) opened = &q;
  }
  ASSERT_NE(opened, nullptr) << "no quest waits for secret " << secret;
  const QuestFacts openedQuest = ReadQuest(opened->file);

  // Every level of the first quest, then the quest the secret opens.
  TempDir scratch, home;
  const FullRun r = PlayThrough(
      scratch, home, "Shepherd",
      {"--quests", std::to_string(first.id) + "," + std::to_string(opened->id), "--levels",
       std::to_string(clover.levels.size())},
      [](const std::string&) {});
  ASSERT_NO_FATAL_FAILURE(ExpectTheSameGame(r));
  // Each level was started from the quest's map, and the run ended on the
  // map of the quest the secret opened.
  const std::vector<std::pair<int, std::string>> screens = Screens(r.herd.out);
  ASSERT_FALSE(screens.empty());
  size_t levelsEntered = 0;
  for (size_t i = 1; i < screens.size(); ++i) {
    if (screens[i].second != "a level") continue;
    ++levelsEntered;
    EXPECT_EQ(screens[i - 1].second, "the map of " + first.name) << r.herd.out;
  }
  EXPECT_EQ(levelsEntered, clover.levels.size()) << r.herd.out;
  EXPECT_EQ(screens.back().second, "the map of " + opened->name) << r.herd.out;

  std::unique_ptr<xmlNode> profile = xmlNode::LoadFromMemory(r.profile);
  ASSERT_TRUE(profile) << r.profile;
  const xmlNode* played = FindChild(*profile, "quest", "id", first.id);
  ASSERT_NE(played, nullptr) << r.profile;

  // Each level was won, in the quest's order; its rank is the stars its
  // score earns, and they are its tokens.
  const std::vector<std::string> results = ResultLines(r.replay.out);
  ASSERT_EQ(results.size(), clover.levels.size()) << r.herd.out;
  int earned = 0, paid = 0;
  for (size_t i = 0; i < clover.levels.size(); ++i) {
    const QuestLevel& level = clover.levels[i];
    SCOPED_TRACE(level.name);
    const std::string& line = results[i];
    EXPECT_EQ(ResultName(line), level.name);
    EXPECT_NE(line.find(" result=won "), std::string::npos) << line;
    const int score = ResultField(line, "score");
    const int stars = Stars(level, score);
    EXPECT_GT(stars, 0) << line;
    const xmlNode* entry = FindChild(*played, "level", "id", level.id);
    ASSERT_NE(entry, nullptr) << r.profile;
    EXPECT_EQ(entry->IntValue("score"), score);
    EXPECT_EQ(entry->IntValue("rank"), stars);
    EXPECT_NE(r.log.find(line), std::string::npos) << r.log;
    earned += stars;
    paid += level.cost;
    // A locked level was bought with its price before it was started.
    EXPECT_EQ(TokensSpentOn(r.herd.out, level.name), level.cost) << r.herd.out;
  }
  ASSERT_GT(paid, 0) << "the first quest has no locked level";
  // Every token came from these ranks; the locked levels' prices were paid
  // from them.
  EXPECT_EQ(profile->IntValue("total_tokens"), earned) << r.profile;
  EXPECT_EQ(played->IntValue("tokens"), earned) << r.profile;
  EXPECT_EQ(profile->IntValue("tokens"), earned - paid) << r.profile;
  EXPECT_GE(earned, clover.lastStageTokens) << "too few tokens for the last stage";

  // The first tokens were greeted, the last stage's message read and its
  // secret owned (the file holds the secret's number less one).
  EXPECT_TRUE(HasChild(*profile, "message", kFirstTokensMessage)) << r.profile;
  EXPECT_TRUE(HasChild(*profile, "message", clover.message)) << r.profile;
  EXPECT_TRUE(HasChild(*profile, "message", clover.lastStageMessage)) << r.profile;
  EXPECT_TRUE(HasChild(*profile, "secret", secret - 1)) << r.profile;
  // The quest it opens was chosen on the list and its map's message read;
  // nothing was played there.
  const xmlNode* entered = FindChild(*profile, "quest", "id", opened->id);
  ASSERT_NE(entered, nullptr) << r.profile;
  EXPECT_EQ(entered->ChildCount(), 0) << r.profile;
  EXPECT_TRUE(HasChild(*profile, "message", openedQuest.message)) << r.profile;
}

namespace {

// A champion's progress on the eve of the last level: the first two quests
// done, the third but its last level, the dog's range and speed upgrades of
// the trees felled on the way, and every message of the way read but the one
// that opens the last level.
struct Done {
  int quest, level, score, rank;
};
const Done kChampionLevels[] = {
    {1, 1, 10686, 5}, {1, 2, 13020, 5}, {1, 3, 16344, 5}, {1, 4, 13546, 5}, {1, 5, 7977, 3},
    {1, 6, 13721, 5}, {2, 1, 13339, 4}, {2, 2, 13994, 5}, {2, 3, 16298, 5}, {2, 4, 15950, 5},
    {2, 5, 20366, 5}, {2, 6, 20246, 5}, {2, 7, 18694, 5}, {3, 1, 11573, 5}, {3, 2, 13973, 5},
    {3, 3, 14141, 5}, {3, 4, 13295, 5}, {3, 5, 14587, 5}, {3, 6, 9222, 5}};
const int kChampionMessages[] = {10, 11, 2, 3, 19, 60, 20, 21, 22, 23, 24,
                                 62, 25, 26, 29, 30, 31, 32, 33, 34};
// Bramble Valley, Frostfell Hills and the hidden dell (secrets 1, 2 and 4).
const int kChampionSecrets[] = {0, 1, 3};
// The range upgrade of the meadows' orchard and the speed upgrade of the
// hills' high fold.
const int kChampionPowerups[] = {1, 12};

struct Champion {
  std::string file;
  int total = 0, spendable = 0;
};

Champion MakeChampion(const std::vector<ListedQuest>& quests) {
  Champion c;
  std::map<int, int> earned;
  for (const Done& d : kChampionLevels) earned[d.quest] += d.rank;
  int paid = 0;
  std::string body;
  for (const ListedQuest& q : quests) {
    const QuestFacts facts = ReadQuest(q.file);
    body += "  <quest id=\"" + std::to_string(q.id) + "\" tokens=\"" + std::to_string(earned[q.id]) +
            "\" total_tokens=\"" + std::to_string(5 * facts.levels.size()) + "\">\r\n";
    for (const Done& d : kChampionLevels) {
      if (d.quest != q.id) continue;
      body += "    <level id=\"" + std::to_string(d.level) + "\" score=\"" + std::to_string(d.score) +
              "\" rank=\"" + std::to_string(d.rank) + "\"/>\r\n";
      for (const QuestLevel& l : facts.levels) {
        if (l.id == d.level) paid += l.cost;
      }
    }
    body += "  </quest>\r\n";
    c.total += earned[q.id];
  }
  c.spendable = c.total - paid;
  for (int id : kChampionMessages) body += "  <message id=\"" + std::to_string(id) + "\"/>\r\n";
  for (int id : kChampionSecrets) body += "  <secret id=\"" + std::to_string(id) + "\"/>\r\n";
  for (int id : kChampionPowerups) body += "  <powerup id=\"" + std::to_string(id) + "\"/>\r\n";
  c.file = "<?xml version=\"1.0\"?>\r\n<profile name=\"Champion\" tokens=\"" + std::to_string(c.spendable) +
           "\" total_tokens=\"" + std::to_string(c.total) +
           "\">\r\n  <control left=\"37\" right=\"39\" up=\"38\" down=\"40\" action=\"32\"/>\r\n"
           "  <dog range=\"2\" speed=\"2\"/>\r\n" +
           body + "</profile>\r\n";
  return c;
}

}  // namespace

TEST(FullRun, AChampionMastersMeadowmereFromTheMapAndTheCreditsRollToTheirEndThenTheTitle) {
  const std::vector<ListedQuest> quests = ReadQuestList();
  ASSERT_GE(quests.size(), 3u);
  const ListedQuest& hills = quests[2];
  const QuestFacts facts = ReadQuest(hills.file);
  ASSERT_FALSE(facts.levels.empty());
  const QuestLevel& last = facts.levels.back();
  ASSERT_EQ(last.name, kFinalLevelName);
  // The last stage's message grants the secret that opens the last level.
  ASSERT_EQ(MessagePowerup(facts.lastStageMessage) - kFirstSecretPowerup + 1, last.secret);
  const Champion champion = MakeChampion(quests);
  ASSERT_GE(champion.total, facts.lastStageTokens) << "the champion could not open the last level";

  TempDir scratch, home;
  const FullRun r = PlayThrough(scratch, home, "Champion",
                                {"--quests", std::to_string(hills.id), "--levels", "1"},
                                [&](const std::string& folder) {
                                  ::mkdir((folder + "/Fleecewick").c_str(), 0755);
                                  ::mkdir((folder + "/Fleecewick/Profiles").c_str(), 0755);
                                  WriteFileBytes(folder + "/Fleecewick/Profiles/Champion.usr", champion.file);
                                  WriteFileBytes(folder + "/Fleecewick/Fleecewick.ini",
                                                 "<?xml version=\"1.0\"?>\r\n<options>\r\n  <profile "
                                                 "name=\"Champion\"/>\r\n</options>\r\n");
                                });
  ASSERT_NO_FATAL_FAILURE(ExpectTheSameGame(r));

  // The one level played is the last, started from the hills' map, and the
  // herder masters it.
  const std::vector<std::string> results = ResultLines(r.replay.out);
  ASSERT_EQ(results.size(), 1u) << r.herd.out;
  EXPECT_EQ(ResultName(results[0]), last.name);
  EXPECT_NE(results[0].find(" result=won "), std::string::npos) << results[0];
  const int score = ResultField(results[0], "score");
  EXPECT_EQ(Stars(last, score), 5) << results[0] << ": the herder did not master the last level";

  // The route: the title, the map, the level, the credits, the title again,
  // whose "Quit" ended the game.  The credits were left only once their last
  // line had passed the top of the screen.
  const std::vector<std::pair<int, std::string>> screens = Screens(r.herd.out);
  std::vector<std::string> route;
  for (const auto& s : screens) route.push_back(s.second);
  const std::vector<std::string> expected = {"the loading screen", "the title", "the map of " + hills.name,
                                             "a level", "the credits", "the title"};
  ASSERT_EQ(route, expected) << r.herd.out;
  // The text rises a pixel every 6 ticks from the bottom of the screen.
  const int lineHeight = CreditsLineHeight();
  ASSERT_GT(lineHeight, 0);
  const int rolled = screens[5].first - screens[4].first;
  EXPECT_GE(rolled, 6 * (kScreenHeight + kCreditsLineCount * lineHeight)) << r.herd.out;
  EXPECT_GT(FramesOf(r.replay.out, "Fleecewick headless:", " frames presented"), screens[5].first);

  // The story is won and its credits shown; the level's five stars are five
  // more tokens.
  std::unique_ptr<xmlNode> profile = xmlNode::LoadFromMemory(r.profile);
  ASSERT_TRUE(profile) << r.profile;
  EXPECT_NE(r.profile.find(" won=\"1\" credits=\"1\">"), std::string::npos) << r.profile;
  EXPECT_EQ(profile->IntValue("total_tokens"), champion.total + 5) << r.profile;
  EXPECT_EQ(profile->IntValue("tokens"), champion.spendable + 5) << r.profile;
  const xmlNode* hillsEntry = FindChild(*profile, "quest", "id", hills.id);
  ASSERT_NE(hillsEntry, nullptr) << r.profile;
  const xmlNode* entry = FindChild(*hillsEntry, "level", "id", last.id);
  ASSERT_NE(entry, nullptr) << r.profile;
  EXPECT_EQ(entry->IntValue("rank"), 5) << r.profile;
  EXPECT_EQ(entry->IntValue("score"), score) << r.profile;
  // The last stage's message was read and its secret owned; the level's own
  // message and the champion's were shown, not the one for fewer stars.
  EXPECT_TRUE(HasChild(*profile, "message", facts.lastStageMessage)) << r.profile;
  if (last.message != 0) {
    EXPECT_TRUE(HasChild(*profile, "message", last.message)) << r.profile;
  }
  EXPECT_TRUE(HasChild(*profile, "secret", last.secret - 1)) << r.profile;
  EXPECT_TRUE(HasChild(*profile, "message", kFinalLevelMasteredMessage)) << r.profile;
  EXPECT_FALSE(HasChild(*profile, "message", kFinalLevelMessage)) << r.profile;
}

// Plays the whole campaign with the built-in herder and prints one table row
// per level: every level of every quest in Data/quests.xml, in order, each as
// its own headless `fleecewick --level FILE --autoplay` run, all with the same
// fresh game folder, so what the herder collects on one level (power-ups,
// upgrades, messages read) is there on the next as it would be in play.
//
//   build/campaign [--game EXE] [--data DIR] [--home DIR] [--quests FILE]
//                  [--frames N] [--first-quest-par] [--table FILE]
//
// Each run ends after N frames (default 60000, ten minutes of level time) if
// the level has not ended by then.  --table also writes what is printed to
// FILE.
//
// Exit status 0 when every level is won, 1 when one is not (each such level
// is named with its result line), 2 for a usage error or an unreadable quest
// list.  With --first-quest-par the first quest's levels must also be won
// within their "maxtime" and with at least three stars.
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/xml_node.h"
#include "level/map.h"
#include "platform/services.h"
#include "screens/adventure.h"

extern char** environ;

namespace {

struct Options {
  std::string game = CAMPAIGN_DEFAULT_GAME;
  std::string data = CAMPAIGN_DEFAULT_DATA;
  std::string home;
  std::string quests = "Data/quests.xml";
  int frames = 60000;
  bool firstQuestPar = false;
  std::string table;
};

// Everything printed, for --table.
std::string Printed;

void Say(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  Printed += text;
}

// What the level file says about itself.
struct LevelFacts {
  bool exists = false;
  int maxTime = 0;  // ticks; 0 = none
  bool hasRange = false;
  int scoreLow = 0, scoreHigh = 0;
  int sheep = 0;  // every sheep the file places, timed ones included
};

struct Row {
  std::string quest, level, file;
  LevelFacts facts;
  std::string line;    // the run's result line, or empty
  std::string reason;  // why there is no result line
  std::string result;  // won, lost, missing or none
  int score = -1, ticks = -1, sheepLeft = -1, stars = 0;
};

int Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string LastLine(const std::string& text) {
  const size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return "";
  const size_t newline = text.rfind('\n', end);
  const size_t start = newline == std::string::npos ? 0 : newline + 1;
  return text.substr(start, end + 1 - start);
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

LevelFacts ReadLevel(const std::string& path) {
  LevelFacts facts;
  if (FileTypeOf(path) != 1) return facts;
  facts.exists = true;
  std::unique_ptr<xmlNode> root = xmlNode::Load(path);
  if (!root) return facts;
  if (const std::string* v = root->Value("maxtime")) facts.maxTime = ReadLevelTime(*v);
  for (const auto& child : root->children) {
    if (child->name == "rank" && child->HasAttribute("score_low") &&
        child->HasAttribute("score_high")) {
      facts.hasRange = true;
      facts.scoreLow = child->IntValue("score_low");
      facts.scoreHigh = child->IntValue("score_high");
    } else if (child->name == "character") {
      const int id = child->IntValue("id");
      if (id == 100 || id == 500 || id == 800) ++facts.sheep;
    }
  }
  return facts;
}

// Runs the game on one level; its standard output and error go to files in
// `scratch`.  The exit status, or -1 when it could not be started.
int RunLevel(const Options& o, const std::string& level, const std::string& scratch,
             std::string* out, std::string* err) {
  const std::string outPath = scratch + "/run.out", errPath = scratch + "/run.err";
  std::vector<std::string> args = {o.game,   "--headless", "--data",     o.data,
                                   "--home", o.home,       "--frames",   std::to_string(o.frames),
                                   "--level", level,       "--autoplay"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, o.game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  *out = ReadAll(outPath);
  *err = ReadAll(errPath);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

void Play(const Options& o, const std::string& scratch, Row* row) {
  const std::string path = ResolvePath(row->file);
  row->facts = ReadLevel(path);
  if (!row->facts.exists) {
    row->result = "missing";
    row->reason = "the level file is missing";
    return;
  }
  std::string out, err;
  const int status = RunLevel(o, path, scratch, &out, &err);
  const std::string mark = "Fleecewick level: ";
  const size_t at = out.find(mark);
  if (status != 0 || at == std::string::npos) {
    row->result = "none";
    if (status < 0) {
      row->reason = "the game could not be started";
    } else if (status == 0) {
      row->reason = "no result within " + std::to_string(o.frames) + " frames";
    } else {
      row->reason = "no result line (exit status " + std::to_string(status) + ")";
    }
    const std::string said = LastLine(err).empty() ? LastLine(out) : LastLine(err);
    if (!said.empty()) row->reason += ": " + said;
    return;
  }
  row->line = out.substr(at, out.find('\n', at) - at);
  row->result = row->line.find(" result=won ") != std::string::npos ? "won" : "lost";
  row->score = Field(row->line, "score");
  row->ticks = Field(row->line, "ticks");
  row->sheepLeft = Field(row->line, "sheep");
  if (row->result == "won" && row->facts.hasRange) {
    row->stars = RankStars(CompletionFraction(row->score, row->facts.scoreLow, row->facts.scoreHigh));
  }
}

std::string Seconds(int ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", ticks / 100, ticks % 100);
  return text;
}

std::string TimeCell(const Row& r) {
  const std::string par = r.facts.maxTime > 0 ? std::to_string(r.facts.maxTime / 100) : "-";
  return (r.ticks >= 0 ? Seconds(r.ticks) : "-") + " / " + par;
}

// The time taken as a share of "maxtime", one decimal: the level's
// difficulty for the herder, read down a quest.
std::string ShareCell(const Row& r) {
  if (r.ticks < 0 || r.facts.maxTime <= 0) return "-";
  char cell[32];
  std::snprintf(cell, sizeof cell, "%.1f%%", 100.0 * r.ticks / r.facts.maxTime);
  return cell;
}

void PrintRow(const Row& r) {
  const std::string file = r.file.substr(r.file.find_last_of("/\\") + 1);
  const bool ran = r.result == "won" || r.result == "lost";
  Say("| " + r.quest + " | " + r.level + " | " + file + " | " + r.result + " | " +
      (ran ? std::to_string(r.score) : "-") + " | " + (r.stars > 0 ? std::to_string(r.stars) : "-") +
      " | " + TimeCell(r) + " | " + ShareCell(r) + " | " + (ran ? std::to_string(r.facts.sheep - r.sheepLeft) : "-") +
      " |\n");
}

// Why a row breaks the rules, or "" when it keeps them.
std::string Fault(const Row& r, bool parRule) {
  if (r.result != "won") return r.line.empty() ? r.reason : "not won: " + r.line;
  if (!parRule) return "";
  if (r.facts.maxTime <= 0 || r.ticks > r.facts.maxTime)
    return "not won within its maxtime: " + r.line;
  if (r.stars < 3) return "fewer than three stars: " + r.line;
  return "";
}

int Usage() {
  std::fprintf(stderr,
               "usage: campaign [--game EXE] [--data DIR] [--home DIR] [--quests FILE] "
               "[--frames N] [--first-quest-par] [--table FILE]\n");
  return 2;
}

// A fresh folder of our own under the system's temporary folder.
std::string MakeScratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/fleecewick-campaign-XXXXXX";
  return ::mkdtemp(&pattern[0]) ? pattern : "";
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Removes a folder this program made, with everything in it.
void RemoveTree(const std::string& folder) {
  ::nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--first-quest-par") {
      o.firstQuestPar = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (a == "--game") o.game = v;
    else if (a == "--table") o.table = v;
    else if (a == "--data") o.data = v;
    else if (a == "--home") o.home = v;
    else if (a == "--quests") o.quests = v;
    else if (a == "--frames") o.frames = std::atoi(v.c_str());
    else return Usage();
  }
  if (o.frames < 1) return Usage();
  o.game = Absolute(o.game);
  o.data = Absolute(o.data);
  const bool scratch = o.home.empty();
  if (scratch) {
    o.home = MakeScratch();
    if (o.home.empty()) {
      std::fprintf(stderr, "campaign: cannot make a folder for the game\n");
      return 2;
    }
  }
  o.home = Absolute(o.home);
  // The campaign starts from a new player.
  if (FileTypeOf(o.home + "/Fleecewick") != 0) {
    std::fprintf(stderr, "campaign: '%s' already holds a game folder; give a fresh one\n",
                 o.home.c_str());
    return 2;
  }
  if (!CreateFolder(o.home, 1)) {
    std::fprintf(stderr, "campaign: cannot make '%s'\n", o.home.c_str());
    return 2;
  }

  SetDataFolder(o.data);
  std::unique_ptr<xmlNode> list = xmlNode::Load(o.quests);
  if (!list) {
    std::fprintf(stderr, "campaign: cannot read the quest list '%s'\n", ResolvePath(o.quests).c_str());
    return 2;
  }

  Say("| Quest | Level | File | Result | Score | Stars | Time (s) / maxtime | Share of maxtime | "
      "Sheep lost |\n");
  Say("|---|---|---|---|---|---|---|---|---|\n");
  std::vector<std::string> faults;
  int levels = 0, won = 0;
  bool firstQuest = true;
  for (const auto& quest : list->children) {
    const std::string* questFile = quest->Value("filename");
    if (quest->name != "quest" || !questFile) continue;
    const std::string questName = quest->Value("name") ? *quest->Value("name") : *questFile;
    std::unique_ptr<xmlNode> levelList = xmlNode::Load(*questFile);
    if (!levelList) {
      faults.push_back(questName + " (" + *questFile + "): the quest file cannot be read");
      firstQuest = false;
      continue;
    }
    for (const auto& level : levelList->children) {
      const std::string* file = level->Value("filename");
      if (level->name != "level" || !file) continue;
      Row row;
      row.quest = questName;
      row.level = level->Value("name") ? *level->Value("name") : *file;
      row.file = *file;
      Play(o, o.home, &row);
      PrintRow(row);
      ++levels;
      if (row.result == "won") ++won;
      const std::string fault = Fault(row, firstQuest && o.firstQuestPar);
      if (!fault.empty()) faults.push_back(questName + " / \"" + row.level + "\" (" + row.file + "): " + fault);
    }
    firstQuest = false;
  }
  if (levels == 0) faults.push_back(ResolvePath(o.quests) + ": no levels to play");
  Say("\nWon " + std::to_string(won) + " of " + std::to_string(levels) + " levels.\n");
  for (const std::string& f : faults) Say("campaign: " + f + "\n");
  if (!o.table.empty()) {
    std::ofstream table(o.table, std::ios::binary);
    table << Printed;
    if (!table) std::fprintf(stderr, "campaign: cannot write '%s'\n", o.table.c_str());
  }
  // A game folder that was asked for is kept for a look at its log.
  if (scratch) RemoveTree(o.home);
  return faults.empty() ? 0 : 1;
}

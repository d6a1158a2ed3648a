/*
 * Helpers for tests that run the game as a separate headless process. They build timed
 * input-script lines, write a profile, a settings file naming it, and level files into folders,
 * then start the game on one level with a script. LoadedFrame gives the first frame after loading,
 * so scripts can start after it, and ResultLine and ResultField read the game's single result line
 * from its output.
 */
#include "support/level_play.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "data/file_loader.h"
#include "platform/services.h"

// With a 200-entry catalogue, loading ends at frame 300; if the catalogue cannot be read, it ends
// at frame 100.
int LoadedFrame() {
  // 50 ticks of opening wait, one catalogue entry a frame, 50 of closing wait.
  SetDataFolder(FLEECEWICK_DATA_DIR);
  // Emptied before, so only this catalogue's entries are counted, and after, so the queue is left
  // empty for later loads.
  FileQueue.clear();
  const int entries = FileLoader::Read("files.xml") ? static_cast<int>(FileQueue.size()) : 0;
  FileQueue.clear();
  SetDataFolder("");
  return 50 + entries + 50;
}

// One script line has the form "frame command", with a newline after it.
std::string At(int frame, const std::string& command) {
  return std::to_string(frame) + " " + command + "\n";
}

std::string Press(int frame, int code, int frames) {
  return At(frame, "key_down " + std::to_string(code)) +
         At(frame + frames, "key_up " + std::to_string(code));
}

// The button goes down 2 frames after the move and comes up 2 frames later.
std::string ClickAt(int frame, int x, int y) {
  return At(frame, "mouse_move " + std::to_string(x) + " " + std::to_string(y)) +
         At(frame + 2, "mouse_down 1") + At(frame + 4, "mouse_up 1");
}

// mkdir failures are ignored, so a home that already holds the folders is fine; the token count is
// written as both the spendable and the total tokens.
void WriteProfile(const TempDir& home, const std::string& name, int tokens, int range, int speed) {
  ::mkdir((home / "Fleecewick").c_str(), 0755);
  ::mkdir((home / "Fleecewick/Profiles").c_str(), 0755);
  WriteFileBytes(home / ("Fleecewick/Profiles/" + name + ".usr"),
                 "<?xml version=\"1.0\"?>\r\n<profile name=\"" + name + "\" tokens=\"" +
                     std::to_string(tokens) + "\" total_tokens=\"" + std::to_string(tokens) +
                     "\">\r\n"
                     "  <control left=\"37\" right=\"39\" up=\"38\" down=\"40\" action=\"32\"/>\r\n"
                     "  <dog range=\"" + std::to_string(range) + "\" speed=\"" + std::to_string(speed) +
                     "\"/>\r\n  <message id=\"2\"/>\r\n</profile>\r\n");
}

void WriteSettingsNaming(const TempDir& home, const std::string& name) {
  WriteFileBytes(home / "Fleecewick/Fleecewick.ini",
                 "<?xml version=\"1.0\"?>\r\n<options>\r\n  <profile name=\"" + name +
                     "\"/>\r\n</options>\r\n");
}

// Returns the full path, ready to pass to PlayLevel.
std::string WriteLevel(const TempDir& dir, const std::string& file, const std::string& root,
                       const std::string& elements) {
  WriteFileBytes(dir / file,
                 "<?xml version=\"1.0\"?>\r\n<level " + root + ">\r\n" + elements + "</level>\r\n");
  return dir / file;
}

GameRun PlayLevel(const TempDir& home, const std::string& level, const std::string& script,
                  const std::vector<std::string>& more) {
  // Each script's file is named after its hash, so runs with different scripts in one home do not
  // share an input file.
  const std::string input = home / ("input" + std::to_string(std::hash<std::string>()(script)));
  WriteFileBytes(input, script);
  std::vector<std::string> args = {"--headless", "--frames", "5000",  "--home", home.path(),
                                   "--data",     FLEECEWICK_DATA_DIR, "--level", level,
                                   "--input",    input};
  args.insert(args.end(), more.begin(), more.end());
  return RunGameProcess(args);
}

// Returns an empty string when the mark is missing or appears more than once; a line with no
// newline after it runs to the end of the output.
std::string ResultLine(const GameRun& run) {
  const std::string mark = "Fleecewick level: ";
  const size_t at = run.out.find(mark);
  if (at == std::string::npos || run.out.find(mark, at + 1) != std::string::npos) return "";
  return run.out.substr(at, run.out.find('\n', at) - at);
}

// The search includes a leading space, so a key does not match the tail of a longer key; "score="
// inside " best_score=" is skipped. A missing key gives -1, and a value that is not a number gives
// 0.
int ResultField(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + key.size() + 2);
}

// True when the game stopped before the 5000-frame cap set by PlayLevel.
bool EndedByItself(const GameRun& run) {
  return run.out.find("5000 frames presented") == std::string::npos;
}

// The game executable run end to end, headless, as tests and reviewers use it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/game_data.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {
// Compares the first prefix.size() characters of s with prefix. A string shorter than prefix
// compares unequal, so the result is false rather than an out-of-range read.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Splits text only at CRLF pairs, because the game's log uses CRLF endings. Any text after the
// last CRLF is dropped, so "a\r\nb" gives just {"a"}. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Stopping at i + 1 < size keeps text[i + 1] in range. The ++i inside the loop steps past the
  // '\n' of a matched pair.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  return lines;
}
}  // namespace

TEST(GameRun, HeadlessRunWritesTheStartLogAndClearsResults) {
  TempDir home;
  ::mkdir((home / "Fleecewick").c_str(), 0755);
  // Stale files are placed before the run so the test can see the game delete Results.log and
  // rewrite Fleecewick.log instead of appending to it.
  WriteFileBytes(home / "Fleecewick/Results.log", "old results");
  WriteFileBytes(home / "Fleecewick/Fleecewick.log", "# an old start\r\n");
  GameRun run = RunGameProcess({"--headless", "--frames", "300", "--home", home.path(), "--data", SmallGameData()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string log = ReadFileBytes(home / "Fleecewick/Fleecewick.log");
  std::vector<std::string> lines = Lines(log);
  ASSERT_GE(lines.size(), 3u) << log;
  // The start line must begin with this prefix. The timestamp after it is checked only by its
  // total length, because its value changes with each run.
  EXPECT_TRUE(StartsWith(lines[0], "# Fleecewick started ")) << lines[0];
  // "# Fleecewick started 10 Dec 2026 15:04:59"
  EXPECT_EQ(lines[0].size(), std::string("# Fleecewick started ").size() + 11 + 1 + 8) << lines[0];
  EXPECT_EQ(lines[1], "# Setting up screen");
  // Without -w as the first argument the mode is fullscreen, and the line reports 32 bits per
  // pixel.
  EXPECT_EQ(lines[2], " - Using headless driver (800x600x32 Fullscreen)");
  EXPECT_EQ(log.find("an old start"), std::string::npos) << "the log starts afresh";
  struct stat st;
  // A nonzero stat result means the file no longer exists.
  EXPECT_NE(::stat((home / "Fleecewick/Results.log").c_str(), &st), 0) << "Results.log deleted";
}

TEST(GameRun, WindowSwitchOnlyAsFirstArgument) {
  TempDir home;
  // With -w first, the driver line drops the bit depth and says Windowed.
  GameRun run = RunGameProcess({"-w", "--headless", "--frames", "2", "--home", home.path(), "--data", SmallGameData()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(ReadFileBytes(home / "Fleecewick/Fleecewick.log"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], " - Using headless driver (800x600 Windowed)");

  // The same switch anywhere later is rejected with exit status 2.
  GameRun late = RunGameProcess({"--headless", "-w", "--frames", "2", "--home", home.path(), "--data", SmallGameData()});
  EXPECT_EQ(late.status, 2);
  EXPECT_NE(late.err.find("'-w' must be the first argument"), std::string::npos) << late.err;
}

TEST(GameRun, ScriptedActionAndCloseShutDownNormally) {
  TempDir home;
  // Each script line is a frame number followed by an event; lines starting with # are ignored.
  // The key is held from frame 3 to frame 5, and the close comes at frame 8.
  WriteFileBytes(home / "input.txt",
                 "# press the action key, then close the window\n"
                 "3 key_down 32\n"
                 "5 key_up 32\n"
                 "8 close\n");
  // The frame limit of 100000 is only an upper bound; the scripted close ends the run long before
  // it.
  GameRun run = RunGameProcess(
      {"--headless", "--home", home.path(), "--data", SmallGameData(), "--input", home / "input.txt", "--frames", "100000"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Frames 0 to 7 were presented; the close arrives while frame 8 is due and
  // ends the loop after that pass.
  EXPECT_EQ(run.out, "Fleecewick headless: 8 frames presented\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(GameRun, RecordedInputReplaysTheRunAndRecordsItselfAgain) {
  TempDir home;
  // A second mouse_move to the same position is not taken, so the recording holds it once.
  WriteFileBytes(home / "input.txt",
                 "2 mouse_move 100 120\n"
                 "2 mouse_move 100 120\n"  // no move: not taken again
                 "3 key_down 32\n"
                 "4 focus_lost\n"
                 "6 focus_gained\n"
                 "7 text ab\n"
                 "9 close\n");
  const std::vector<std::string> common = {"--headless", "--home", home.path(), "--data",
                                           SmallGameData(), "--frames", "100000"};
  std::vector<std::string> first = common;
  first.insert(first.end(), {"--input", home / "input.txt", "--record", home / "rec1.txt"});
  GameRun run = RunGameProcess(first);
  ASSERT_EQ(run.status, 0) << run.err;
  // Losing the focus clears the held key, so no key_up comes.
  const std::string recorded = ReadFileBytes(home / "rec1.txt");
  // The recording's first line is skipped. The text event "ab" is recorded as one char event per
  // character, 97 and 98, both on frame 7.
  EXPECT_EQ(recorded.substr(recorded.find('\n') + 1),
            "2 mouse_move 100 120\n3 key_down 32\n4 focus_lost\n6 focus_gained\n"
            "7 char 97\n7 char 98\n9 close\n");

  std::vector<std::string> second = common;
  second.insert(second.end(), {"--input", home / "rec1.txt", "--record", home / "rec2.txt"});
  GameRun replay = RunGameProcess(second);
  ASSERT_EQ(replay.status, 0) << replay.err;
  // Replaying a recording must give the same standard output, and the new recording must match the
  // old one byte for byte. That makes a recording a fixed point of replay.
  EXPECT_EQ(replay.out, run.out);
  EXPECT_EQ(ReadFileBytes(home / "rec2.txt"), recorded);

  // The record file's folder does not exist, so the game refuses to start and exits with status 2.
  GameRun refused = RunGameProcess({"--headless", "--home", home.path(), "--data",
                                    SmallGameData(), "--record", home / "no/such/rec.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("cannot write the record file"), std::string::npos) << refused.err;
}

TEST(GameRun, HelpAndVersion) {
  GameRun help = RunGameProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  GameRun version = RunGameProcess({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(StartsWith(version.out, "Fleecewick ")) << version.out;
}

TEST(GameRun, BadArgumentsAndFilesExitWithAMessage) {
  TempDir dir;
  WriteFileBytes(dir / "a-file", "x");
  WriteFileBytes(dir / "bad-script.txt", "0 key_down 32\n1 dance\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Every case must end with status 2, and its message must appear in stderr. Creating the home
  // folder fails because a-file is a file, not a folder. A folder passed as the input file counts
  // as unreadable. A script error names the file and its 1-based line number.
  const Case cases[] = {
      {{"--nonsense"}, "unknown argument '--nonsense'"},
      {{"--frames", "x"}, "'--frames' needs a whole number"},
      {{"--headless", "--home", dir / "a-file/sub"}, "cannot create the home folder"},
      {{"--headless", "--home", dir.path(), "--input", dir / "missing.txt"},
       "cannot read the input file"},
      {{"--headless", "--home", dir.path(), "--input", dir.path()}, "cannot read the input file"},
      {{"--headless", "--home", dir.path(), "--input", dir / "bad-script.txt"},
       "bad-script.txt:2: unknown command 'dance'"},
      {{"--headless", "--data", dir / "no-such-folder"}, "does not exist"},
  };
  for (const Case& c : cases) {
    GameRun run = RunGameProcess(c.args);
    EXPECT_EQ(run.status, 2) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(GameRun, HeadlessScreenshotSaysThereAreNoPixels) {
  TempDir home;
  GameRun run = RunGameProcess(
      {"--headless", "--frames", "3", "--home", home.path(), "--data", SmallGameData(), "--screenshot", home / "s.png"});
  // The headless driver has no pixels to capture, so asking for a screenshot ends with a nonzero
  // status.
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("no pixels"), std::string::npos) << run.err;
}

TEST(GameRun, UnwritableGameFolderRunsWithoutALog) {
  // A file where the game folder should be: nothing can be written there.
  TempDir home;
  // A plain file takes the game folder's name, so neither the log nor the settings can be created.
  WriteFileBytes(home / "Fleecewick", "in the way");
  GameRun run = RunGameProcess({"--headless", "--frames", "5", "--home", home.path(), "--data", SmallGameData()});
  // The run itself goes on; the settings cannot be written at shutdown, which
  // ends the program with a message.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("Error: Could not write file '" + home.path() + "/Fleecewick/Fleecewick.ini'!"),
            std::string::npos) << run.err;
  // The run ends with status 1 before the final frame count is printed. The blocking file is left
  // unchanged.
  EXPECT_EQ(run.out, "") << "the shutdown did not finish";
  EXPECT_EQ(ReadFileBytes(home / "Fleecewick"), "in the way");
}

TEST(GameRun, ReadOnlyGameFolderRunsWithoutALog) {
  TempDir home;
  ASSERT_EQ(::mkdir((home / "Fleecewick").c_str(), 0755), 0);
  ::chmod((home / "Fleecewick").c_str(), 0555);
  ::chmod(home.path().c_str(), 0755);
  std::vector<std::string> prefix;
  if (::geteuid() == 0) {
    // Root writes anywhere; run the game as an ordinary user instead.
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv not available";
    // setpriv runs the game under uid and gid 65534 with no extra groups.
    prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  GameRun run = RunGameProcess({"--headless", "--frames", "5", "--home", home.path(), "--data", SmallGameData()}, prefix);
  // Exit status 127 is taken to mean the game could not be started under the other user, so the
  // test is skipped.
  if (run.status == 127) GTEST_SKIP() << "cannot run as another user here";
  // As above: only the settings written at shutdown fail.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("Error: Could not write file"), std::string::npos) << run.err;
  struct stat st;
  // No log file is created in the read-only folder.
  EXPECT_NE(::stat((home / "Fleecewick/Fleecewick.log").c_str(), &st), 0);
}

TEST(GameRun, SecondStartKeepsOnlyItsOwnLog) {
  TempDir home;
  ASSERT_EQ(RunGameProcess({"--headless", "--frames", "2", "--home", home.path(), "--data", SmallGameData()}).status, 0);
  ASSERT_EQ(RunGameProcess({"-w", "--headless", "--frames", "2", "--home", home.path(), "--data", SmallGameData()}).status, 0);
  std::vector<std::string> lines = Lines(ReadFileBytes(home / "Fleecewick/Fleecewick.log"));
  // Exactly three lines means the second run's log replaced the first. The Windowed line shows it
  // is the log from the -w run.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], " - Using headless driver (800x600 Windowed)");
}

// The extras file: its exact bytes, what reading takes and what it refuses,
// keeping a file the game could not use, writing into a folder that refuses
// it, and what --check says of it.
#include "persist/extras_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/data_check.h"
#include "persist_fixture.h"
#include "support/check_runner.h"

namespace {
class ExtrasFile : public PersistTest {
 protected:
  void SetUp() override {
    PersistTest::SetUp();
    ResetExtras();
  }
  void TearDown() override {
    ResetExtras();
    PersistTest::TearDown();
  }
  std::string Path() const { return GameFolder + "/" + kExtrasFileName; }
  // An extras file of these element lines.
  static std::string Extras(const std::vector<const char*>& elements) {
    std::string out = "<?xml version=\"1.0\"?>\r\n<extras>\r\n";
    for (const char* e : elements) out += std::string("  ") + e + "\r\n";
    return out + "</extras>\r\n";
  }
};

const char kDefaults[] =
    "<?xml version=\"1.0\"?>\r\n"
    "<extras>\r\n"
    "  <keys restart=\"R\"/>\r\n"
    "  <game speed=\"100\"/>\r\n"
    "  <display whole_number_scaling=\"0\"/>\r\n"
    "</extras>\r\n";
}  // namespace

TEST_F(ExtrasFile, AMissingFileGivesTheDefaultsAndIsWrittenAtShutdown) {
  EXPECT_EQ(ReadExtras(Path()), 1);
  EXPECT_EQ(::Extras.restartKey, 82);
  EXPECT_EQ(::Extras.gameSpeed, 100);
  EXPECT_EQ(::Extras.wholeNumberScaling, 0);
  ASSERT_EQ(WriteExtras(Path()), 1);
  EXPECT_EQ(ReadFileBytes(Path()), kDefaults);
  EXPECT_EQ(LogText(), "");
}

TEST_F(ExtrasFile, RoundTrip) {
  // Key names in any case; written back as the game names the key.
  WriteFileBytes(Path(), Extras({"<keys restart=\"numpad 0\"/>", "<game speed=\"70\"/>",
                                 "<display whole_number_scaling=\"1\"/>"}));
  ASSERT_EQ(ReadExtras(Path()), 1);
  EXPECT_EQ(::Extras.restartKey, 96);
  EXPECT_EQ(::Extras.gameSpeed, 70);
  EXPECT_EQ(::Extras.wholeNumberScaling, 1);
  ASSERT_EQ(WriteExtras(Path()), 1);
  const std::string written = ReadFileBytes(Path());
  EXPECT_EQ(written, Extras({"<keys restart=\"Numpad 0\"/>", "<game speed=\"70\"/>",
                             "<display whole_number_scaling=\"1\"/>"}));
  // Reading what was written gives the same again.
  ResetExtras();
  ASSERT_EQ(ReadExtras(Path()), 1);
  EXPECT_EQ(FormatExtras(::Extras), written);
  EXPECT_EQ(LogText(), "");
}

// Each value the game cannot use falls back, is logged with its line, and
// keeps the file as the player wrote it; the other values still apply.
TEST_F(ExtrasFile, BadValuesFallBackAndKeepTheFile) {
  struct Case {
    const char* element;
    const char* logged;
    int key, speed, scaling;
  };
  const Case cases[] = {
      {"<keys restart=\"Hyper\"/>",
       "line 3: restart key \"Hyper\" is not a key name the game knows; R restarts", 82, 85, 1},
      {"<keys restart=\"\"/>", "line 3: restart key \"\" is not a key name", 82, 85, 1},
      {"<keys restart=\"(Undefined key name)\"/>",
       "line 3: restart key \"(Undefined key name)\" is not a key name the game knows", 82, 85, 1},
      {"<keys restart=\"escape\"/>",
       "line 3: restart key \"escape\" opens the level's menu; R restarts", 82, 85, 1},
      {"<game speed=\"90\"/>",
       "line 3: game speed \"90\" is not 100, 85 or 70; the game runs at 100", 69, 100, 1},
      {"<game speed=\" 70\"/>", "line 3: game speed \" 70\" is not 100, 85 or 70", 69, 100, 1},
      {"<game speed=\"70%\"/>", "line 3: game speed \"70%\" is not 100, 85 or 70", 69, 100, 1},
      {"<display whole_number_scaling=\"yes\"/>",
       "line 3: whole_number_scaling \"yes\" is not 0 or 1; it stays off", 69, 85, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    ResetExtras();
    Logging::ClearLog(LogFilePath);
    // The bad value comes first, on line 3; the other two settings follow
    // with good values (E, 85, on), which apply.
    const std::string bad = c.element;
    std::vector<const char*> lines = {c.element};
    if (bad.find("<keys") != 0) lines.push_back("<keys restart=\"E\"/>");
    if (bad.find("<game") != 0) lines.push_back("<game speed=\"85\"/>");
    if (bad.find("<display") != 0) lines.push_back("<display whole_number_scaling=\"1\"/>");
    const std::string content = Extras(lines);
    WriteFileBytes(Path(), content);
    EXPECT_EQ(ReadExtras(Path()), 0);
    EXPECT_EQ(::Extras.restartKey, c.key);
    EXPECT_EQ(::Extras.gameSpeed, c.speed);
    EXPECT_EQ(::Extras.wholeNumberScaling, c.scaling);
    EXPECT_NE(LogText().find("# Extras file '" + Path() + "' " + c.logged), std::string::npos)
        << LogText();
    EXPECT_NE(LogText().find("# The extras file is kept as it is"), std::string::npos);
    EXPECT_EQ(WriteExtras(Path()), 1);
    EXPECT_EQ(ReadFileBytes(Path()), content);
  }
}

TEST_F(ExtrasFile, UnknownElementsAndAttributesAreReadPast) {
  const std::string content =
      Extras({"<keys restart=\"F5\" pause=\"P\"/>", "<colours safe=\"1\"/>",
              "<game speed=\"70\"/>"});
  WriteFileBytes(Path(), content);
  EXPECT_EQ(ReadExtras(Path()), 0);
  EXPECT_EQ(::Extras.restartKey, 116);
  EXPECT_EQ(::Extras.gameSpeed, 70);
  const std::string log = LogText();
  EXPECT_NE(log.find("line 3: element 1 ('keys'): attribute 'pause' is not known; it is ignored"),
            std::string::npos) << log;
  EXPECT_NE(log.find("line 4: element 2 ('colours') is not an extras setting; it is ignored"),
            std::string::npos) << log;
  ASSERT_EQ(WriteExtras(Path()), 1);
  EXPECT_EQ(ReadFileBytes(Path()), content) << "a newer game's settings would be lost";
}

// A file the game cannot read at all leaves the defaults in effect and its
// bytes on disk.
TEST_F(ExtrasFile, AnUnreadableFileIsLoggedAndKept) {
  struct Case {
    const char* name;
    std::string content;
    const char* logged;
  };
  const Case cases[] = {
      {"does not parse", "<extras>\r\n  <game speed=\"70\"/>\r\n",
       "' not valid: line 2, column 21: end of file inside element 'extras'"},
      {"another root", "<options>\r\n  <game speed=\"70\"/>\r\n</options>\r\n",
       "' line 1: the root element is 'options', not 'extras'"},
      {"empty", "", "' not valid: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetExtras();
    Logging::ClearLog(LogFilePath);
    WriteFileBytes(Path(), c.content);
    EXPECT_EQ(ReadExtras(Path()), 0);
    EXPECT_EQ(::Extras.gameSpeed, 100);
    EXPECT_NE(LogText().find("# Extras file '" + Path() + c.logged), std::string::npos)
        << LogText();
    ASSERT_EQ(WriteExtras(Path()), 1);
    EXPECT_EQ(ReadFileBytes(Path()), c.content);
  }

  // A folder in the file's place.
  std::remove(Path().c_str());
  ASSERT_EQ(CreateFolder(Path(), 0), 1);
  Logging::ClearLog(LogFilePath);
  EXPECT_EQ(ReadExtras(Path()), 0);
  EXPECT_NE(LogText().find("' not valid: it is a folder"), std::string::npos) << LogText();
  EXPECT_EQ(WriteExtras(Path()), 1);
  EXPECT_EQ(FileTypeOf(Path()), 2);
}

// In a folder that refuses new files the extras are read as usual; writing
// them fails with a log line, leaves no temporary file, and the game goes on.
TEST_F(ExtrasFile, AReadOnlyFolder) {
  WriteFileBytes(Path(), Extras({"<game speed=\"85\"/>"}));
  ::chmod(GameFolder.c_str(), 0555);
  // Root writes anywhere: there the folder's refusal is imitated.
  if (::geteuid() == 0)
    SetSafeWriteHook([](SafeWriteStep step) { return step == kSafeWriteCreate ? EACCES : 0; });
  EXPECT_EQ(ReadExtras(Path()), 1);
  EXPECT_EQ(::Extras.gameSpeed, 85);
  ::Extras.restartKey = 70;
  EXPECT_EQ(WriteExtras(Path()), 0);
  ::chmod(GameFolder.c_str(), 0755);
  EXPECT_NE(LogText().find("# Could not write file '" + Path() + "'!\r\n - "), std::string::npos)
      << LogText();
  EXPECT_EQ(ReadFileBytes(Path()), Extras({"<game speed=\"85\"/>"}));
  FolderListing* listing = OpenFolderListing(GameFolder);
  ASSERT_NE(listing, nullptr);
  for (std::string entry = NextFolderEntry(listing); !entry.empty();
       entry = NextFolderEntry(listing))
    EXPECT_EQ(entry.rfind(SafeWriteTempPrefix(kExtrasFileName), 0), std::string::npos) << entry;
  CloseFolderListing(listing);
}

TEST(ExtrasCheck, FindingsByLine) {
  TempDir dir;
  struct Case {
    std::string file, content;
    int status;
    std::vector<std::string> messages;  // each must be printed
  };
  const Case cases[] = {
      {kExtrasFileName, kDefaults, 0, {std::string(kExtrasFileName) + ": ok"}},
      {kExtrasFileName,
       CrLf({"<extras>", "  <keys restart=\"Hyper\"/>", "  <game speed=\"50\" slow=\"1\"/>",
             "  <colours/>", "  <display whole_number_scaling=\"2\"/>", "</extras>"}),
       0,
       {std::string(kExtrasFileName) +
            ":2: warning: restart key \"Hyper\" is not a key name the game knows; R restarts "
            "(the game keeps the file as it is)",
        ":3: warning: game speed \"50\" is not 100, 85 or 70",
        ":3: warning: element 2 ('game'): attribute 'slow' is not known",
        ":4: warning: element 3 ('colours') is not an extras setting",
        ":5: warning: whole_number_scaling \"2\" is not 0 or 1"}},
      // Recognised by its root element under another name.
      {"mine.ini", CrLf({"<extras>", "  <game speed=\"100\"/>", "</extras>"}), 0, {"mine.ini: ok"}},
      {kExtrasFileName, CrLf({"<?xml version=\"1.0\"?>", "<settings/>"}), 1,
       {std::string(kExtrasFileName) +
        ":2: the root element is 'settings', not 'extras': the game uses none of the file"}},
      {kExtrasFileName, "<extras>\r\n  <game\r\n</extras>\r\n", 1,
       {std::string(kExtrasFileName) + ":2:3: "}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / c.file, c.content);
    std::string printed;
    EXPECT_EQ(RunCheck(dir / c.file, &printed), c.status) << c.content << printed;
    for (const std::string& m : c.messages)
      EXPECT_NE(printed.find(m), std::string::npos) << m << "\n" << printed;
    std::remove((dir / c.file).c_str());
  }
}

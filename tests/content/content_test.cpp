// The game's built content: the catalogue passes the checker, every picture,
// sound, tune and font the game asks for is registered, the loading screen's
// own pictures and the window icon are there, and a headless run loads it all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/animation_list.h"
#include "app/data_check.h"
#include "data/file_loader.h"
#include "data/xml_node.h"
#include "platform/image_loading.h"
#include "platform/services.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// Identifiers the screens, controls and level objects draw, play or write with.
std::vector<int> Range(int first, int last) {
  // Both ends are included: Range(3012, 3016) gives five identifiers.
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Every identifier listed here must appear among the images the catalogue registers.
std::vector<int> RequiredImages() {
  std::vector<int> ids = {
      1,    1000, 1002,                                   // particles
      8,    9,                                            // pointers
      16,   24,   77,   3006, 3032, 3033, 3034,           // controls, frame, bar, token
      32,   48,   2600, 2501, 2024,                       // backgrounds, overlays, locked quest
      64,   69,   72,   73,   70,   71,   74,   75,   76, // trees, fences, bar
      65,   66,   67,   68,   6000, 6001, 325,            // rocks, bushes, swamp, grass, portrait
      3000, 3001, 3002, 3003, 3004, 3005, 3009, 3010, 3011, 3018, 3024, 3025, 3026};
  for (int id : Range(3012, 3016)) ids.push_back(id);  // power-up icons
  for (int id : Range(3056, 3059)) ids.push_back(id);  // quest progress bar
  for (int id : Range(4001, 4009)) ids.push_back(id);  // title letters
  return ids;
}

std::vector<int> RequiredSounds() {
  std::vector<int> ids = {2, 4, 6, 8, 9, 64, 70};
  for (int id : Range(10, 15)) ids.push_back(id);
  for (int id : Range(18, 27)) ids.push_back(id);
  return ids;
}

class BuiltContent : public ::testing::Test {
 protected:
  // Reading files.xml fills FileQueue; it is cleared before so entries from elsewhere do not
  // count, and after so nothing from this reading stays queued for a later load.
  void SetUp() override {
    SetDataFolder(FLEECEWICK_DATA_DIR);
    FileQueue.clear();
    ASSERT_EQ(FileLoader::Read("files.xml"), 1) << "no usable catalogue in " FLEECEWICK_DATA_DIR;
    for (const FileEntry& e : FileQueue) {
      if (e.kind == kEntryImage) {
        // An entry with both frame sizes and a frame count covers consecutive identifiers, one per
        // frame: id 3000 with 4 frames covers 3000 to 3003. Any other image entry covers only its
        // own id.
        int frames = (e.sizeX && e.sizeY && e.frames) ? e.frames : 1;
        for (int k = 0; k < frames; ++k) images.insert(e.id + k);
      } else if (e.kind == kEntrySound) {
        // If two sound entries share an identifier, the later entry's loop flag is the one kept.
        sounds[e.id] = e.loop;
      } else if (e.kind == kEntryFont) {
        fonts.insert(e.id);
      }
    }
    FileQueue.clear();
  }
  // Resets the animation templates and the data folder so the next test starts from neither.
  void TearDown() override {
    FileQueue.clear();
    AnimationList::Reset();
    SetDataFolder("");
  }

  std::set<int> images;
  std::map<int, int> sounds;  // identifier to loop flag
  std::set<int> fonts;
};

std::string Join(const std::vector<int>& ids) {
  std::string text;
  // Space-separated for the failure messages; an empty list gives an empty string.
  for (int id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
  return text;
}

// A missing attribute gives an empty string, which atoi turns into 0.
std::string Value(const xmlNode* node, const char* name) {
  const xmlAttribute* a = node->Attribute(name);
  return a ? a->value : std::string();
}

// Reports a failed load without stopping the test; callers assert on the result themselves.
std::unique_ptr<xmlNode> LoadData(const std::string& path) {
  std::unique_ptr<xmlNode> root = xmlNode::Load(path);
  EXPECT_NE(root, nullptr) << path;
  return root;
}

}  // namespace

TEST_F(BuiltContent, CataloguePassesTheChecker) {
  TempDir dir;
  std::FILE* out = std::fopen((dir / "report.txt").c_str(), "w");
  ASSERT_NE(out, nullptr);
  // The checker writes its report to the open file; the file is closed before it is read back, so
  // everything written is there for the failure message.
  int status = CheckDataFiles({std::string(FLEECEWICK_DATA_DIR) + "/files.xml"}, out);
  std::fclose(out);
  EXPECT_EQ(status, 0) << ReadFileBytes(dir / "report.txt");
}

TEST_F(BuiltContent, TextDataPassesTheChecker) {
  TempDir dir;
  const std::string data = std::string(FLEECEWICK_DATA_DIR) + "/Data/";
  std::vector<std::string> files = {data + "messages.xml", data + "quests.xml"};
  for (const char* quest : {"CloverMeadows", "BrambleValley", "FrostfellHills"}) {
    files.push_back(data + "Quests/" + quest + ".xml");
  }
  // Every level file of the game.
  FolderListing* levels = OpenFolderListing(data + "Levels");
  ASSERT_NE(levels, nullptr);
  int levelFiles = 0;
  // NextFolderEntry returns an empty name once the folder is exhausted.
  for (std::string name = NextFolderEntry(levels); !name.empty(); name = NextFolderEntry(levels)) {
    files.push_back(data + "Levels/" + name);
    ++levelFiles;
  }
  CloseFolderListing(levels);
  // The three quests hold 6 + 7 + 7 = 20 levels.
  EXPECT_EQ(levelFiles, 20) << "six, seven and seven levels";
  std::FILE* out = std::fopen((dir / "report.txt").c_str(), "w");
  ASSERT_NE(out, nullptr);
  int status = CheckDataFiles(files, out);
  std::fclose(out);
  const std::string report = ReadFileBytes(dir / "report.txt");
  EXPECT_EQ(status, 0) << report;
  // Not one warning: every level the quest files name exists and loads whole.
  EXPECT_EQ(report.find("warning"), std::string::npos) << report;
}

TEST_F(BuiltContent, EveryImageTheGameDrawsIsRegistered) {
  std::vector<int> wanted = RequiredImages();
  // Fills the animation templates, so every image a frame of any animation shows is added to the
  // wanted list.
  BuildGameAnimations();
  for (const Animation& a : AnimationList::Templates()) {
    for (const auto& frame : a.frames) wanted.push_back(frame->imageId);
  }
  // Each quest's map and its button.
  std::unique_ptr<xmlNode> quests = LoadData("Data/quests.xml");
  ASSERT_NE(quests, nullptr);
  ASSERT_EQ(quests->ChildCount(), 3);
  for (int i = 0; i < quests->ChildCount(); ++i) {
    int image = std::atoi(Value(quests->Child(i), "image").c_str());
    wanted.push_back(image);
    // Each quest's image and the identifier 16 above it are both required.
    wanted.push_back(image + 16);
  }
  std::vector<int> missing;
  for (int id : wanted) {
    if (!images.count(id)) missing.push_back(id);
  }
  EXPECT_TRUE(missing.empty()) << "missing images: " << Join(missing);
  // The catalogue must not register these two, since the loading screen registers them itself.
  EXPECT_FALSE(images.count(4000) || images.count(5000))
      << "the loading screen registers 4000 and 5000 itself";
}

TEST_F(BuiltContent, EverySoundTuneAndFontIsRegistered) {
  std::vector<int> missing;
  for (int id : RequiredSounds()) {
    if (!sounds.count(id)) missing.push_back(id);
  }
  EXPECT_TRUE(missing.empty()) << "missing sounds: " << Join(missing);
  EXPECT_EQ(sounds[64], 1) << "the title tune loops";
  EXPECT_EQ(sounds[70], 1) << "the credits tune loops";
  // The tunes the quest files name, for their maps and their levels.
  std::unique_ptr<xmlNode> quests = LoadData("Data/quests.xml");
  ASSERT_NE(quests, nullptr);
  for (int i = 0; i < quests->ChildCount(); ++i) {
    std::string file = Value(quests->Child(i), "filename");
    std::unique_ptr<xmlNode> quest = LoadData(file);
    ASSERT_NE(quest, nullptr) << file;
    for (const char* attr : {"level_music", "quest_music"}) {
      // Both attributes sit on the quest file's root; when one is absent its identifier comes out
      // as 0.
      int id = std::atoi(Value(quest.get(), attr).c_str());
      EXPECT_EQ(sounds.count(id), 1u) << file << " " << attr << " " << id;
      EXPECT_EQ(sounds[id], 1) << file << " " << attr << " " << id << " loops";
    }
  }
  // Fonts 1 to 7 must all be registered.
  for (int id : Range(1, 7)) EXPECT_EQ(fonts.count(id), 1u) << "font " << id;
}

TEST_F(BuiltContent, LoadingPicturesAndIconDecode) {
  struct Case {
    const char* path;
    int width, height;  // 0: any size
  };
  for (const Case& c : {Case{"Data/Title1.png", 800, 600}, Case{"Data/Loading.png", 0, 0},
                        Case{"Data/icon.png", 0, 0}}) {
    std::vector<uint8_t> bytes;
    // Reading is capped at 16 << 20 bytes, 16 MiB.
    ASSERT_TRUE(ReadWholeFile(ResolvePath(c.path), &bytes, 16 << 20)) << c.path;
    DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), &picture, &error)) << c.path << error;
    // A width of 0 skips the size check for that picture.
    if (c.width) {
      EXPECT_EQ(picture.width, c.width) << c.path;
      EXPECT_EQ(picture.height, c.height) << c.path;
    }
  }
}

TEST(BuiltContentRun, AHeadlessRunLoadsTheWholeCatalogue) {
  TempDir home;
  // 50 ticks of opening wait, one entry a frame, 50 ticks of closing wait.
  SetDataFolder(FLEECEWICK_DATA_DIR);
  FileQueue.clear();
  ASSERT_EQ(FileLoader::Read("files.xml"), 1);
  // A catalogue of 300 entries, for example, gives 50 + 300 + 60 = 410 frames.
  const int frames = 50 + static_cast<int>(FileQueue.size()) + 60;
  FileQueue.clear();
  // The data folder is cleared before the game process is started; the process gets the folder
  // through its --data argument.
  SetDataFolder("");
  GameRun run = RunGameProcess({"--headless", "--frames", std::to_string(frames), "--home",
                                home.path(), "--data", FLEECEWICK_DATA_DIR});
  EXPECT_EQ(run.status, 0) << run.err;
  // Standard output must be exactly this one line, with the frame count requested.
  EXPECT_EQ(run.out, "Fleecewick headless: " + std::to_string(frames) + " frames presented\n");
  std::string log = ReadFileBytes(home / "Fleecewick/Fleecewick.log");
  // The game writes its log under the given home folder; any entry that failed to load would show
  // up there.
  EXPECT_EQ(log.find("Failed to load"), std::string::npos) << log;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/data_folder.h"

namespace fs = std::filesystem;

namespace {
// An installation tree: bin/ (the executable's folder), share/fleecewick/
// beside it, and another prefix's share/fleecewick (the configured one).
class DataFolderChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // A tree per test: CTest runs them side by side.
    root_ = fs::path(FLEECEWICK_TEST_TMP) /
            (std::string("data_folder_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const fs::path& p : {Exe(), Beside(), Installed()}) fs::create_directories(p);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Exe() const { return root_ / "prefix" / "bin"; }
  fs::path Beside() const { return root_ / "prefix" / "share" / "fleecewick"; }
  fs::path Installed() const { return root_ / "usr" / "share" / "fleecewick"; }
  static void Catalogue(const fs::path& folder) {
    std::ofstream(folder / "files.xml") << "<files/>";
  }

  std::string Choose() const {
    return ChooseDataFolder(Exe().string(), "../share/fleecewick", Installed().string());
  }

  fs::path root_;
};
}  // namespace

TEST_F(DataFolderChoice, FirstFolderHoldingTheCatalogueWins) {
  struct Case {
    bool exe, beside, installed;
    int expected;  // 0 the executable's folder, 1 beside it, 2 the configured installation
  };
  const Case cases[] = {
      {true, true, true, 0},     // a build folder wins over any installation
      {false, true, true, 1},    // an installation under another prefix finds its own data
      {false, false, true, 2},   // only the configured installation has data
      {false, true, false, 1},
      {false, false, false, 0},  // none: the executable's folder (the game then reports it)
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.exe) Catalogue(Exe());
    if (c.beside) Catalogue(Beside());
    if (c.installed) Catalogue(Installed());
    const std::string expected[] = {Exe().string(), Beside().string(), Installed().string()};
    EXPECT_EQ(Choose(), expected[c.expected])
        << "catalogue in exe " << c.exe << ", beside " << c.beside << ", installed "
        << c.installed;
  }
}

TEST_F(DataFolderChoice, CatalogueMustBeAFile) {
  fs::create_directories(Beside() / "files.xml");
  Catalogue(Installed());
  EXPECT_EQ(Choose(), Installed().string());
}

TEST_F(DataFolderChoice, RelativeFolderIsJoinedByName) {
  Catalogue(Beside());
  const std::string exe = Exe().string();
  // The chosen folder is written without "." or ".." and without doubled slashes.
  for (const char* relative :
       {"../share/fleecewick", "./../share//fleecewick/", "../bin/../share/fleecewick"}) {
    EXPECT_EQ(ChooseDataFolder(exe, relative, "/nonexistent"), Beside().string()) << relative;
  }
  EXPECT_EQ(ChooseDataFolder(exe, (root_ / "prefix/share/fleecewick").string(), "/nonexistent"),
            Beside().string())
      << "an absolute folder is taken as it is";
}

/*
 * Exercises the platform file layer as the game uses it. It covers opening in read, read-write and
 * write-only modes, byte reads with one-byte steps back and seeks over a file larger than the
 * read-ahead window, resolving backslashed relative paths against the data folder, telling files,
 * folders and absent paths apart, sorted folder listings, null handles, fixed-width date and time
 * text, and appending to the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/logging.h"
#include "platform/services.h"
#include "support/temp_dir.h"

class Files : public ::testing::Test {
 protected:
  // The data folder is cleared before and after each test, so a relative path never resolves
  // against a folder that another test set.
  void SetUp() override { SetDataFolder(""); }
  void TearDown() override { SetDataFolder(""); }
  TempDir dir;
};

TEST_F(Files, OpenModes) {
  const std::string path = dir / "a.txt";
  // The second and third arguments act as read and write flags: (1,0) and (1,1) need an existing
  // file, (0,0) opens nothing, and only (0,1) creates one.
  EXPECT_EQ(OpenFile(path, 1, 0), nullptr) << "reading needs an existing file";
  EXPECT_EQ(OpenFile(path, 1, 1), nullptr) << "read-write needs an existing file";
  EXPECT_EQ(OpenFile(path, 0, 0), nullptr);
  EXPECT_EQ(OpenFile(dir.path(), 1, 0), nullptr) << "a folder is not a file";

  // WriteTextLine ends each line with "\r\n", so the five letters become seven bytes, which is the
  // size the read-write check expects below.
  File* w = OpenFile(path, 0, 1);
  ASSERT_NE(w, nullptr);
  WriteTextLine(w, "hello");
  CloseFile(w);
  EXPECT_EQ(ReadFileBytes(path), "hello\r\n");

  // Read-write keeps the contents and starts at position 0. Seeking to the size first makes the
  // next write append rather than overwrite.
  File* rw = OpenFile(path, 1, 1);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(PositionOf(rw), 0);
  EXPECT_EQ(SizeOf(rw), 7);
  EXPECT_EQ(ReadByteFrom(rw), 'h');
  SeekTo(rw, SizeOf(rw));
  WriteTextLine(rw, "x");
  CloseFile(rw);
  EXPECT_EQ(ReadFileBytes(path), "hello\r\nx\r\n");

  File* r = OpenFile(path, 1, 0);
  ASSERT_NE(r, nullptr);
  std::string read;
  while (!AtEndOf(r)) read += static_cast<char>(ReadByteFrom(r));
  EXPECT_EQ(read, "hello\r\nx\r\n");
  EXPECT_EQ(ReadByteFrom(r), 0) << "past the end";
  CloseFile(r);

  // Writable alone truncates.
  CloseFile(OpenFile(path, 0, 1));
  EXPECT_EQ(FileSizeOf(path), 0);
}

TEST_F(Files, ReadingWithStepsBackAndSeeksAcrossALargeFile) {
  // Larger than the read-ahead window, so reads, steps back and seeks cross
  // its edges; every byte value occurs.
  std::string bytes;
  // Because 7 is odd, i*7 alone takes every byte value once in each 256 bytes. The i/251 term
  // shifts it by one every 251 bytes, so the pattern has no fixed short period and a read from a
  // wrong offset gives a wrong byte.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
  WriteFileBytes(dir / "big.bin", bytes);
  File* f = OpenFile(dir / "big.bin", 1, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SizeOf(f), 200000);
  std::string read;
  while (!AtEndOf(f)) {
    int c = ReadByteFrom(f);
    // Step back and read again, as the data-file reader puts bytes back.
    SeekTo(f, PositionOf(f) - 1);
    ASSERT_EQ(ReadByteFrom(f), c) << "at " << PositionOf(f);
    read.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(PositionOf(f), 200000);
  // The offsets fall on both sides of multiples of 65536 and near both ends of the file.
  for (long long at : {65535LL, 65536LL, 131071LL, 3LL, 199999LL}) {
    EXPECT_EQ(SeekTo(f, at), at);
    EXPECT_EQ(ReadByteFrom(f), static_cast<unsigned char>(bytes[at])) << "at " << at;
  }
  // A seek past the end returns the offset asked for and leaves the file at its end, where reads
  // give 0. A negative seek stops at 0.
  EXPECT_EQ(SeekTo(f, 250000), 250000) << "a seek may pass the end";
  EXPECT_EQ(AtEndOf(f), 1);
  EXPECT_EQ(ReadByteFrom(f), 0);
  EXPECT_EQ(SeekTo(f, -5), 0);
  EXPECT_EQ(ReadByteFrom(f), static_cast<unsigned char>(bytes[0]));
  CloseFile(f);
}

TEST_F(Files, EightBitBytesAndBackslashes) {
  ASSERT_EQ(CreateFolder(dir / "Data", 0), 1);
  SetDataFolder(dir.path());
  // Once the data folder is set, a relative path with backslashes resolves under it with forward
  // slashes, as the check of dir/Data/bytes.txt shows.
  File* f = OpenFile("Data\\bytes.txt", 0, 1);
  ASSERT_NE(f, nullptr);
  // The length 7 is passed explicitly because the text holds bytes above 0x7F. They are written
  // unchanged, giving 9 bytes with the line end.
  WriteTextLine(f, std::string("caf\xE9 \xA7\xFF", 7));
  CloseFile(f);
  EXPECT_EQ(ReadFileBytes(dir / "Data/bytes.txt"), std::string("caf\xE9 \xA7\xFF\r\n", 9));
  EXPECT_EQ(FileTypeOf("Data\\bytes.txt"), 1);
  EXPECT_EQ(ResolvePath("/abs\\x"), "/abs/x") << "absolute paths stay";
}

TEST_F(Files, TypesSizesFoldersAndDeletion) {
  EXPECT_EQ(FileTypeOf(dir / "none"), 0);
  EXPECT_EQ(FileTypeOf(dir.path()), 2);
  EXPECT_EQ(FileSizeOf(dir / "none"), -1);
  EXPECT_EQ(FileSizeOf(dir.path()), -1) << "a folder has no file size";

  EXPECT_EQ(CreateEmptyFile(dir / "e"), 1);
  EXPECT_EQ(FileSizeOf(dir / "e"), 0);
  EXPECT_EQ(CreateEmptyFile(dir / "missing/e"), 0);

  // With 0 only the last level is made, so a/b/c fails while a/b is absent. With 1 the missing
  // parents are made too.
  EXPECT_EQ(CreateFolder(dir / "a/b/c", 0), 0) << "one level only";
  EXPECT_EQ(CreateFolder(dir / "a/b/c", 1), 1);
  EXPECT_EQ(CreateFolder(dir / "a/b/c", 0), 1) << "an existing folder counts";
  EXPECT_EQ(CreateFolder(dir / "e", 0), 0) << "a file is in the way";

  EXPECT_EQ(DeleteFile(dir / "e"), 1);
  EXPECT_EQ(FileTypeOf(dir / "e"), 0);
  // DeleteFile reports success for a file that is already gone, but returns 0 for a folder.
  EXPECT_EQ(DeleteFile(dir / "e"), 1) << "already gone";
  EXPECT_EQ(DeleteFile(dir / "a"), 0) << "folders are not deleted";
}

TEST_F(Files, FolderListingIsSortedWithoutDots) {
  // The names are written out of order and a folder is added, so the listing has to sort the
  // entries, include folders and leave out "." and "..".
  for (const char* n : {"b.usr", "a.usr", "c"}) WriteFileBytes(dir / n, "x");
  CreateFolder(dir / "sub", 0);
  FolderListing* l = OpenFolderListing(dir.path());
  ASSERT_NE(l, nullptr);
  std::vector<std::string> names;
  // NextFolderEntry returns an empty string once the entries run out, which ends the loop.
  for (std::string n = NextFolderEntry(l); !n.empty(); n = NextFolderEntry(l)) names.push_back(n);
  CloseFolderListing(l);
  EXPECT_EQ(names, (std::vector<std::string>{"a.usr", "b.usr", "c", "sub"}));
  EXPECT_EQ(OpenFolderListing(dir / "none"), nullptr);
  EXPECT_EQ(NextFolderEntry(nullptr), "");
}

TEST_F(Files, NullFilesAreHarmless) {
  // A null handle reads as 0 and counts as at its end, and writing to or closing it returns
  // without a crash.
  EXPECT_EQ(ReadByteFrom(nullptr), 0);
  EXPECT_EQ(AtEndOf(nullptr), 1);
  WriteTextLine(nullptr, "x");
  CloseFile(nullptr);
}

TEST_F(Files, DateAndTimeFormats) {
  std::string date = CurrentDateText();
  std::string time = CurrentTimeText();
  // The width and the spaces at 2 and 6 mean the day always takes two digits.
  ASSERT_EQ(date.size(), 11u) << date;  // "10 Dec 2026"
  EXPECT_EQ(date[2], ' ');
  EXPECT_EQ(date[6], ' ');
  ASSERT_EQ(time.size(), 8u) << time;  // "15:04:59"
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
}

TEST_F(Files, LogLinesAreAppendedWithCrLf) {
  const std::string log = dir / "Fleecewick.log";
  Logging::AppendLog("# first", log);
  Logging::AppendLog(std::string("# \xE9t\xE9", 5), log);
  // The expected 16 bytes are "# first" (7), a line end (2), "# " with three more bytes (5), and a
  // line end (2).
  EXPECT_EQ(ReadFileBytes(log), std::string("# first\r\n# \xE9t\xE9\r\n", 16));
  // ClearLog deletes the file rather than emptying it, so the next append creates it again.
  Logging::ClearLog(log);
  EXPECT_EQ(FileTypeOf(log), 0);
  Logging::ClearLog(log);  // a missing log is no error
  Logging::AppendLog("# again", log);
  EXPECT_EQ(ReadFileBytes(log), "# again\r\n");
}

TEST_F(Files, LogInAFolderThatCannotBeMadeIsSkippedSilently) {
  // A file stands where the log's folder would be made, so the folder cannot be created. AppendLog
  // then writes nothing and reports nothing. An empty log path is skipped in the same way.
  WriteFileBytes(dir / "Fleecewick", "a file where the folder should be");
  const std::string log = dir / "Fleecewick/Fleecewick.log";
  Logging::AppendLog("# lost", log);
  EXPECT_EQ(FileTypeOf(log), 0);
  Logging::AppendLog("# lost", "");
}

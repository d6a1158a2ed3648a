// libFuzzer harness for level files: each input is loaded by the game's level
// loader (headless, no pictures registered, so every collision box is empty;
// a fresh profile) and checked by the data-file checker's level checks, and
// the two must agree: the checker says the level loads exactly when the
// loader takes it and stops reading at the element where the loader stops,
// says why with an error, and passes without an error only a level that
// loads whole.  Findings name lines of the input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/globals.h"
#include "data/xml_node.h"
#include "level/level_check.h"
#include "level/map.h"
#include "persist/profile.h"

namespace {
void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_level: %s\n", what);
    std::abort();
  }
}

// Lines as the reader counts them: LF, CR LF and a lone CR each end one.
int LineCount(const uint8_t* data, size_t size) {
  int lines = 1;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))) ++lines;
  }
  return lines;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LogFilePath.clear();  // nothing is logged while fuzzing
  Profile::ResetToProgramStart();
  Profile::ResetProfile("Fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader takes a path: the input is a file in memory.
  static const int fd = memfd_create("fuzz-level", 0);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  Map map;
  const int loaded = map.Load(path);
  Require(loaded == 0 || loaded == 1, "Load gives neither 1 nor 0");

  const std::string input(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<xmlNode> root = xmlNode::LoadFromMemory(input);
  LevelCheck check;
  if (root) check = CheckLevelFile(*root, "/fuzz/level.xml");
  Require(check.loads == (loaded == 1), "the checker and the loader disagree on loading");
  if (loaded) Require(check.stoppedAt == map.stoppedAt, "the checker stops elsewhere than the loader");
  Require(check.stoppedAt >= -1 && (!root || check.stoppedAt < root->ChildCount()),
          "a stop outside the root's elements");

  bool error = false;
  const int lines = LineCount(data, size);
  for (const CheckFinding& f : check.findings) {
    error = error || f.error;
    Require(!f.text.empty(), "a finding without text");
    Require(f.line >= 0 && f.line <= lines, "a finding on a line the input does not have");
  }
  if (root) {
    Require(error == (!check.loads || check.stoppedAt >= 0),
            "errors exactly for a refused or cut level");
  }
  return 0;
}

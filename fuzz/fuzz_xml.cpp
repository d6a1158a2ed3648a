// libFuzzer harness over the data-file reader, the catalogue reader and the
// data-file checker.  Each input is handed to them as a file (an in-memory
// one), and the three must agree: the reader's entry points (from a file, with
// a report, from memory) accept the same files and build the same trees, a
// failure says where it happened inside the file, elements come in the order
// of their lines, a catalogue is only read from a file that parses, and the
// checker passes nothing the reader refuses.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/data_check.h"
#include "data/file_loader.h"
#include "data/xml_node.h"

namespace {
void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_xml: %s\n", what);
    std::abort();
  }
}

int CountNodes(const xmlNode& node) {
  int count = 1;
  for (const auto& child : node.children) count += CountNodes(*child);
  return count;
}

bool SameTree(const xmlNode& a, const xmlNode& b) {
  if (a.name != b.name || a.line != b.line || a.children.size() != b.children.size() ||
      a.attributes.size() != b.attributes.size())
    return false;
  for (size_t i = 0; i < a.attributes.size(); ++i) {
    if (a.attributes[i].name != b.attributes[i].name || a.attributes[i].value != b.attributes[i].value)
      return false;
  }
  for (size_t i = 0; i < a.children.size(); ++i) {
    if (!SameTree(*a.children[i], *b.children[i])) return false;
  }
  return true;
}

// Every element lies on a line of the input, at or after the one before it
// in document order.
bool LinesInOrder(const xmlNode& node, int* last, int lines) {
  if (node.line < *last || node.line > lines) return false;
  *last = node.line;
  for (const auto& child : node.children) {
    if (!LinesInOrder(*child, last, lines)) return false;
  }
  return true;
}

int LineCount(const uint8_t* data, size_t size) {
  int lines = 1;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))) ++lines;
  }
  return lines;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("fuzz-xml", 0);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  if (fd < 0 || !sink) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  std::unique_ptr<xmlNode> plain = xmlNode::Load(path);
  XmlError error;
  error.line = -7;
  std::unique_ptr<xmlNode> reported = xmlNode::LoadWithReport(path, &error);
  Require((plain != nullptr) == (reported != nullptr), "Load and LoadWithReport disagree");
  if (reported) {
    Require(error.line == 0 && error.message.empty(), "success leaves an error behind");
    Require(CountNodes(*plain) == CountNodes(*reported), "the two trees differ");
  } else {
    Require(!error.message.empty(), "a failure without a message");
    Require(error.offset >= 0 && error.offset <= static_cast<long long>(size),
            "a failure outside the file");
    Require(error.line >= 1 && error.column >= 1, "a failure without a line and column");
  }

  XmlError memoryError;
  std::unique_ptr<xmlNode> memory = xmlNode::LoadFromMemory(
      std::string(reinterpret_cast<const char*>(data), size), &memoryError);
  Require((memory != nullptr) == (reported != nullptr), "the file and memory readers disagree");
  if (memory) {
    Require(SameTree(*memory, *reported), "the file and memory readers build different trees");
    int last = 1;
    Require(LinesInOrder(*memory, &last, LineCount(data, size)), "element lines out of order");
  } else {
    Require(memoryError.offset == error.offset && memoryError.line == error.line &&
                memoryError.column == error.column && memoryError.message == error.message,
            "the file and memory readers report different failures");
  }

  FileQueue.clear();
  const int read = FileLoader::Read(path);
  Require(read == 0 || reported != nullptr, "a catalogue read from a file that does not parse");
  Require(read == 1 || FileQueue.empty(), "a refused catalogue queued entries");
  FileQueue.clear();

  const int status = CheckDataFiles({path}, sink);
  Require(status == 0 || status == 1, "the checker's status is not 0 or 1");
  Require(status == 1 || reported != nullptr, "the checker passed a file the reader refuses");
  return 0;
}

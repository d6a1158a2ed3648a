/*
 * Reads the top-level elements of an XML catalogue into FileEntry records and appends them to
 * FileQueue. It returns 1 when they were queued, and 0 when the path has file type 0, the parse
 * fails, the root is empty or a recognised element lacks id or path.
 */
#include "data/file_loader.h"

#include <memory>
#include <vector>

#include "data/xml_node.h"
#include "platform/services.h"

std::deque<FileEntry> FileQueue;

namespace {

// Fills `entry` from an image, font or audio element; false for any other
// element name.
bool ReadKind(const xmlNode& node, FileEntry& entry) {
  if (node.name == "font") {
    entry.kind = kEntryFont;
    // A font without a size gets kDefaultFontSize.
    entry.sizeX = node.HasAttribute("size") ? node.IntValue("size") : kDefaultFontSize;
  } else if (node.name == "audio") {
    entry.kind = kEntrySound;
    // Only the presence of loop matters; any value, "0" included, makes the sound loop.
    entry.loop = node.HasAttribute("loop") ? 1 : 0;
    entry.volume = node.HasAttribute("volume")
                       ? static_cast<float>(TextToFloat(node.Attribute("volume")->value))
                       : 1.0f;
  } else if (node.name == "image") {
    entry.kind = kEntryImage;
    // Frame size and count are read only when all three attributes are present; otherwise those
    // fields keep FileEntry's defaults.
    if (node.HasAttribute("size_x") && node.HasAttribute("size_y") && node.HasAttribute("number")) {
      entry.sizeX = node.IntValue("size_x");
      entry.sizeY = node.IntValue("size_y");
      entry.frames = node.IntValue("number");
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

int FileLoader::Read(const std::string& path) {
  if (FileTypeOf(path) == 0) return 0;
  std::unique_ptr<xmlNode> root = xmlNode::Load(path);
  // A root with no children also returns 0, so an empty catalogue counts as a failure.
  if (!root || root->ChildCount() == 0) return 0;

  // Entries are gathered first so that a broken catalogue queues nothing.
  std::vector<FileEntry> entries;
  for (int i = 0; i < root->ChildCount(); ++i) {
    const xmlNode& node = *root->Child(i);
    FileEntry entry;
    // Elements of any other name are skipped without failing the read.
    if (!ReadKind(node, entry)) continue;
    // A recognised element without id or path fails the whole read, dropping the entries gathered
    // so far.
    if (!node.HasAttribute("id") || !node.HasAttribute("path")) return 0;
    entry.id = node.IntValue("id");
    entry.path = node.Attribute("path")->value;
    entries.push_back(entry);
  }
  FileQueue.insert(FileQueue.end(), entries.begin(), entries.end());
  return 1;
}

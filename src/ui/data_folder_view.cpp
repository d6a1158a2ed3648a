/*
 * Finds the game data folder of a checked file by walking up from its folder to the first that
 * holds files.xml. It reads that catalogue through FileLoader and Data/messages.xml through
 * xmlNode, collecting the image, sound and message identifiers into a DataFolderView. Each
 * catalogue that fails to load is reported as a warning, and the view's flags tell the checker
 * which lookups to skip.
 */
#include "ui/data_folder_view.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "data/file_loader.h"
#include "data/xml_node.h"
#include "platform/services.h"

std::string FolderOf(const std::string& path) {
  // "a/b/c" gives "a/b", "/x" gives "/", and "x" gives ".".
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DataFolderView::Resolve(const std::string& path) const {
  std::string p = path;
  // Backslashes become slashes, so "pics\a.png" in folder "/g" resolves to "/g/pics/a.png"; a
  // leading slash keeps the path as it is.
  std::replace(p.begin(), p.end(), '\\', '/');
  if (!p.empty() && p[0] == '/') return p;
  return folder + "/" + p;
}

DataFolderView FindDataFolder(const std::string& path, std::vector<CheckFinding>* findings) {
  DataFolderView data;
  // For "game/data/x.xml" this tries "game/data", then "game", then "." and stops there; a walk
  // also stops after trying "/".
  for (std::string at = FolderOf(path);; at = FolderOf(at)) {
    if (FileTypeOf(at + "/files.xml") == 1) {
      data.folder = at;
      break;
    }
    if (at == "/" || at == ".") break;
  }
  if (data.folder.empty()) {
    findings->push_back({false, "no folder above this file holds 'files.xml', so files, pictures, "
                                "music and messages are not checked"});
    return data;
  }
  // The catalogue is read into the loader's queue, which belongs to the
  // loading screen; whatever it held is put back.
  std::deque<FileEntry> saved;
  // Swapping empties FileQueue for the read and puts the old entries back afterwards, so the
  // loading screen's queue is untouched.
  saved.swap(FileQueue);
  data.catalogue = FileLoader::Read(data.folder + "/files.xml") == 1;
  for (const FileEntry& e : FileQueue) {
    if (e.kind == kEntryImage) {
      // A strip covers consecutive identifiers: id 100 with 4 frames registers 100 to 103; if any
      // size or the frame count is zero, only 100.
      const int count = e.sizeX != 0 && e.sizeY != 0 && e.frames != 0 ? e.frames : 1;
      for (int k = 0; k < count; ++k) data.images.insert(e.id + k);
    } else if (e.kind == kEntrySound) {
      data.sounds.insert(e.id);
    }
  }
  FileQueue.swap(saved);
  if (!data.catalogue)
    findings->push_back({false, "'" + data.folder + "/files.xml' does not load, so pictures and "
                                "music are not checked"});

  std::unique_ptr<xmlNode> messages = xmlNode::Load(data.folder + "/Data/messages.xml");
  if (messages) {
    data.messageCatalogue = true;
    for (const auto& m : messages->children) {
      // One element missing id, title or text makes the whole catalogue unusable, as
      // MessageList::Load also refuses it; identifiers gathered before it remain in the set.
      if (!m->HasAttribute("id") || !m->HasAttribute("title") || !m->HasAttribute("text")) {
        data.messageCatalogue = false;
        break;
      }
      data.messages.insert(TextToInt(m->Attribute("id")->value));
    }
  }
  if (!data.messageCatalogue)
    findings->push_back({false, "'" + data.folder + "/Data/messages.xml' does not load, so "
                                "messages are not checked"});
  return data;
}

bool WholeInteger(const std::string& v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  // Accepts leading blanks, one optional sign, then at least one digit and nothing after: " -12"
  // passes, "12 " and "+" fail.
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  const size_t digits = i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
  return i > digits && i == v.size();
}

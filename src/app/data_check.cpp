/*
 * Checks data files for the command line. Each file is read with the game's XML reader and then
 * routed to a checker by its file name or root element. Findings are printed to `out` through a
 * Reporter that counts only errors, so warnings never fail a file. The catalogue check runs the
 * game's own catalogue reader with the shared FileQueue and data folder swapped out and then put
 * back. It then loads each queued entry to see that it decodes, and frees it at once.
 */
#include "app/data_check.h"

#include <unistd.h>

#include <climits>
#include <map>
#include <memory>

#include "data/file_loader.h"
#include "data/xml_node.h"
#include "level/level_check.h"
#include "persist/extras_file.h"
#include "persist/persist_check.h"
#include "platform/services.h"
#include "screens/quest_check.h"
#include "ui/data_folder_view.h"
#include "ui/message_check.h"

namespace {

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One Reporter is made per file, so `errors` counts that file's errors only and decides its "ok"
// line and the exit status.
struct Reporter {
  std::FILE* out;
  std::string file;
  int errors = 0;
  void Error(const std::string& what) {
    std::fprintf(out, "%s: %s\n", file.c_str(), what.c_str());
    ++errors;
  }
  void Warning(const std::string& what) {
    std::fprintf(out, "%s: warning: %s\n", file.c_str(), what.c_str());
  }
  // FILE:LINE: when the finding has a line.
  void Report(const CheckFinding& f) {
    const std::string where = f.line > 0 ? file + ":" + IntToText(f.line) : file;
    std::fprintf(out, "%s: %s%s\n", where.c_str(), f.error ? "" : "warning: ", f.text.c_str());
    if (f.error) ++errors;
  }
};

// Reads by the absolute `path` but reports the failure under `shown`, the name the user gave, as
// "shown:line:column: message".
bool ParseOrReport(const std::string& path, const std::string& shown, Reporter& r,
                   std::unique_ptr<xmlNode>* root) {
  XmlError error;
  *root = xmlNode::LoadWithReport(path, &error);
  if (*root) return true;
  std::fprintf(r.out, "%s:%d:%d: %s\n", shown.c_str(), error.line, error.column,
               error.message.c_str());
  ++r.errors;
  return false;
}

const char* KindName(int kind) {
  switch (kind) {
    case kEntryFont: return "font";
    case kEntryImage: return "image";
    case kEntrySound: return "audio";
    default: return "entry";
  }
}

// Everything the loading screen would do with the catalogue, without
// registering anything: the catalogue is refused, or an entry fails to load
// (a missing or undecodable file, an identifier already taken).
void CheckCatalogue(const std::string& path, const xmlNode& root, Reporter& r) {
  // First pass, before anything is loaded: any image, font or audio element without both "id" and
  // "path" is reported. Elements with other names are skipped here.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode* e = root.Child(i);
    if (e->name != "image" && e->name != "font" && e->name != "audio") continue;
    for (const char* attribute : {"id", "path"}) {
      if (!e->HasAttribute(attribute))
        r.Error("element " + IntToText(i + 1) + " ('" + e->name + "') has no '" + attribute +
                "' attribute, so the game refuses the whole catalogue");
    }
  }
  // After the parse has succeeded the count starts at zero, so any error here comes from the pass
  // above. Loading stops there, and the data folder and queue have not yet been touched.
  if (r.errors) return;
  if (root.ChildCount() == 0) {
    r.Error("the root element has no elements, so the game refuses it");
    return;
  }

  // The queue is swapped out so the entries already pending survive, and the reader fills an empty
  // queue. Its entries are then moved into `entries` and the old queue is put back. The data
  // folder is pointed at the catalogue's own folder for the read and the loads, and restored at
  // the end.
  std::deque<FileEntry> saved;
  saved.swap(FileQueue);
  std::string savedData = DataFolder();
  SetDataFolder(FolderOf(path));
  if (!FileLoader::Read(path)) r.Error("the game does not accept this catalogue");
  std::deque<FileEntry> entries;
  entries.swap(FileQueue);
  FileQueue.swap(saved);

  struct Range {
    int first, count;
    std::string path;
  };
  std::vector<Range> images;
  std::map<int, std::string> fonts, sounds;
  for (const FileEntry& entry : entries) {
    const std::string what =
        std::string(KindName(entry.kind)) + " " + IntToText(entry.id) + " ('" + entry.path + "')";
    if (FileTypeOf(entry.path) != 1) {
      r.Error(what + ": the file does not exist");
      continue;
    }
    if (entry.kind == kEntryImage) {
      // An image is a strip only when all three of sizeX, sizeY and frames are non-zero. It then
      // owns `frames` consecutive identifiers; otherwise it owns one.
      bool strip = entry.sizeX != 0 && entry.sizeY != 0 && entry.frames != 0;
      int count = strip ? entry.frames : 1;
      bool taken = false;
      for (const Range& earlier : images) {
        // Example: an earlier strip with first 10 and count 4 covers 10 to 13. An entry with id 12
        // is an error and is skipped. An entry with id 8 and count 3 covers 8 to 10, so it only
        // draws a warning.
        bool firstInside = entry.id >= earlier.first && entry.id < earlier.first + earlier.count;
        if (firstInside) {
          r.Error(what + ": identifier " + IntToText(entry.id) + " is already registered by '" +
                  earlier.path + "'");
          taken = true;
          break;
        }
        if (entry.id < earlier.first + earlier.count && earlier.first < entry.id + count)
          r.Warning(what + ": its identifiers " + IntToText(entry.id) + " to " +
                    IntToText(entry.id + count - 1) + " overlap those of '" + earlier.path +
                    "'; the earlier one answers for the shared ones");
      }
      if (taken) continue;
      // The picture is loaded only to prove that it decodes, and is deleted straight away.
      Image* image = strip ? LoadImageStrip(entry.path, entry.sizeX, entry.sizeY, 0, entry.frames, -1)
                           : LoadImageFile(entry.path, -1);
      if (!image) {
        r.Error(what + (strip ? ": the picture does not decode or holds fewer than " +
                                    IntToText(entry.frames) + " cells of " +
                                    IntToText(entry.sizeX) + " by " + IntToText(entry.sizeY)
                              : ": the picture does not decode"));
        continue;
      }
      delete image;
      images.push_back({entry.id, count, entry.path});
    } else if (entry.kind == kEntryFont || entry.kind == kEntrySound) {
      // Fonts and sounds each have their own identifier space, kept separate from the image
      // ranges.
      std::map<int, std::string>& ids = entry.kind == kEntryFont ? fonts : sounds;
      auto earlier = ids.find(entry.id);
      if (earlier != ids.end()) {
        r.Error(what + ": identifier " + IntToText(entry.id) + " is already registered by '" +
                earlier->second + "'");
        continue;
      }
      bool loads;
      if (entry.kind == kEntryFont) {
        Font* font = LoadFontFile(entry.path, entry.sizeX, 4);
        loads = font != nullptr;
        delete font;
      } else {
        // Music decodes in the background; damage may show only there.
        Sound* sound = LoadSoundFile(entry.path, entry.loop);
        loads = sound != nullptr && sound->WaitUntilDecoded();
        delete sound;
      }
      if (!loads) {
        r.Error(what + (entry.kind == kEntryFont ? ": the font does not load at size " +
                                                       IntToText(entry.sizeX)
                                                 : ": the sound does not decode"));
        continue;
      }
      // An identifier is recorded only after its file has loaded, so a failed entry does not block
      // a later entry with the same id.
      ids[entry.id] = entry.path;
    }
  }
  SetDataFolder(savedData);
}

}  // namespace

// Returns 1 if any file had at least one error, and 0 otherwise, including when `files` is empty.
int CheckDataFiles(const std::vector<std::string>& files, std::FILE* out) {
  int failed = 0;
  char cwd[PATH_MAX];
  // If the working folder cannot be read, relative names are resolved from ".".
  std::string here = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
  for (const std::string& file : files) {
    // Reported as given, read by its absolute path so that the data folder
    // does not change which file is meant.
    std::string path = !file.empty() && file[0] == '/' ? file : here + "/" + file;
    Reporter r{out, file};
    std::unique_ptr<xmlNode> root;
    if (FileTypeOf(path) != 1) {
      r.Error("no such file");
    } else if (ParseOrReport(path, file, r, &root)) {
      const std::string name = BaseName(file);
      // Dispatch order matters: file names are tested before root elements. A "files.xml" is
      // checked as a catalogue whatever its root, and "messages.xml" is routed before the root
      // "quest" test.
      if (name == "files.xml") {
        CheckCatalogue(path, *root, r);
      } else if (name == "messages.xml") {
        for (const CheckFinding& f : CheckMessageCatalogue(*root)) r.Report(f);
      } else if (name == "quests.xml" || root->name == "quest") {
        // The quest list, and quest files by their root element.
        for (const CheckFinding& f : name == "quests.xml" ? CheckQuestList(*root, path)
                                                          : CheckQuestFile(*root, path))
          r.Report(f);
      } else if (name == kExtrasFileName || root->name == "extras") {
        for (const LineFinding& f : CheckExtrasTree(*root)) r.Report({f.error, f.text, f.line});
      } else if (root->name == "options" || root->name == "profile") {
        // Settings and profile files, recognised by their root element.
        PersistFindings found = root->name == "options" ? CheckSettingsTree(*root)
                                                        : CheckProfileTree(*root, name);
        for (const std::string& e : found.errors) r.Error(e);
        for (const std::string& w : found.warnings) r.Warning(w);
      } else if (LooksLikeLevelFile(*root)) {
        for (const CheckFinding& f : CheckLevelFile(*root, path).findings) r.Report(f);
      }
    }
    if (r.errors == 0) std::fprintf(out, "%s: ok\n", file.c_str());
    else ++failed;
  }
  return failed ? 1 : 0;
}

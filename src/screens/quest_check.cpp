/*
 * Checks a quest list and its quest files the way the game reads them. Errors mark what the game
 * refuses; warnings mark what it accepts but handles in an unexpected way. Missing required
 * attributes are reported first and end the check, because the later steps read those attributes.
 * Values, duplicate ids, named files, and the catalogue's pictures, sounds and messages are
 * checked next, against the data folder that FindDataFolder finds. From each nested quest or level
 * check, only the first error is passed up, as a warning.
 */
#include "screens/quest_check.h"

#include <algorithm>
#include <map>
#include <memory>

#include "data/xml_node.h"
#include "level/level_check.h"
#include "persist/profile_file.h"
#include "platform/services.h"
#include "ui/data_folder_view.h"

namespace {

// The quest list's button of a quest shows its map picture's id plus this.
constexpr int kQuestButtonOffset = 16;
// The game's screen, on which the markers stand.
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
// A marker this high puts its panel at y 0, which the panel drawing takes
// as "centre on the screen".
constexpr int kCentredPanelY = 48;

// Appends findings to the caller's vector, with the flag true for an error and false for a
// warning.
class Findings {
 public:
  explicit Findings(std::vector<CheckFinding>* out) : out_(out) {}
  void Error(const std::string& text) { out_->push_back({true, text}); }
  void Warning(const std::string& text) { out_->push_back({false, text}); }

  // The attribute's value as the game reads it, with a warning when the
  // game reads less than the whole value.
  int Integer(const std::string& where, const xmlNode& e, const char* name) {
    // The attribute must exist: callers check HasAttribute first, or rely on the earlier pass over
    // required attributes.
    const std::string& v = e.Attribute(name)->value;
    const int n = TextToInt(v);
    // The warning quotes both the attribute's text and the number TextToInt makes of it.
    if (!WholeInteger(v))
      Warning(where + ": '" + name + "' is \"" + v + "\", which the game reads as " +
              IntToText(n));
    return n;
  }

 private:
  std::vector<CheckFinding>* out_;
};

std::string Describe(int index, const xmlNode& e) {
  // The element number is 1-based: child 0 is "element 1".
  std::string what = "element " + IntToText(index + 1) + " ('" + e.name + "'";
  if (const xmlAttribute* name = e.Attribute("name")) what += ", \"" + name->value + "\"";
  return what + ")";
}

void CheckSecretNumber(Findings& f, const std::string& where, const char* attribute, int n,
                       const char* locks) {
  // Only secret numbers from 1 to kSecretSlots can ever be owned by a profile.
  if (n < 1 || n > kSecretSlots)
    f.Warning(where + ": " + attribute + " " + IntToText(n) + " is not a secret a profile can "
              "own (1 to " + IntToText(kSecretSlots) + "), so " + locks + " stays locked");
}

// A level file the quest names: the game must load it, and load it whole.
void CheckNamedLevel(Findings& f, const std::string& where, const std::string& file,
                     const std::string& path) {
  std::unique_ptr<xmlNode> level = xmlNode::Load(path);
  if (!level) {
    f.Warning(where + ": the level file '" + file +
              "' does not parse; starting this level ends the game");
    return;
  }
  const LevelCheck check = CheckLevelFile(*level, path);
  // Only the level check's first error is reported. Its warnings are dropped.
  auto error = std::find_if(check.findings.begin(), check.findings.end(),
                            [](const CheckFinding& c) { return c.error; });
  if (error == check.findings.end()) return;
  const std::string why = "line " + IntToText(error->line) + ": " + error->text;
  // When check.loads is false the game refuses the level file; otherwise the game loads it but
  // stops at the error.
  if (!check.loads)
    f.Warning(where + ": the game refuses the level file '" + file + "' (" + why +
              "); starting this level ends the game");
  else
    f.Warning(where + ": the level file '" + file + "' is cut short (" + why + ")");
}

}  // namespace

std::vector<CheckFinding> CheckQuestList(const xmlNode& root, const std::string& path) {
  std::vector<CheckFinding> out;
  Findings f(&out);
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    // Every child of the list needs all five attributes, whatever its element name.
    for (const char* attribute : {"id", "name", "filename", "image", "info"}) {
      if (!e.HasAttribute(attribute))
        f.Error(Describe(i, e) + " has no '" + attribute +
                "' attribute, so the game refuses the quest list");
    }
  }
  // Any error returns here, before the later steps can read attributes that may be missing.
  if (!out.empty()) return out;
  if (root.ChildCount() == 0) f.Warning("the list holds no quests, so there is nothing to play");

  DataFolderView data = FindDataFolder(path, &out);
  std::map<int, int> ids;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    const std::string where = Describe(i, e);
    const int id = f.Integer(where, e, "id");
    const int image = f.Integer(where, e, "image");
    // The map keeps the first element of each id, so a later duplicate names that first element.
    if (ids.count(id))
      f.Warning(where + ": quest " + IntToText(id) + " is already element " +
                IntToText(ids[id] + 1) + "; both share one entry of the profile");
    else
      ids[id] = i;
    if (e.HasAttribute("secret"))
      CheckSecretNumber(f, where, "secret", f.Integer(where, e, "secret"), "the quest");
    // Without a data folder the rest of this element is skipped, both the file check and the
    // catalogue check.
    if (data.folder.empty()) continue;
    const std::string file = e.Attribute("filename")->value;
    if (FileTypeOf(data.Resolve(file)) != 1) {
      f.Warning(where + ": the quest file '" + file +
                "' does not exist; choosing this quest ends the game");
    } else {
      std::unique_ptr<xmlNode> quest = xmlNode::Load(data.Resolve(file));
      std::vector<CheckFinding> inner;
      if (quest) inner = CheckQuestFile(*quest, data.Resolve(file));
      auto error = std::find_if(inner.begin(), inner.end(),
                                [](const CheckFinding& c) { return c.error; });
      // When the quest parsed, reaching the warning means error is a real finding, so error->text
      // can be read.
      if (!quest || error != inner.end())
        f.Warning(where + ": the game refuses the quest file '" + file +
                  "' (" + (quest ? error->text : std::string("it does not parse")) +
                  "); choosing this quest ends the game");
    }
    if (data.catalogue) {
      if (!data.images.count(image))
        f.Warning(where + ": the catalogue has no picture " + IntToText(image) +
                  " for the quest map");
      // A quest's button picture is its map picture plus 16: map 2001 needs button 2017.
      if (!data.images.count(image + kQuestButtonOffset))
        f.Warning(where + ": the catalogue has no picture " +
                  IntToText(image + kQuestButtonOffset) + " for the quest's button");
    }
  }
  return out;
}

std::vector<CheckFinding> CheckQuestFile(const xmlNode& root, const std::string& path) {
  std::vector<CheckFinding> out;
  Findings f(&out);
  // The game reads the levels in order and gives up at the first one that
  // lacks a required attribute.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    // Elements other than "level" need no attributes to pass this first step.
    if (e.name != "level") continue;
    bool complete = true;
    for (const char* attribute : {"id", "name", "filename", "x", "y"}) {
      if (!e.HasAttribute(attribute)) {
        f.Error(Describe(i, e) + " has no '" + attribute +
                "' attribute, so the game refuses the quest file");
        complete = false;
      }
    }
    // The check returns after the first incomplete level, as the game stops there; later levels
    // are not checked.
    if (!complete) return out;
  }

  DataFolderView data = FindDataFolder(path, &out);
  // Quest::LoadQuestFile sets the music ids only when the attribute is present, so a missing one
  // keeps the music of the quest loaded before.
  const auto sound = [&](const char* attribute, const char* what) {
    if (!root.HasAttribute(attribute)) {
      f.Warning(std::string("the root has no '") + attribute + "', so " + what +
                " is the one of the quest before");
      return;
    }
    const int id = f.Integer("the root", root, attribute);
    if (data.catalogue && !data.sounds.count(id))
      f.Warning(std::string("the root's '") + attribute + "' " + IntToText(id) +
                " is not a sound of the catalogue");
  };
  sound("level_music", "the levels' music");
  sound("quest_music", "the map's music");
  if (root.HasAttribute("message")) {
    const int id = f.Integer("the root", root, "message");
    if (data.messageCatalogue && !data.messages.count(id))
      f.Warning("the root's 'message' " + IntToText(id) + " is not in the message catalogue");
  }

  std::map<int, int> ids;
  int levels = 0;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    const std::string where = Describe(i, e);
    if (e.name == "secret") {
      if (!e.HasAttribute("id") || !e.HasAttribute("tokens")) {
        f.Warning(where + " needs both 'id' and 'tokens'; the game ignores it");
        continue;
      }
      const int id = f.Integer(where, e, "id");
      // "tokens" is read only so that a partly numeric value is reported.
      f.Integer(where, e, "tokens");
      if (data.messageCatalogue && !data.messages.count(id))
        f.Warning(where + ": message " + IntToText(id) + " is not in the message catalogue");
      continue;
    }
    if (e.name != "level") {
      f.Warning(where + ": the game skips elements other than 'level' and 'secret'");
      continue;
    }
    ++levels;
    const int id = f.Integer(where, e, "id");
    const int x = f.Integer(where, e, "x");
    const int y = f.Integer(where, e, "y");
    if (ids.count(id))
      f.Warning(where + ": level " + IntToText(id) + " is already element " +
                IntToText(ids[id] + 1) + "; both share one entry of the profile");
    else
      ids[id] = i;
    // The y-48 case is checked only for markers that are on the screen.
    if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH)
      f.Warning(where + ": the marker at (" + IntToText(x) + ", " + IntToText(y) +
                ") is off the " + IntToText(kScreenW) + " by " + IntToText(kScreenH) + " screen");
    else if (y == kCentredPanelY)
      f.Warning(where + ": at y " + IntToText(y) +
                " the level's panel is drawn in the middle of the screen, not beside the marker");
    // A cost attribute of any value leaves the level locked until it is unlocked by a click,
    // unless the profile already has an entry for it.
    if (e.HasAttribute("cost") && f.Integer(where, e, "cost") <= 0)
      f.Warning(where + ": a 'cost' of " + e.Attribute("cost")->value +
                " still locks the level until it is clicked");
    for (const char* attribute : {"secret", "additional_secret"}) {
      if (e.HasAttribute(attribute))
        CheckSecretNumber(f, where, attribute, f.Integer(where, e, attribute), "the level");
    }
    // Level files can be found and checked only when a data folder resolves their paths.
    if (!data.folder.empty()) {
      const std::string file = e.Attribute("filename")->value;
      if (FileTypeOf(data.Resolve(file)) != 1)
        f.Warning(where + ": the level file '" + file +
                  "' does not exist; starting this level ends the game");
      else
        CheckNamedLevel(f, where, file, data.Resolve(file));
    }
  }
  if (levels == 0) f.Warning("the quest has no levels");
  return out;
}

/*
 * Checks settings, profile and extras files for the data-file checker. It runs the game's own
 * readers on the parsed tree into throwaway data and turns their notes into errors and warnings.
 * The settings and profile checks then add warnings the readers never give: numbers whose text
 * differs from what is read ("007" read as 7), volumes outside 0 to 1, attributes outside the
 * known lists, and a profile whose inner name differs from its file's name.
 */
#include "persist/persist_check.h"

#include <cstdlib>

#include "data/xml_node.h"
#include "persist/extras_file.h"
#include "persist/profile_file.h"
#include "persist/profile_names.h"
#include "persist/settings_file.h"
#include "platform/services.h"

namespace {

// True when the reader's lenient conversion reads the whole text.
bool PlainInteger(const std::string& text) {
  // A leading sign is skipped; a sign alone, or empty text, then fails the length test.
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // The digits must also survive a round trip through TextToInt and IntToText, minus a leading
  // '+'. "+5" passes as "5", while "007" becomes "7" and fails, so its warning says it is read as
  // 7.
  return IntToText(TextToInt(text)) == (text[0] == '+' ? text.substr(1) : text);
}

bool PlainNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // strtod must consume the whole text. Leading blanks are refused separately because strtod would
  // skip them: "0.5" passes, but " 0.5" and "0.5x" do not.
  return end && *end == '\0' && text[0] != ' ' && text[0] != '\t';
}

void CheckInteger(const std::string& where, const std::string& attribute, const std::string& text,
                  PersistFindings* f) {
  if (!PlainInteger(text))
    f->warnings.push_back(where + ": " + attribute + " \"" + text + "\" is read as " +
                          IntToText(TextToInt(text)));
}

std::string Element(const xmlNode& e, int index) {
  return "element " + IntToText(index + 1) + " ('" + e.name + "')";
}

// Attributes the reader does not look at.
void CheckAttributes(const xmlNode& e, const std::string& where,
                     std::initializer_list<const char*> known, PersistFindings* f) {
  for (const xmlAttribute& a : e.attributes) {
    bool used = false;
    for (const char* k : known) used = used || a.name == k;
    if (!used)
      f->warnings.push_back(where + ": attribute '" + a.name + "' is not read; it is ignored");
  }
}

void CheckIntegers(const xmlNode& e, const std::string& where,
                   std::initializer_list<const char*> numeric, PersistFindings* f) {
  for (const char* n : numeric) {
    if (const xmlAttribute* a = e.Attribute(n)) CheckInteger(where, n, a->value, f);
  }
}

}  // namespace

PersistFindings CheckSettingsTree(const xmlNode& root) {
  PersistFindings f;
  SettingsData data;
  ReadNotes notes;
  // A reader failure is an error, but checking goes on with the settings read before the stop.
  if (!ReadSettingsTree(root, &data, &notes)) {
    f.errors.push_back(notes.error + ": the game stops reading there, and replaces the file at "
                       "shutdown");
  }
  for (const std::string& note : notes.ignored) f.warnings.push_back(note);
  for (const SettingsData::Setting& s : data.settings) {
    switch (s.kind) {
      case SettingsData::Setting::kProfile:
        if (!IsProfileNameAllowed(s.text))
          f.warnings.push_back("the profile name '" + s.text + "' " + ProfileNameProblem(s.text) +
                               ", so the game loads no profile for it");
        break;
      case SettingsData::Setting::kSoundVolume:
      case SettingsData::Setting::kMusicVolume: {
        const char* which = s.kind == SettingsData::Setting::kSoundVolume ? "sound_volume"
                                                                           : "music_volume";
        const double value = TextToFloat(s.text);
        if (!PlainNumber(s.text)) {
          f.warnings.push_back(std::string(which) + " \"" + s.text + "\" is read as " +
                               DoubleToText(value));
        } else if (!(value >= 0.0 && value <= 1.0)) {
          f.warnings.push_back(std::string(which) + " " + s.text + " is outside 0 to 1");
        }
        break;
      }
      case SettingsData::Setting::kRenderer:
        CheckInteger("graphics", "renderer", s.text, &f);
        break;
      case SettingsData::Setting::kFullScreen:
        // Any other text is warned about with its effect. A text converting to a non-zero number
        // means full screen, so "2" reads as 1.
        if (s.text != "0" && s.text != "1")
          f.warnings.push_back("graphics: fullscreen \"" + s.text + "\" is read as " +
                               (TextToInt(s.text) != 0 ? "1 (full screen)" : "0 (a window)"));
        break;
    }
  }
  return f;
}

PersistFindings CheckProfileTree(const xmlNode& root, const std::string& fileName) {
  PersistFindings f;
  const std::string fileProfile = ProfileNameOfFile(fileName);
  // An empty result means the file name is not one the game loads by; the contents are still
  // checked.
  if (fileProfile.empty())
    f.warnings.push_back("'" + fileName +
                         "' is not a name the game loads a profile by (NAME.usr, NAME in UTF-8, "
                         "an accepted name)");
  ProfileData data;
  // Preset to the name taken from the file name, as LoadParsedProfile does with the name it loads
  // by.
  data.name = fileProfile;
  ReadNotes notes;
  if (!ReadProfileTree(root, &data, &notes))
    f.errors.push_back(notes.error + ": the game stops reading there, keeps only what came "
                       "before, and moves the file aside as '" + fileName +
                       ".unreadable' when it next saves the profile");
  for (const std::string& note : notes.ignored) f.warnings.push_back(note);
  // Warned only when both names are known and differ.
  if (!fileProfile.empty() && !data.name.empty() && data.name != fileProfile)
    f.warnings.push_back("the profile inside is named '" + data.name +
                         "': the game loads it under that name and saves it as '" +
                         ProfileFileName(data.name) + "'");

  // Each list names the attributes taken as read; any other attribute is warned about, and the
  // numeric subset is checked for plain integers.
  CheckAttributes(root, "the root element", {"name", "tokens", "total_tokens", "won", "credits"}, &f);
  CheckIntegers(root, "the root element", {"tokens", "total_tokens"}, &f);
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    const std::string where = Element(e, i);
    if (e.name == "dog") {
      CheckAttributes(e, where, {"range", "speed"}, &f);
      CheckIntegers(e, where, {"range", "speed"}, &f);
    } else if (e.name == "control") {
      CheckAttributes(e, where, {"left", "right", "up", "down", "action"}, &f);
      CheckIntegers(e, where, {"left", "right", "up", "down", "action"}, &f);
    } else if (e.name == "message" || e.name == "secret" || e.name == "powerup") {
      CheckAttributes(e, where, {"id"}, &f);
      CheckIntegers(e, where, {"id"}, &f);
    } else if (e.name == "quest") {
      CheckAttributes(e, where, {"id", "tokens", "total_tokens"}, &f);
      CheckIntegers(e, where, {"id", "tokens", "total_tokens"}, &f);
      for (int j = 0; j < e.ChildCount(); ++j) {
        const xmlNode& l = *e.Child(j);
        // Only "level" children of a quest are checked. j still counts every child, so the
        // position in the warning matches the file.
        if (l.name != "level") continue;
        const std::string at = where + ", its " + Element(l, j);
        CheckAttributes(l, at, {"id", "score", "rank"}, &f);
        CheckIntegers(l, at, {"id", "score", "rank"}, &f);
      }
    }
  }
  return f;
}

std::vector<LineFinding> CheckExtrasTree(const xmlNode& root) {
  std::vector<LineFinding> found;
  ExtrasData data;
  std::vector<ExtrasNote> notes;
  // ReadExtrasTree fails only at a wrong root element, after its one note, so this gives a single
  // error.
  if (!ReadExtrasTree(root, &data, &notes)) {
    for (const ExtrasNote& n : notes)
      found.push_back({true, n.text + ": the game uses none of the file and keeps it as it is",
                       n.line});
    return found;
  }
  // Otherwise each note is a warning, since the game still applies the rest of the file.
  for (const ExtrasNote& n : notes)
    found.push_back({false, n.text + " (the game keeps the file as it is)", n.line});
  return found;
}

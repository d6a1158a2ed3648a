/*
 * Loads, checks and saves the extras settings held in the global Extras. ReadExtras runs at
 * start-up: it resets Extras to defaults, parses the file, and lets ReadExtrasTree apply each
 * usable value while noting everything it skips. Any note, or a parse failure, sets KeepFile.
 * WriteExtras at shutdown then leaves the player's file untouched instead of writing FormatExtras
 * of Extras, so ReadExtras must run before WriteExtras.
 */
#include "persist/extras_file.h"

#include <cstdio>

#include "core/globals.h"
#include "core/logging.h"
#include "data/xml_node.h"
#include "persist/safe_file.h"
#include "platform/key_names.h"
#include "platform/services.h"

ExtrasData Extras;

namespace {

// Set when the file read at start-up had something the game could not use.
bool KeepFile = false;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void Note(std::vector<ExtrasNote>* notes, int line, const std::string& text) {
  notes->push_back({line, text});
}

// The attributes of `e` other than `known`, each noted as read past.
void NoteUnknownAttributes(const xmlNode& e, const std::string& where,
                           std::initializer_list<const char*> known,
                           std::vector<ExtrasNote>* notes) {
  // Names are compared exactly. With an empty `known` list every attribute is noted, as is done
  // for the root element.
  for (const xmlAttribute& a : e.attributes) {
    bool used = false;
    for (const char* k : known) used = used || a.name == k;
    if (!used)
      Note(notes, e.line, where + ": attribute '" + a.name + "' is not known; it is ignored");
  }
}

// A rejected name leaves data->restartKey as it was, and the note names that key. Escape is
// refused as well as unknown names.
void ReadRestartKey(const std::string& text, int line, ExtrasData* data,
                    std::vector<ExtrasNote>* notes) {
  const int code = KeyCodeOfName(text);
  if (code < 0) {
    Note(notes, line, "restart key " + Quoted(text) + " is not a key name the game knows; " +
                          KeyName(data->restartKey) + " restarts");
  } else if (code == kKeyEscape) {
    Note(notes, line, "restart key " + Quoted(text) + " opens the level's menu; " +
                          KeyName(data->restartKey) + " restarts");
  } else {
    data->restartKey = code;
  }
}

void ReadGameSpeed(const std::string& text, int line, ExtrasData* data,
                   std::vector<ExtrasNote>* notes) {
  // Only text equal to the IntToText form of one of kGameSpeeds is taken. "100" passes, but
  // "100.0" or "0100" is noted and the previous speed stays.
  for (int speed : kGameSpeeds) {
    if (text == IntToText(speed)) {
      data->gameSpeed = speed;
      return;
    }
  }
  Note(notes, line, "game speed " + Quoted(text) + " is not 100, 85 or 70; the game runs at " +
                        IntToText(data->gameSpeed));
}

void ReadScaling(const std::string& text, int line, ExtrasData* data,
                 std::vector<ExtrasNote>* notes) {
  // Only the exact texts "0" and "1" count; "true" or "01" is noted and the flag keeps its value.
  if (text == "0" || text == "1") {
    data->wholeNumberScaling = text == "1" ? 1 : 0;
    return;
  }
  Note(notes, line, "whole_number_scaling " + Quoted(text) + " is not 0 or 1; it stays " +
                        (data->wholeNumberScaling ? "on" : "off"));
}
}  // namespace

bool ReadExtrasTree(const xmlNode& root, ExtrasData* data, std::vector<ExtrasNote>* notes) {
  if (root.name != "extras") {
    Note(notes, root.line, "the root element is '" + root.name + "', not 'extras'");
    return false;
  }
  NoteUnknownAttributes(root, "the root element", {}, notes);
  // Children are read in order, so a later "keys", "game" or "display" element overrides what an
  // earlier one of the same name set.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    const std::string where = "element " + IntToText(i + 1) + " ('" + e.name + "')";
    if (e.name == "keys") {
      if (const xmlAttribute* a = e.Attribute("restart"))
        ReadRestartKey(a->value, e.line, data, notes);
      NoteUnknownAttributes(e, where, {"restart"}, notes);
    } else if (e.name == "game") {
      if (const xmlAttribute* a = e.Attribute("speed"))
        ReadGameSpeed(a->value, e.line, data, notes);
      NoteUnknownAttributes(e, where, {"speed"}, notes);
    } else if (e.name == "display") {
      if (const xmlAttribute* a = e.Attribute("whole_number_scaling"))
        ReadScaling(a->value, e.line, data, notes);
      NoteUnknownAttributes(e, where, {"whole_number_scaling"}, notes);
    } else {
      Note(notes, e.line, where + " is not an extras setting; it is ignored");
    }
  }
  return true;
}

int ReadExtras(const std::string& path) {
  const std::string file = ResolvePath(path);
  KeepFile = false;
  // What the file does not say (all of it, when there is none) is the default.
  Extras = ExtrasData();
  // FileTypeOf gives 0 when nothing is at the path. Then the defaults stand and the call succeeds.
  if (FileTypeOf(file) == 0) return 1;
  XmlError error;
  std::unique_ptr<xmlNode> root;
  // A folder at the path is reported like a parse error, without a position.
  if (FileTypeOf(file) == 2) {
    error.message = "it is a folder";
  } else {
    root = xmlNode::LoadWithReport(file, &error);
  }
  std::vector<ExtrasNote> notes;
  if (!root) {
    // An error line of 0 means no position is known, and the prefix stays empty.
    const std::string where = error.line > 0 ? "line " + IntToText(error.line) + ", column " +
                                                   IntToText(error.column) + ": "
                                             : "";
    Log("# Extras file '" + path + "' not valid: " + where + error.message);
  } else {
    // The result is not needed: a wrong root element leaves a note, and any note makes the file
    // kept.
    ReadExtrasTree(*root, &Extras, &notes);
    for (const ExtrasNote& n : notes)
      Log("# Extras file '" + path + "'" + (n.line > 0 ? " line " + IntToText(n.line) : "") +
          ": " + n.text);
    if (notes.empty()) return 1;
  }
  // Reached on a parse failure or when any note was made.
  KeepFile = true;
  Log("# The extras file is kept as it is; the game does not write it this time.");
  std::fprintf(stderr,
               "Fleecewick: the extras file '%s' has settings the game cannot use (see "
               "Fleecewick.log); it is kept as it is\n",
               path.c_str());
  return 0;
}

std::string FormatExtras(const ExtrasData& data) {
  std::string out = "<?xml version=\"1.0\"?>\r\n<extras>\r\n";
  // The key is written as a name rather than a code, the form ReadRestartKey expects.
  out += "  <keys restart=" + Quoted(KeyName(data.restartKey)) + "/>\r\n";
  out += "  <game speed=" + Quoted(IntToText(data.gameSpeed)) + "/>\r\n";
  out += "  <display whole_number_scaling=" + Quoted(data.wholeNumberScaling ? "1" : "0") +
         "/>\r\n";
  out += "</extras>\r\n";
  return out;
}

int WriteExtras(const std::string& path) {
  // Returns 1 without writing while the start-up file is kept, so the player's text is not
  // replaced in this run.
  if (KeepFile) return 1;
  std::string why;
  if (WriteFileSafely(ResolvePath(path), FormatExtras(Extras), &why)) return 1;
  Log("# Could not write file '" + path + "'!");
  Log(" - " + why);
  return 0;
}

void ResetExtras() {
  Extras = ExtrasData();
  KeepFile = false;
}

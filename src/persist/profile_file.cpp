/*
 * Converts between a parsed profile XML tree and ProfileData, and compares two ProfileData values.
 * ReadProfileTree first checks the root's required attributes, then walks the children in file
 * order and dispatches on each element's name. A problem that stops the read puts its reason in
 * notes->error and returns 0; by then, data keeps whatever was already read into it. A problem it
 * can tolerate is added to notes->ignored and the read goes on. FormatProfile writes the same
 * elements with the reader's id rules: secrets by zero-based index, power-ups numbered from 1.
 */
#include "persist/profile_file.h"

#include <algorithm>

#include "data/xml_node.h"
#include "persist/profile_names.h"
#include "platform/services.h"

// Compares the listed fields in turn; the fixed secret and power-up arrays are compared element by
// element over their slot counts.
bool ProfileData::operator==(const ProfileData& o) const {
  return name == o.name && spendableTokens == o.spendableTokens && totalTokens == o.totalTokens &&
         gameWon == o.gameWon && creditsShown == o.creditsShown && rangeLevel == o.rangeLevel &&
         speedLevel == o.speedLevel && keyLeft == o.keyLeft && keyRight == o.keyRight &&
         keyUp == o.keyUp && keyDown == o.keyDown && keyAction == o.keyAction &&
         quests == o.quests && shownMessages == o.shownMessages &&
         std::equal(secrets, secrets + kSecretSlots, o.secrets) &&
         std::equal(powerupsTaken, powerupsTaken + kPowerupSlots, o.powerupsTaken);
}

namespace {

// The first of `names` that the element lacks, or null.
const char* MissingAttribute(const xmlNode& node, std::initializer_list<const char*> names) {
  // Checks names in list order, so the error names the first one missing: a root with only "name"
  // reports "tokens".
  for (const char* name : names) {
    if (!node.HasAttribute(name)) return name;
  }
  return nullptr;
}

std::string Describe(const xmlNode& node, int index) {
  // The loop index is zero-based but is shown one-based, so index 0 of a dog element reads
  // "element 1 ('dog')".
  return "element " + IntToText(index + 1) + " ('" + node.name + "')";
}

// Returns 0 so that callers can write `return Stop(...)` and pass the failure result straight up.
int Stop(ReadNotes* notes, const std::string& why) {
  notes->error = why;
  return 0;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

int ReadProfileTree(const xmlNode& root, ProfileData* data, ReadNotes* notes) {
  if (const char* missing = MissingAttribute(root, {"name", "tokens", "total_tokens"}))
    return Stop(notes, "the root element has no '" + std::string(missing) + "' attribute");
  // Attribute() cannot be null here, because MissingAttribute has already confirmed "name" is
  // present.
  const std::string& name = root.Attribute("name")->value;
  const std::string problem = ProfileNameProblem(name);
  if (problem.empty()) {
    data->name = name;
  } else {
    // A rejected name does not fail the read, and data->name keeps its earlier value, which this
    // note quotes. The caller therefore decides which name survives by what it puts in data->name
    // before calling.
    notes->ignored.push_back("the name '" + name + "' in the file " + problem +
                             ", so the profile keeps the name '" + data->name + "'");
  }
  data->spendableTokens = root.IntValue("tokens");
  data->totalTokens = root.IntValue("total_tokens");
  // Only the attribute's presence counts, not its value, and absence does not clear a flag that
  // data already had set.
  if (root.HasAttribute("won")) data->gameWon = 1;
  if (root.HasAttribute("credits")) data->creditsShown = 1;

  // Repeated dog or control elements overwrite earlier ones. Quests and messages are appended to
  // whatever data already holds.
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    const char* missing = nullptr;
    // Captures e and i so that each missing-attribute error names the element it came from.
    auto lacks = [&](const char* attribute) {
      return Stop(notes, Describe(e, i) + " has no '" + attribute + "' attribute");
    };
    if (e.name == "dog") {
      if ((missing = MissingAttribute(e, {"range", "speed"}))) return lacks(missing);
      data->rangeLevel = e.IntValue("range");
      data->speedLevel = e.IntValue("speed");
    } else if (e.name == "quest") {
      if ((missing = MissingAttribute(e, {"id"}))) return lacks(missing);
      ProfileQuest quest;
      quest.id = e.IntValue("id");
      quest.tokens = e.IntValue("tokens");
      quest.totalTokens = e.IntValue("total_tokens");
      for (int j = 0; j < e.ChildCount(); ++j) {
        const xmlNode& l = *e.Child(j);
        const std::string where = Describe(e, i) + ", its " + Describe(l, j);
        // A stray child inside a quest is only noted, whereas an unknown top-level element stops
        // the whole read.
        if (l.name != "level") {
          notes->ignored.push_back(where + " is not a level; it is skipped");
          continue;
        }
        if ((missing = MissingAttribute(l, {"id", "score", "rank"})))
          return Stop(notes, where + " has no '" + missing + "' attribute");
        ProfileLevel level;
        level.id = l.IntValue("id");
        level.score = l.IntValue("score");
        level.rank = l.IntValue("rank");
        quest.levels.push_back(level);
      }
      data->quests.push_back(std::move(quest));
    } else if (e.name == "message") {
      if ((missing = MissingAttribute(e, {"id"}))) return lacks(missing);
      data->shownMessages.push_back(e.IntValue("id"));
    } else if (e.name == "secret") {
      if ((missing = MissingAttribute(e, {"id"}))) return lacks(missing);
      // The file holds the element index, secret number - 1.
      const int id = e.IntValue("id");
      // The index is stored as given, and FormatProfile writes it back unchanged.
      if (id >= 0 && id < kSecretSlots) {
        data->secrets[id] = 1;
      } else {
        notes->ignored.push_back(Describe(e, i) + ": secret id " + IntToText(id) +
                                 " is outside 0 to 31; it is ignored");
      }
    } else if (e.name == "control") {
      // Each key attribute is optional: a present one overwrites its binding and an absent one
      // leaves it as it was. A control element therefore never causes an error.
      struct Binding {
        const char* attribute;
        int* key;
      };
      for (Binding b : {Binding{"left", &data->keyLeft}, Binding{"right", &data->keyRight},
                        Binding{"up", &data->keyUp}, Binding{"down", &data->keyDown},
                        Binding{"action", &data->keyAction}}) {
        if (e.HasAttribute(b.attribute)) *b.key = e.IntValue(b.attribute);
      }
    } else if (e.name == "powerup") {
      if ((missing = MissingAttribute(e, {"id"}))) return lacks(missing);
      const int id = e.IntValue("id");
      // Ids count from 1 in the file and from 0 in the array, so id 1 sets powerupsTaken[0].
      if (id >= 1 && id <= kPowerupSlots) {
        data->powerupsTaken[id - 1] = 1;
      } else {
        notes->ignored.push_back(Describe(e, i) + ": power-up id " + IntToText(id) +
                                 " is outside 1 to 16; it is ignored");
      }
    } else {
      // Elements read before this one stay in data.
      return Stop(notes, Describe(e, i) + " is not a profile element");
    }
  }
  return 1;
}

std::string FormatProfile(const ProfileData& d) {
  std::string out;
  // Every line, including the last, ends with CR LF.
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  // Writes the number in decimal and wraps it in double quotes, e.g. 7 becomes "7".
  auto num = [](long long n) { return Quote(IntToText(n)); };
  line("<?xml version=\"1.0\"?>");
  // won and credits appear only when set, which matches the reader's presence-only test.
  line("<profile name=" + Quote(d.name) + " tokens=" + num(d.spendableTokens) +
       " total_tokens=" + num(d.totalTokens) + (d.gameWon ? " won=\"1\"" : "") +
       (d.creditsShown ? " credits=\"1\"" : "") + ">");
  line("  <control left=" + num(d.keyLeft) + " right=" + num(d.keyRight) + " up=" + num(d.keyUp) +
       " down=" + num(d.keyDown) + " action=" + num(d.keyAction) + "/>");
  line("  <dog range=" + num(d.rangeLevel) + " speed=" + num(d.speedLevel) + "/>");
  for (const ProfileQuest& q : d.quests) {
    line("  <quest id=" + num(q.id) + " tokens=" + num(q.tokens) +
         " total_tokens=" + num(q.totalTokens) + ">");
    for (const ProfileLevel& l : q.levels)
      line("    <level id=" + num(l.id) + " score=" + num(l.score) + " rank=" + num(l.rank) + "/>");
    line("  </quest>");
  }
  for (int id : d.shownMessages) line("  <message id=" + num(id) + "/>");
  for (int i = 0; i < kSecretSlots; ++i) {
    if (d.secrets[i]) line("  <secret id=" + num(i) + "/>");
  }
  for (int i = 0; i < kPowerupSlots; ++i) {
    // Writes i + 1 to undo the reader's id - 1.
    if (d.powerupsTaken[i]) line("  <powerup id=" + num(i + 1) + "/>");
  }
  line("</profile>");
  return out;
}

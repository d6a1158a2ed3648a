/*
 * Checks a level file the way the game reads it and lists errors and warnings, each tied to a
 * source line. CheckLevelFile first demands what the game needs to load the level at all: the name
 * and info attributes and at least one child. Only then does a LevelReader check the root's
 * attributes, read the children in order until one would stop the game's reading, and finally
 * judge the level as a whole from what it gathered. Report appends every finding to the
 * LevelCheck's list and turns attribute text into numbers as the game does. The findings end
 * sorted by line.
 */
#include "level/level_check.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "data/xml_node.h"
#include "level/character.h"
#include "level/character_factory.h"
#include "level/conditions.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "ui/data_folder_view.h"

namespace {

// TimeText divides by this: 15000 ticks are 150 seconds, written 2:30.
constexpr int kTicksPerSecond = 100;
// Right and bottom are exclusive, so a point at kPlayfieldRight is already off the playfield.
constexpr int kPlayfieldRight = kPlayfieldLeft + kPlayfieldWidth;
constexpr int kPlayfieldBottom = kPlayfieldTop + kPlayfieldHeight;

std::string InQuotes(const std::string& text) { return "'" + text + "'"; }

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string ListOf(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // Only the joint before the last item is " and ". With three items, index 1 gets ", " and
    // index 2 gets " and ".
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// Returns the absent names already quoted, in the order given, ready for ListOf.
std::vector<std::string> Missing(const xmlNode& e, std::initializer_list<const char*> names) {
  std::vector<std::string> missing;
  for (const char* name : names) {
    if (!e.HasAttribute(name)) missing.push_back(InQuotes(name));
  }
  return missing;
}

// Characters that need no "w" and "h": the creatures.
bool IsCreature(int id) {
  return id == kDogId || IsSheepKind(id) || id == kWolfId || id == kEagleId || id == kBanditId;
}

// Creatures that walk or fly in from beyond a side edge of the playfield.
bool EntersFromTheSide(int id) { return id == kWolfId || id == kEagleId || id == kBanditId; }

std::string KindName(int id, bool tree) {
  if (id == kDogId) return "dog";
  if (IsSheepKind(id)) return "sheep";
  if (id == kWolfId) return "wolf";
  if (id == kEagleId) return "eagle";
  if (id == kBanditId) return "bandit";
  // The same id reads as "tree" only when ReadCharacter has found a power-up or a disappear
  // attribute on it.
  if (id == kTreeId) return tree ? "tree" : "bush";
  if (id == kFenceId) return "fence";
  if (id == kBarId) return "bar";
  if (id == kSwampId) return "swamp";
  if (id == kGrassId) return "grass";
  return "scenery";
}

// The pictures the catalogue must register for a character: the one its
// collision box comes from, and for scenery every picture it shows.
std::vector<int> PicturesOf(int id, bool tree) {
  if (id == kDogId) return {kDogBoxImage};
  if (IsSheepKind(id)) return {id};
  if (id == kWolfId) return {kWolfBoxImage};
  if (id == kBanditId) return {kBanditBoxImage};
  if (id == kEagleId) return {};
  if (id == kTreeId) {
    // A tree that can be felled goes through all four tree pictures, while a plain bush only shows
    // the bush picture.
    if (tree) return {kBushImage, kTreeImage, kTreeHurtImage, kTreeStumpImage};
    return {kBushImage};
  }
  if (id == kFenceId) return {kFenceImage, kFenceDamagedImage, kFenceBrokenImage, kFenceWreckImage};
  return {id};  // bars, swamps, grass and plain scenery show the picture of their id
}

// Power-up identifiers that do something when collected.
bool IsKnownPowerup(int id) {
  // Three ranges are accepted: 1 to kPowerupSlots, 64 up to but not including 64 + kSecretSlots,
  // and 128 to 131.
  return (id >= 1 && id <= kPowerupSlots) || (id >= 64 && id < 64 + kSecretSlots) ||
         (id >= 128 && id <= 131);
}

// Written as minutes and seconds: one or two digits, a separator, two digits
// of seconds below 60.
bool IsLevelTime(const std::string& t) {
  // The lambda is only called after the size check below, so each index it gets is in range.
  const auto digit = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  if (t.size() != 4 && t.size() != 5) return false;
  // The separator sits three from the end: index 1 in "2:30" and index 2 in "02:30".
  const size_t sep = t.size() - 3;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i != sep && !digit(i)) return false;
  }
  // The separator may be any character except a digit or a space, and the tens of seconds must be
  // below 6. So "1:75" fails and "01.59" passes.
  return !digit(sep) && t[sep] != ' ' && t[t.size() - 2] < '6';
}

std::string TimeText(int ticks) {
  // Seconds are taken from the magnitude so that the sign is written once in front. For example,
  // -6100 ticks are 61 seconds and read -1:01.
  const int seconds = (ticks < 0 ? -ticks : ticks) / kTicksPerSecond;
  return std::string(ticks < 0 ? "-" : "") + IntToText(seconds / 60) + ":" +
         (seconds % 60 < 10 ? "0" : "") + IntToText(seconds % 60);
}

// Appends findings to a list owned by the caller; the leading bool of each finding marks an error.
class Report {
 public:
  explicit Report(std::vector<CheckFinding>* out) : out_(out) {}
  void Error(int line, const std::string& text) { out_->push_back({true, text, line}); }
  void Warning(int line, const std::string& text) { out_->push_back({false, text, line}); }

  // The attribute's value as the game reads it, with a warning when the
  // game reads less than the whole value.
  int Integer(const xmlNode& e, const char* name) {
    // Callers make sure the attribute exists first, because its pointer is used directly.
    const std::string& v = e.Attribute(name)->value;
    const int n = TextToInt(v);
    // The warning quotes both the text and the number read, so it shows what the game will
    // actually use.
    if (!WholeInteger(v))
      Warning(e.line, InQuotes(name) + " is \"" + v + "\", which the game reads as " + IntToText(n));
    return n;
  }
  int Ticks(const xmlNode& e, const char* name) {
    const std::string& v = e.Attribute(name)->value;
    // The ticks come from the game's own reader even for malformed text, so the warning can say
    // what the game makes of it.
    const int ticks = ReadLevelTime(v);
    if (!IsLevelTime(v))
      Warning(e.line, InQuotes(name) + " is \"" + v + "\", which is not minutes and seconds (as "
              "\"02:30\"); the game reads it as " + TimeText(ticks));
    return ticks;
  }
  void UnknownAttributes(const xmlNode& e, std::initializer_list<const char*> known) {
    for (const xmlAttribute& a : e.attributes) {
      bool read = false;
      // Each attribute is compared with every known name, and each one not found gets its own
      // warning.
      for (const char* k : known) read = read || a.name == k;
      if (!read)
        Warning(e.line, "the game does not read the attribute " + InQuotes(a.name) + " of " +
                            InQuotes(e.name));
    }
  }
  void Message(const xmlNode& e, const char* name, const DataFolderView& data) {
    // An absent attribute gives no finding, a message id of 0 is never looked up, and the
    // catalogue lookup happens only when the data folder has a message catalogue.
    if (!e.HasAttribute(name)) return;
    const int id = Integer(e, name);
    if (id != 0 && data.messageCatalogue && !data.messages.count(id))
      Warning(e.line, InQuotes(name) + " " + IntToText(id) + " is not in the message catalogue");
  }

 private:
  std::vector<CheckFinding>* out_;
};

// A character as read, kept for counting dogs and kinds after the reading ends.
struct Placed {
  int id, x, y, line;
};

struct ReadArea {
  int x, y, w, h, line;
};

// Area and number conditions use type and number, a time condition uses limit in ticks, and only
// area conditions fill areas.
struct ConditionRead {
  bool win;
  int kind;  // kAreaConditionId, kNumberConditionId or kTimeConditionId
  int type = 0, number = 0, limit = 0;
  std::vector<ReadArea> areas;
  int line;
};

// The first character that needs a missing picture gives the line reported; later ones only add to
// `more`.
struct MissingPicture {
  std::string kind;
  int line;
  int more = 0;  // further characters that need it
};

std::string PlayfieldText() {
  return "the playfield (" + IntToText(kPlayfieldLeft) + ", " + IntToText(kPlayfieldTop) + ", " +
         IntToText(kPlayfieldWidth) + " by " + IntToText(kPlayfieldHeight) + ")";
}

// Reads a level's elements as the game does, keeping what the checks of the
// whole level need: the characters placed (timed ones included), the
// conditions and the pictures the catalogue lacks.
class LevelReader {
 public:
  // The data folder is found before any reading, so its own findings go into the same list. Its
  // catalogues decide whether the picture and message checks run at all.
  LevelReader(const xmlNode& root, const std::string& path, LevelCheck* out)
      : root_(root), out_(out), r_(&out->findings) {
    data_ = FindDataFolder(path, &out->findings);
  }

  // The children in the game's order, up to the one that stops the reading.
  void ReadChildren() {
    // Children are read strictly in document order, because the game stops at the first unreadable
    // one. stoppedAt records that index, and nothing after it is checked. Unknown element names
    // only warn and do not stop the reading.
    for (int i = 0; i < root_.ChildCount(); ++i) {
      const xmlNode& e = *root_.Child(i);
      bool read = true;
      if (e.name == "character") read = ReadCharacter(i, e);
      else if (e.name == "win" || e.name == "lose") read = ReadCondition(i, e);
      else if (e.name == "rank") read = ReadRank(i, e);
      else
        r_.Warning(e.line, "the game ignores " + InQuotes(e.name) +
                               " elements (it reads 'character', 'win', 'lose' and 'rank')");
      if (!read) {
        out_->stoppedAt = i;
        return;
      }
    }
  }

  // Only warns: it reports unread root attributes, a malformed maxtime, message ids missing from
  // the catalogue, and an end_secret outside 1 to kSecretSlots.
  void CheckRoot() {
    const int line = root_.line;
    r_.UnknownAttributes(root_, {"name", "info", "maxtime", "message", "end_message", "end_secret",
                                 "percent"});
    if (root_.HasAttribute("maxtime")) r_.Ticks(root_, "maxtime");
    r_.Message(root_, "message", data_);
    r_.Message(root_, "end_message", data_);
    if (root_.HasAttribute("end_secret")) {
      const int n = r_.Integer(root_, "end_secret");
      // Zero is excused as no secret, so only nonzero values outside 1 to kSecretSlots warn.
      if (n != 0 && (n < 1 || n > kSecretSlots))
        r_.Warning(line, "'end_secret' " + IntToText(n) + " is not a secret a profile can own (1 to " +
                             IntToText(kSecretSlots) + "), so winning the level unlocks nothing");
    }
  }

  // Must run after ReadChildren, because it judges the characters, conditions and missing pictures
  // gathered there; anything after a stop does not count.
  void CheckWhole() {
    const int line = root_.line;
    int dogs = 0;
    for (const Placed& c : placed_) dogs += c.id == kDogId ? 1 : 0;
    if (dogs == 0)
      r_.Warning(line, "the level places no dog (character " + IntToText(kDogId) +
                           "), so the player has nothing to steer");
    int wins = 0;
    for (const ConditionRead& c : conditions_) wins += c.win ? 1 : 0;
    if (wins == 0)
      r_.Warning(line, "the level has no 'win' condition, so it is won as soon as play begins");
    for (const ConditionRead& c : conditions_) CheckCondition(c);
    // The map yields the missing pictures in ascending picture order; the final sort by line puts
    // each one at its first user.
    for (const auto& [picture, m] : missingPictures_) {
      // The tail says "1 more character" in the singular, a plural count above that, and nothing
      // when no other character needs the picture.
      r_.Warning(m.line, "the catalogue has no picture " + IntToText(picture) + " for the " + m.kind +
                             " placed here" +
                             (m.more == 1   ? " (and for 1 more character)"
                              : m.more > 1 ? " (and for " + IntToText(m.more) + " more characters)"
                                           : ""));
    }
  }

 private:
  // The number of elements after `index`: with 5 children, stopping at index 2 leaves 5 - 2 - 1 =
  // 2.
  int AfterCount(int index) const { return root_.ChildCount() - index - 1; }

  // This is an error rather than a warning, because this element and all that follow are lost to
  // the game. The text gives the element's 1-based position and how many elements follow it.
  void Stop(int index, const xmlNode& e, const std::string& why) {
    const int after = AfterCount(index);
    r_.Error(e.line, "the game stops reading the level at this " + InQuotes(e.name) + " (element " +
                         IntToText(index + 1) + "): " + why + "; " +
                         (after == 0 ? std::string("it is left out")
                                     : after == 1 ? "it and the element after it are left out"
                                                  : "it and the " + IntToText(after) +
                                                        " elements after it are left out"));
  }

  bool ReadCharacter(int index, const xmlNode& e) {
    // Every character needs id, x and y, and missing any of them stops the reading before any
    // value is read.
    std::vector<std::string> missing = Missing(e, {"id", "x", "y"});
    if (!missing.empty()) {
      Stop(index, e, "a character needs 'id', 'x' and 'y', and this one has no " + ListOf(missing));
      return false;
    }
    const int id = r_.Integer(e, "id");
    // Only non-creatures need w and h. The choice uses the id as read, so a malformed id picks its
    // rule by the number the game takes from it.
    if (!IsCreature(id)) {
      missing = Missing(e, {"w", "h"});
      if (!missing.empty()) {
        Stop(index, e, "scenery (id " + IntToText(id) + ") needs both 'w' and 'h', and this one has no " +
                           ListOf(missing));
        return false;
      }
    }
    const int x = r_.Integer(e, "x");
    const int y = r_.Integer(e, "y");
    r_.UnknownAttributes(e, {"id", "x", "y", "time", "w", "h", "powerup", "message", "disappear"});
    // The time is only checked for its form; the character still counts as placed whatever its
    // time.
    if (e.HasAttribute("time")) r_.Ticks(e, "time");

    bool tree = false;
    if (id == kTreeId) {
      // A tree id counts as a tree, with the four tree pictures, only when it holds a power-up or
      // can disappear; otherwise it is a bush.
      tree = e.HasAttribute("powerup") || e.HasAttribute("disappear");
      if (e.HasAttribute("powerup")) {
        const int p = r_.Integer(e, "powerup");
        // Kind 0 means the value gives no power-up. A nonzero kind whose value is not a known id
        // still needs its picture, offset from kPowerupImageBase.
        const int kind = Profile::PowerupKind(p);
        if (kind == 0)
          r_.Warning(e.line, "'powerup' " + IntToText(p) + " is not a power-up (a tree can hold 1 to "
                             "14, 64 to 95 and 128 to 131), so the felled tree drops nothing");
        else if (!IsKnownPowerup(p))
          r_.Warning(e.line, "power-up " + IntToText(p) + " does nothing when collected (a tree can "
                             "hold 1 to 14, 64 to 95 and 128 to 131)");
        if (kind != 0)
          NeedPicture(kPowerupImageBase + kind, "power-up in the tree", e.line);
        // A tree's message is read only together with a power-up, so only then is its id checked
        // against the catalogue.
        r_.Message(e, "message", data_);
      } else if (e.HasAttribute("message")) {
        r_.Warning(e.line, "a tree reads 'message' only together with 'powerup'; this one is "
                           "ignored");
      }
    } else {
      // These three attributes belong to trees alone, and each one found on another kind gets its
      // own warning.
      for (const char* only : {"powerup", "disappear", "message"}) {
        if (e.HasAttribute(only))
          r_.Warning(e.line, InQuotes(only) + " works only on a tree (id " + IntToText(kTreeId) +
                                 "); the game ignores it on a " + KindName(id, false));
      }
    }
    // The needed pictures are recorded even when the position check below warns.
    for (int picture : PicturesOf(id, tree)) NeedPicture(picture, KindName(id, tree), e.line);

    const bool acrossOk = x >= kPlayfieldLeft && x < kPlayfieldRight;
    const bool downOk = y >= kPlayfieldTop && y < kPlayfieldBottom;
    // The height must always lie inside the playfield. Creatures that enter from the side may
    // start left or right of it, so a wolf there passes while a dog there warns.
    if (!downOk || (!acrossOk && !EntersFromTheSide(id)))
      r_.Warning(e.line, "the " + KindName(id, tree) + " at (" + IntToText(x) + ", " + IntToText(y) +
                             ") stands off " + PlayfieldText());
    // A warned-about character is still kept, so it counts for the dog and condition checks.
    placed_.push_back({id, x, y, e.line});
    return true;
  }

  bool ReadCondition(int index, const xmlNode& e) {
    if (!e.HasAttribute("id")) {
      Stop(index, e, "a condition needs an 'id'");
      return false;
    }
    // The id is read before its kind is validated; type, number and limit stay 0 until they are
    // read below.
    ConditionRead c{e.name == "win", r_.Integer(e, "id"), 0, 0, 0, {}, e.line};
    if (c.kind == kAreaConditionId || c.kind == kNumberConditionId) {
      const std::vector<std::string> missing = Missing(e, {"type", "number"});
      if (!missing.empty()) {
        Stop(index, e, "condition " + IntToText(c.kind) + " needs 'type' and 'number', and this one "
                           "has no " + ListOf(missing));
        return false;
      }
    } else if (c.kind == kTimeConditionId) {
      if (!e.HasAttribute("time")) {
        Stop(index, e, "a time condition (id 3) needs a 'time'");
        return false;
      }
    } else {
      Stop(index, e, "'id' " + IntToText(c.kind) + " names no condition (1 goal areas, 2 fewer "
                         "left than, 3 time)");
      return false;
    }
    // Every child is checked before any is read, so a single bad child stops the whole condition
    // and none of its areas is kept.
    if (c.kind == kAreaConditionId) {
      for (int k = 0; k < e.ChildCount(); ++k) {
        const xmlNode& a = *e.Child(k);
        if (a.name != "area" || !Missing(a, {"x", "y", "w", "h"}).empty()) {
          Stop(index, e, "its child " + InQuotes(a.name) + " on line " + IntToText(a.line) +
                             " is not an 'area' with 'x', 'y', 'w' and 'h', so it gives no "
                             "condition");
          return false;
        }
      }
      // 'invisible' is accepted only on area conditions.
      r_.UnknownAttributes(e, {"id", "type", "number", "invisible"});
      for (int k = 0; k < e.ChildCount(); ++k) {
        const xmlNode& a = *e.Child(k);
        r_.UnknownAttributes(a, {"x", "y", "w", "h"});
        c.areas.push_back({r_.Integer(a, "x"), r_.Integer(a, "y"), r_.Integer(a, "w"),
                           r_.Integer(a, "h"), a.line});
      }
    } else {
      r_.UnknownAttributes(e, {"id", "type", "number", "time"});
      if (e.ChildCount() > 0)
        r_.Warning(e.line, "the game reads child elements only of an area condition (id 1); "
                           "these are ignored");
    }
    // The attributes needed here were confirmed above, so these reads always find them.
    if (c.kind == kTimeConditionId) {
      c.limit = r_.Ticks(e, "time");
    } else {
      c.type = r_.Integer(e, "type");
      c.number = r_.Integer(e, "number");
    }
    conditions_.push_back(std::move(c));
    return true;
  }

  bool ReadRank(int index, const xmlNode& e) {
    const std::vector<std::string> missing = Missing(e, {"score_low", "score_high"});
    if (!missing.empty()) {
      Stop(index, e, "a rank needs both 'score_low' and 'score_high', and this one has no " +
                         ListOf(missing));
      return false;
    }
    r_.UnknownAttributes(e, {"score_low", "score_high"});
    const int low = r_.Integer(e, "score_low");
    const int high = r_.Integer(e, "score_high");
    // A rankLine_ of 0 means no rank has been read yet. Each later rank replaces the earlier one
    // and warns, pointing at the rank it replaces.
    if (rankLine_ != 0)
      r_.Warning(e.line, "this 'rank' replaces the one on line " + IntToText(rankLine_));
    rankLine_ = e.line;
    if (low >= high)
      r_.Warning(e.line, "the rank's score range is empty or reversed (score_low " + IntToText(low) +
                             ", score_high " + IntToText(high) + ")");
    // A zero score on either side warns even when the range is otherwise valid.
    if (low == 0 || high == 0)
      r_.Warning(e.line, "with a score_low or score_high of 0 the game shows no rank stars");
    return true;
  }

  void NeedPicture(int picture, const std::string& kind, int line) {
    // Without a picture catalogue no picture can be checked, so nothing is recorded.
    if (!data_.catalogue || data_.images.count(picture)) return;
    auto found = missingPictures_.find(picture);
    // The first need records the kind and line; each later need of the same picture only counts up
    // `more`.
    if (found == missingPictures_.end()) missingPictures_[picture] = {kind, line};
    else ++found->second.more;
  }

  int CountOf(int kind) const {
    int n = 0;
    for (const Placed& c : placed_) n += c.id == kind ? 1 : 0;
    return n;
  }

  std::string HowMany(int type) const {
    const int count = CountOf(type);
    return count == 0 ? "the level places none" : "the level places only " + IntToText(count);
  }

  // The wording follows win or lose: a win that cannot hold means the level cannot be won, and a
  // lose that holds at once loses the level as soon as play begins.
  void CheckCondition(const ConditionRead& c) {
    const std::string self = "this " + InQuotes(c.win ? "win" : "lose") + " condition";
    const std::string never = c.win ? "so the level can never be won" : "so it never loses the level";
    const std::string atOnce = c.win ? "so it holds from the start"
                                     : "so the level is lost as soon as play begins";
    if (c.kind == kAreaConditionId) {
      bool usable = false;
      for (const ReadArea& a : c.areas) {
        const std::string what = "this area (" + IntToText(a.x) + ", " + IntToText(a.y) + ", " +
                                 IntToText(a.w) + " by " + IntToText(a.h) + ")";
        // An area with no width or height is reported and does not make the condition usable.
        if (a.w <= 0 || a.h <= 0) {
          r_.Warning(a.line, what + " is empty, so no character stands in it");
          continue;
        }
        // The sums are done in long long so that a large x plus w cannot overflow int before the
        // comparison.
        const long long right = static_cast<long long>(a.x) + a.w;
        const long long bottom = static_cast<long long>(a.y) + a.h;
        // Bounds are exclusive: an area that ends exactly at the left edge lies wholly off the
        // playfield.
        if (right <= kPlayfieldLeft || a.x >= kPlayfieldRight || bottom <= kPlayfieldTop ||
            a.y >= kPlayfieldBottom) {
          r_.Warning(a.line, what + " lies wholly off " + PlayfieldText() +
                                 ", so no character stands in it");
          continue;
        }
        // An area that reaches the playfield even partly makes the condition usable, but it still
        // warns if it sticks out.
        usable = true;
        if (a.x < kPlayfieldLeft || right > kPlayfieldRight || a.y < kPlayfieldTop ||
            bottom > kPlayfieldBottom)
          r_.Warning(a.line, what + " lies partly off " + PlayfieldText());
      }
      // These checks are exclusive and run in this order: a number of 0 or less, then too few
      // characters of the type, then no usable area. For example, number 5 with 3 characters of
      // its type warns about the count even when the areas are fine.
      if (c.number <= 0) {
        r_.Warning(c.line, self + " needs " + IntToText(c.number) + " characters in its areas and "
                           "always holds, " + atOnce);
      } else if (c.number > CountOf(c.type)) {
        r_.Warning(c.line, self + " needs " + IntToText(c.number) + " characters of kind " +
                               IntToText(c.type) + " in its areas, but " + HowMany(c.type) + ", " +
                               never);
      } else if (!usable) {
        r_.Warning(c.line, self + " needs " + IntToText(c.number) + " characters in its areas, but "
                           "no area can hold one, " + never);
      }
    } else if (c.kind == kNumberConditionId) {
      // It holds while fewer than `number` of the kind are left.
      if (c.number <= 0) {
        r_.Warning(c.line, self + " holds while fewer than " + IntToText(c.number) +
                               " characters are left, which can never be, " + never);
      } else if (c.number > CountOf(c.type)) {
        // With fewer characters of the kind placed than `number`, the count is below it from the
        // start: number 4 with 3 placed holds at once.
        r_.Warning(c.line, self + " holds while fewer than " + IntToText(c.number) + " characters of kind " +
                               IntToText(c.type) + " are left, and " + HowMany(c.type) + ", " +
                               atOnce);
      }
    } else if (c.limit <= 0) {
      // A time condition only warns when its limit is zero or negative.
      r_.Warning(c.line, self + " has a time of " + TimeText(c.limit) + ", which has run out at once, " +
                             atOnce);
    }
  }

  // A reference, so the root node must outlive the reader.
  const xmlNode& root_;
  LevelCheck* out_;
  // Built from out->findings, so its findings and those from FindDataFolder share one list.
  Report r_;
  DataFolderView data_;
  std::vector<Placed> placed_;
  std::vector<ConditionRead> conditions_;
  std::map<int, MissingPicture> missingPictures_;
  int rankLine_ = 0;
};

}  // namespace

// One of the name or info attributes, or any child the game reads, is enough, so a file can look
// like a level and still fail CheckLevelFile.
bool LooksLikeLevelFile(const xmlNode& root) {
  if (root.HasAttribute("name") || root.HasAttribute("info")) return true;
  for (const auto& child : root.children) {
    const std::string& n = child->name;
    if (n == "character" || n == "win" || n == "lose" || n == "rank") return true;
  }
  return false;
}

LevelCheck CheckLevelFile(const xmlNode& root, const std::string& path) {
  LevelCheck out;
  Report r(&out.findings);
  const std::string invalid = "so the game refuses the level and ends with \"Error: '" + path +
                              "' invalid!\"";
  for (const char* attribute : {"name", "info"}) {
    if (!root.HasAttribute(attribute))
      r.Error(root.line, "the root has no " + InQuotes(attribute) + " attribute, " + invalid);
  }
  if (root.ChildCount() == 0) r.Error(root.line, "the root has no child element, " + invalid);
  // If the game would refuse the file, no deeper check runs and loads stays false.
  if (!out.findings.empty()) return out;

  out.loads = true;
  LevelReader reader(root, path, &out);
  // The order matters: CheckRoot uses the data folder found in the constructor, and CheckWhole
  // relies on what ReadChildren gathered.
  reader.CheckRoot();
  reader.ReadChildren();
  reader.CheckWhole();
  // A stable sort keeps findings on the same line in the order they were made, so the root's own
  // checks stay ahead of the whole-level warnings at the root line.
  std::stable_sort(out.findings.begin(), out.findings.end(),
                   [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
  return out;
}

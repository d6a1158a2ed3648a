/*
 * Loads a level from its parsed XML root into a Map and then runs it frame by frame. LoadFrom
 * reads the root's attributes, then walks its child elements in order: each "character" becomes
 * either a level character or a timed event, each "win" or "lose" becomes a condition, and "rank"
 * sets the score range. Reading stops at the first element that cannot be built, yet the level
 * still loads. Each frame, UpdateEvents advances the clock and fires due events, UpdateConditions
 * clears the goal marks and updates every condition, and CheckWin and CheckLose evaluate them.
 * CurrentMap is the shared pointer through which LevelCharacters reaches the map's characters.
 */
#include "level/map.h"

#include "core/logging.h"
#include "data/xml_node.h"
#include "level/character_factory.h"
#include "platform/services.h"

Map* CurrentMap = nullptr;

// Without a map this returns a function-local static list that is emptied on every call, so
// anything appended to it is gone by the next call.
CharacterList& LevelCharacters() {
  if (CurrentMap) return CurrentMap->characters;
  // Without a level nothing may stay in here.
  static CharacterList none;
  none.Clear();
  return none;
}

// Minutes come from the first two characters, seconds from the last two, or from the whole text
// when it is shorter than two. Example: "02:30" gives (2*60+30)*100 = 15000; "1" gives (60+1)*100
// = 6100.
int ReadLevelTime(const std::string& text) {
  const int minutes = TextToInt(text.substr(0, 2));
  const int seconds = TextToInt(text.size() < 2 ? text : text.substr(text.size() - 2));
  return (minutes * 60 + seconds) * 100;
}

std::unique_ptr<Map> Map::LoadMap(const std::string& path) {
  auto map = std::make_unique<Map>();
  // Load returns 0 for a missing, unparsable or incomplete file, and the program is then ended
  // through EndProgram.
  if (map->Load(path) == 0) {
    ShowMessageBox("Error: '" + path + "' invalid!", 1);
    Log("# File '" + path + "' not valid!");
    EndProgram();
  }
  return map;
}

std::unique_ptr<Character> Map::CreateCharacter(const xmlNode& node) { return BuildCharacter(node); }

// The "id" attribute picks the kind. A missing required attribute, an unknown id, or an area child
// that is misnamed or lacks x, y, w or h gives nullptr, and LoadFrom then stops reading at this
// element. A partly built condition is freed when the function returns.
std::unique_ptr<Condition> Map::CreateCondition(const xmlNode& node) {
  if (!node.HasAttribute("id")) return nullptr;
  switch (node.IntValue("id")) {
    case kAreaConditionId: {
      if (!node.HasAttribute("type") || !node.HasAttribute("number")) return nullptr;
      auto area = std::make_unique<AreaCondition>();
      area->kindId = node.IntValue("type");
      area->number = node.IntValue("number");
      // Only the presence of "invisible" counts; its value is never read.
      if (node.HasAttribute("invisible")) area->visible = 0;
      for (int i = 0; i < node.ChildCount(); ++i) {
        const xmlNode& child = *node.Child(i);
        if (child.name != "area") return nullptr;
        for (const char* a : {"x", "y", "w", "h"}) {
          if (!child.HasAttribute(a)) return nullptr;
        }
        Area a;
        a.x = child.IntValue("x");
        a.y = child.IntValue("y");
        a.width = child.IntValue("w");
        a.height = child.IntValue("h");
        area->areas.push_back(a);
      }
      return area;
    }
    case kNumberConditionId: {
      if (!node.HasAttribute("type") || !node.HasAttribute("number")) return nullptr;
      auto number = std::make_unique<NumberConstraintCondition>();
      number->kindId = node.IntValue("type");
      number->number = node.IntValue("number");
      return number;
    }
    case kTimeConditionId: {
      if (!node.HasAttribute("time")) return nullptr;
      auto time = std::make_unique<TimeCondition>();
      // The limit is in the same ticks as the clock: "01:00" gives 6000.
      time->limit = static_cast<float>(ReadLevelTime(*node.Value("time")));
      // This writes to the map itself, so with several time conditions the countdown uses the last
      // one read.
      timeLimit = TruncToInt(time->limit);
      return time;
    }
    default: return nullptr;
  }
}

void Map::Clear() {
  characters.Clear();
  timedEvents.clear();
  winConditions.clear();
  loseConditions.clear();
  elapsed = 0;
  stoppedAt = -1;
}

int Map::Load(const std::string& path) {
  // FileTypeOf must report 1 before anything is cleared or parsed.
  if (FileTypeOf(path) != 1) return 0;
  Clear();
  std::unique_ptr<xmlNode> root = xmlNode::Load(path);
  if (!root) return 0;
  return LoadFrom(*root);
}

int Map::LoadFrom(const xmlNode& root) {
  Clear();
  // The root needs "name", "info" and at least one child element. Otherwise the map stays cleared
  // and the call returns 0.
  if (!root.HasAttribute("name") || !root.HasAttribute("info") || root.ChildCount() == 0) return 0;
  name = *root.Value("name");
  info = *root.Value("info");
  if (const std::string* v = root.Value("maxtime")) maxTime = ReadLevelTime(*v);
  messageId = root.IntValue("message");
  endMessageId = root.IntValue("end_message");
  endSecretId = root.IntValue("end_secret");
  showPercent = root.HasAttribute("percent") ? 1 : 0;

  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& child = *root.Child(i);
    bool ok = true;
    if (child.name == "character") {
      std::unique_ptr<Character> c = CreateCharacter(child);
      if (!c) {
        ok = false;
      } else if (const std::string* time = child.Value("time")) {
        auto event = std::make_unique<CharacterGameEvent>();
        event->time = ReadLevelTime(*time);
        event->character = std::move(c);
        timedEvents.push_back(std::move(event));
      } else {
        characters.Append(std::move(c));
      }
    } else if (child.name == "win" || child.name == "lose") {
      std::unique_ptr<Condition> condition = CreateCondition(child);
      if (!condition) {
        ok = false;
      } else {
        (child.name == "win" ? winConditions : loseConditions).push_back(std::move(condition));
      }
    } else if (child.name == "rank") {
      if (!child.HasAttribute("score_low") || !child.HasAttribute("score_high")) {
        ok = false;
      } else {
        scoreLow = child.IntValue("score_low");
        scoreHigh = child.IntValue("score_high");
      }
    }
    // Child elements with other names leave ok true and are skipped. A failure records its index,
    // and the call still returns 1.
    if (!ok) {
      // What was read stays; the rest of the file is ignored.
      stoppedAt = i;
      break;
    }
  }
  return 1;
}

// elapsed uses the same ticks as ReadLevelTime. Several events can fire in one call. The index
// advances only when nothing was erased, because erase shifts the next event into slot i.
void Map::UpdateEvents(float dt) {
  elapsed += dt;
  for (size_t i = 0; i < timedEvents.size();) {
    if (elapsed >= static_cast<float>(timedEvents[i]->time)) {
      // Taken out first: firing appends to the level's characters.
      std::unique_ptr<GameEvent> due = std::move(timedEvents[i]);
      timedEvents.erase(timedEvents.begin() + static_cast<long>(i));
      due->Fire();
    } else {
      ++i;
    }
  }
}

void Map::UpdateConditions(float dt) {
  // The marks are reset before the conditions update, so no mark carries over from the previous
  // frame.
  for (Character* c : characters) {
    c->inGoalArea = 0;
    c->goalSurplus = 0;
  }
  for (auto& c : winConditions) c->Update(dt);
  for (auto& c : loseConditions) c->Update(dt);
}

// The first lose condition that holds ends the check. The fraction it reports is ignored.
int Map::CheckLose() {
  float progress = 0;
  for (auto& c : loseConditions) {
    if (c->Evaluate(progress)) return 1;
  }
  return 0;
}

// Evaluate runs before the &&, so every win condition is evaluated and contributes its fraction
// even after one has failed. Example: fractions 1 and 0.5 give an average of 0.75 and a target of
// 75.5.
int Map::CheckWin() {
  int result = 1;
  float sum = 0;
  for (auto& c : winConditions) {
    float fraction = 0;
    const int holds = c->Evaluate(fraction);
    sum += fraction;
    result = result && holds;
  }
  // A level without win conditions is won: it shows as complete.
  const float average = winConditions.empty() ? 1.0f : sum / static_cast<float>(winConditions.size());
  progress.SetTargetIn(average * 100 + 0.5f, 20);
  return result;
}

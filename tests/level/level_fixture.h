// A headless fixture for the level simulation: the game's level pictures,
// sounds and animations registered, a fresh profile, no particles, the random
// generator seeded as a level seeds it, and a map made current.  A test
// writes a level file from a string, loads it and steps the characters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "level/character_list.h"
#include "level/dog_character.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/sheep_character.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "support/headless_fixture.h"
#include "support/level_content.h"
#include "support/temp_dir.h"

// A level file's character element of kind `id` at (x, y), whole pixels,
// with `extra` attributes.
inline std::string CharacterAt(int id, float x, float y, const std::string& extra = "") {
  return "<character id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(static_cast<int>(x)) +
         "\" y=\"" + std::to_string(static_cast<int>(y)) + "\" " + extra + "/>\r\n";
}
// Scenery elements must carry a size, which is never read.
inline const std::string kSized = "w=\"1\" h=\"1\" ";
// A dog that stays out of the way, in the upper right.
inline const std::string kFarDog = CharacterAt(300, 700, 250);

// The animation a character plays, 0 for none.
inline int AnimOf(const Character* c) { return c->animation ? c->animation->animId : 0; }

class LevelTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    LoadLevelContent();
    Profile::ResetToProgramStart();
    Profile::ResetProfile("Tester");
    ParticleList::Clear();
    SeedRandom(1337);
    LogFilePath = dir / "Fleecewick.log";
    map = std::make_unique<Map>();
    CurrentMap = map.get();
  }
  void TearDown() override {
    CurrentMap = nullptr;
    map.reset();
    ParticleList::Clear();
    Profile::ResetToProgramStart();
    SetDataFolder("");
    HeadlessTest::TearDown();
  }

  // Writes a level file whose root carries `rootAttributes` and holds
  // `elements`, and loads it into the map; returns what Load returned.
  int LoadLevel(const std::string& elements,
                const std::string& rootAttributes = "name=\"Test\" info=\"A test level\"") {
    const std::string path = dir / "level.xml";
    WriteFileBytes(path, "<?xml version=\"1.0\"?>\r\n<level " + rootAttributes + ">\r\n" +
                             elements + "</level>\r\n");
    return map->Load(path);
  }

  // One frame of the simulation as the level screen runs it while playing,
  // without the screen: events, conditions (whose evaluation marks the
  // characters in goal areas), then every character.
  void Step(float dt = 1.0f) {
    map->UpdateEvents(dt);
    map->UpdateConditions(dt);
    map->CheckLose();
    map->CheckWin();
    map->characters.UpdateAll(dt);
    ParticleList::UpdateAll(dt);
    map->progress.Update(dt);
    map->characters.SortForDrawing();
  }

  // The first character of a class, or none.
  template <typename T>
  T* First() {
    for (Character* c : map->characters) {
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

  std::vector<SheepCharacter*> Sheep() {
    std::vector<SheepCharacter*> all;
    for (Character* c : map->characters) {
      if (auto* s = dynamic_cast<SheepCharacter*>(c)) all.push_back(s);
    }
    return all;
  }

  // One update of one character inside a pass over the list, as the level
  // runs it (a removal is only marked until the pass ends).
  void Tick(Character* c, float dt = 1) {
    CharacterList::Pass pass(map->characters);
    c->Update(dt);
  }

  // A sheep at rest at (x, y) in `state`, busy with it for a long while.
  static void StillSheep(SheepCharacter* s, float x, float y, int state = kSheepStateStanding) {
    s->x = x;
    s->y = y;
    s->state = state;
    s->stateTimer = 1000;
    s->SetMotion(0, 0);
    s->SetAccel(0, 0);
  }
  // The dog standing at (x, y) in the middle of a bark.
  static void BarkFrom(DogCharacter* dog, float x, float y) {
    dog->x = x;
    dog->y = y;
    dog->SetMotion(0, 0);
    dog->SetAccel(0, 0);
    dog->barkTimer = 44;
  }

  TempDir dir;
  std::unique_ptr<Map> map;
};

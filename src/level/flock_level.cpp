/*
 * Builds level text in the game's XML form for a flock of any size, with or without opponents, and
 * reads a creature's behaviour state so that two runs of one level can be compared character by
 * character.
 */
#include "level/flock_level.h"

#include <algorithm>

#include "level/bandit_character.h"
#include "level/dog_character.h"
#include "level/eagle_character.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"

// Each creature class is tried in turn, and the first that matches gives its state. Any other
// character gives -1.
int BehaviourStateOf(const Character& c) {
  if (auto* s = dynamic_cast<const SheepCharacter*>(&c)) return s->state;
  if (auto* w = dynamic_cast<const WolfCharacter*>(&c)) return w->state;
  if (auto* e = dynamic_cast<const EagleCharacter*>(&c)) return e->state;
  if (auto* b = dynamic_cast<const BanditCharacter*>(&c)) return b->state;
  if (auto* d = dynamic_cast<const DogCharacter*>(&c)) return d->state;
  return -1;
}

std::string FlockLevelText(int sheep, bool opponents) {
  const std::string n = std::to_string(sheep);
  std::string level = "<level name=\"" + (opponents ? "Hunted " + n : "Flock of " + n) +
                      "\" info=\"A generated meadow\">\r\n";
  if (opponents) {
    level += "<character id=\"200\" x=\"700\" y=\"250\"/>\r\n";
    level += "<character id=\"200\" x=\"300\" y=\"560\"/>\r\n";
    level += "<character id=\"400\" x=\"400\" y=\"400\"/>\r\n";
    level += "<character id=\"700\" x=\"500\" y=\"560\"/>\r\n";
  }
  level += "<character id=\"300\" x=\"100\" y=\"560\"/>\r\n";
  for (int x : {560, 672}) {
    level += "<character id=\"70\" x=\"" + std::to_string(x) + "\" y=\"300\" w=\"1\" h=\"1\"/>\r\n";
    level += "<character id=\"70\" x=\"" + std::to_string(x) + "\" y=\"500\" w=\"1\" h=\"1\"/>\r\n";
  }
  const bool small = sheep <= 200;
  const int columns = small ? 20 : 34;
  // Rows round up: 201 sheep in 34 columns need (201 + 33) / 34 = 6 rows.
  const int rows = (sheep + columns - 1) / columns;
  const int left = small ? 80 : 40, top = small ? 250 : 210;
  // Large flocks spread their rows over about 380 pixels, at least 4 apart. For example, 1000
  // sheep make 30 rows with a step of 380 / 30 = 12.
  const int rowStep = small ? 28 : std::max(4, 380 / std::max(1, rows));
  for (int i = 0; i < sheep; ++i) {
    const int x = left + (i % columns) * 22, y = top + (i / columns) * rowStep;
    // The id cycles through three values, so the breeds come in equal turns and the first sheep
    // takes 500.
    const int kind = i % 3 == 0 ? 500 : i % 3 == 1 ? 100 : 800;
    level += "<character id=\"" + std::to_string(kind) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(y) + "\"/>\r\n";
  }
  // The single win condition asks for the whole flock size, with type 100, in one area.
  level += "<win id=\"1\" type=\"100\" number=\"" + n +
           "\"><area x=\"520\" y=\"320\" w=\"220\" h=\"160\"/></win>\r\n</level>\r\n";
  return level;
}

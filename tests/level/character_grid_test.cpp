// The grid the character list keeps while it updates: its answers hold every
// character in the place asked about, in list order, however characters
// moved, came or went during the pass; and a level plays exactly the same
// with it as with the whole list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/geometry.h"
#include "level/character_list.h"
#include "level/flock_level.h"
#include "level_fixture.h"

namespace {

// A small generator of the test's own, so the game's stays untouched.
struct Lcg {
  uint32_t s;
  int Next(int lo, int hi) {
    s = s * 1664525u + 1013904223u;
    return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }
};

// What a roamer carries; never removed by a prober.
class Cargo : public Character {};

// Jumps somewhere else on every update (sometimes far off the field) and
// takes the character it holds along.
class Roamer : public Character {
 public:
  Roamer(Lcg* rng, Character* held) : rng_(rng), held_(held) {}
  void Update(float) override {
    x = static_cast<float>(rng_->Next(-300, 1100));
    y = static_cast<float>(rng_->Next(-300, 900));
    if (held_) {
      held_->x = x + 10;
      held_->y = y - 20;
    }
  }
  const Character* Held() const override { return held_; }

 private:
  Lcg* rng_;
  Character* held_;
};

// Asks about random rectangles on each update and checks each answer
// against the whole list; also removes and appends characters mid-pass.
class Prober : public Character {
 public:
  Prober(Lcg* rng, CharacterList* list, int* questions) : rng_(rng), list_(list), questions_(questions) {}
  void Update(float) override {
    for (int q = 0; q < 20; ++q) {
      Area a;
      a.x = rng_->Next(-200, 900);
      a.y = rng_->Next(-200, 700);
      a.width = rng_->Next(-40, 200);
      a.height = rng_->Next(-40, 200);
      std::vector<Character*> near;
      list_->Near(a, &near);
      Check(a, near);
    }
    const int act = rng_->Next(0, 9);
    if (act == 0) {
      std::vector<Character*> all;
      for (Character* c : *list_) all.push_back(c);
      Character* victim = all[static_cast<size_t>(rng_->Next(0, static_cast<int>(all.size()) - 1))];
      // Plain characters only: a roamer's cargo must stay.
      if (typeid(*victim) == typeid(Character)) list_->Remove(victim);
    } else if (act == 1) {
      auto c = std::make_unique<Character>();
      c->x = static_cast<float>(rng_->Next(0, 800));
      c->y = static_cast<float>(rng_->Next(188, 600));
      c->halfWidth = rng_->Next(-5, 40);
      c->halfHeight = rng_->Next(-5, 40);
      list_->Append(std::move(c));
    }
  }

 private:
  void Check(const Area& a, const std::vector<Character*>& near) {
    ++*questions_;
    // In list order, each once, none removed.
    std::vector<Character*> order;
    for (Character* c : *list_) order.push_back(c);
    size_t at = 0;
    for (Character* c : near) {
      auto it = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), c);
      ASSERT_NE(it, order.end()) << "a character out of list order, twice or removed";
      at = static_cast<size_t>(it - order.begin()) + 1;
    }
    // Every box that meets the rectangle, every centre inside it.
    const int x0 = std::min(a.x, a.x + a.width), x1 = std::max(a.x, a.x + a.width);
    const int y0 = std::min(a.y, a.y + a.height), y1 = std::max(a.y, a.y + a.height);
    for (Character* c : order) {
      const Area b = c->Box();
      const bool boxMeets = RectsOverlap(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height) != 0;
      const bool centreIn = c->x >= x0 && c->x <= x1 && c->y >= y0 && c->y <= y1;
      if (boxMeets || centreIn) {
        ASSERT_NE(std::find(near.begin(), near.end(), c), near.end())
            << "missed the character at (" << c->x << ", " << c->y << ") box " << b.x << "," << b.y << " "
            << b.width << "x" << b.height << " for " << a.x << "," << a.y << " " << a.width << "x"
            << a.height;
      }
    }
  }
  Lcg* rng_;
  CharacterList* list_;
  int* questions_;
};

TEST(CharacterGridList, AnswersHoldEveryoneInPlaceInListOrderThroughMovesRemovalsAndArrivals) {
  Lcg rng{7};
  CharacterList list;
  int questions = 0;
  for (int i = 0; i < 120; ++i) {
    const int kind = rng.Next(0, 9);
    std::unique_ptr<Character> c;
    if (kind == 0) {
      c = std::make_unique<Prober>(&rng, &list, &questions);
    } else if (kind == 1) {
      // Carries a character earlier in the list.
      Character* cargo = list.Append(std::make_unique<Cargo>());
      c = std::make_unique<Roamer>(&rng, cargo);
    } else {
      c = std::make_unique<Character>();
    }
    c->x = static_cast<float>(rng.Next(-100, 900));
    c->y = static_cast<float>(rng.Next(100, 700));
    c->halfWidth = rng.Next(-10, 120);
    c->halfHeight = rng.Next(-10, 60);
    c->boxOffsetX = rng.Next(-20, 20);
    c->boxOffsetY = rng.Next(-20, 20);
    list.Append(std::move(c));
  }
  ASSERT_TRUE(CharacterList::useGrid);
  for (int pass = 0; pass < 30 && !HasFatalFailure(); ++pass) list.UpdateAll(1);
  EXPECT_GT(questions, 1000);
}

TEST(CharacterGridList, OutsideAPassEveryCharacterIsHanded) {
  CharacterList list;
  for (int i = 0; i < 3; ++i) {
    auto c = std::make_unique<Character>();
    c->x = 100.0f * static_cast<float>(i);
    list.Append(std::move(c));
  }
  Area far;
  far.x = 5000;
  far.y = 5000;
  far.width = far.height = 1;
  std::vector<Character*> near;
  list.Near(far, &near);
  EXPECT_EQ(near.size(), 3u);
}

// Steers one sheep toward the east from inside a pass, where the list
// answers from its grid, and keeps the direction it chose.
class SteerProbe : public Character {
 public:
  explicit SteerProbe(SheepCharacter* s) : sheep(s) {}
  void Update(float) override {
    sheep->heading = 0;
    sheep->Steer(1);
    direction = sheep->direction;
  }
  SheepCharacter* sheep;
};

class GridSteering : public LevelTest {
 protected:
  void TearDown() override {
    CharacterList::useGrid = true;
    LevelTest::TearDown();
  }
  int SteerWith(bool grid, const std::string& level) {
    CharacterList::useGrid = grid;
    map = std::make_unique<Map>();
    CurrentMap = map.get();
    EXPECT_NE(LoadLevel(level), 0);
    SheepCharacter* s = Sheep().front();
    auto* probe = static_cast<SteerProbe*>(map->characters.Append(std::make_unique<SteerProbe>(s)));
    map->characters.UpdateAll(0);
    return probe->direction;
  }
};

// Two stones right ahead push the look-ahead point 126 pixels back west,
// where a sheep far outside the square first asked about bends it again.
TEST_F(GridSteering, APointPushedFarIsStillPushedByTheSheepItReaches) {
  const std::string level = CharacterAt(100, 400, 400) + CharacterAt(65, 433, 400, kSized) +
                            CharacterAt(65, 370, 400, kSized) + CharacterAt(100, 290, 390) + kFarDog;
  const int whole = SteerWith(false, level);
  EXPECT_NE(whole, 180) << "the far sheep no longer bends the point: the case shows nothing";
  EXPECT_EQ(SteerWith(true, level), whole);
}

// Everything a frame can change, floats in hexadecimal so that equal text
// means equal bits.
std::string Fingerprint(const Map& map) {
  std::ostringstream out;
  char line[256];
  for (Character* c : map.characters) {
    const int state = BehaviourStateOf(*c);
    std::snprintf(line, sizeof line, "%d g%d (%a, %a) d%d s%a a%a hp%d st%d goal%d\n", c->kindId, c->group,
                  static_cast<double>(c->x), static_cast<double>(c->y), c->direction,
                  static_cast<double>(c->speed), static_cast<double>(c->acceleration), c->hitPoints, state,
                  c->inGoalArea);
    out << line;
  }
  out << "score " << Profile::GetLevelScore() << "\n";
  return out.str();
}

struct Flock {
  const char* name;
  int sheep;
  int ticks;
};

void PrintTo(const Flock& f, std::ostream* os) { *os << f.name; }

class GridEquivalence : public LevelTest, public ::testing::WithParamInterface<Flock> {
 protected:
  // Plays the generated level for `ticks` frames from a fresh start and
  // returns its fingerprint every 250 frames.
  std::vector<std::string> Play(const Flock& f, bool grid) {
    CharacterList::useGrid = grid;
    map = std::make_unique<Map>();
    CurrentMap = map.get();
    SeedRandom(1337);
    ParticleList::Clear();
    Profile::ResetLevelScore();
    const std::string path = dir / "flock.xml";
    WriteFileBytes(path, FlockLevelText(f.sheep, true));
    EXPECT_NE(map->Load(path), 0);
    // The dog, four opponents, four fences and the flock.
    EXPECT_EQ(map->characters.Count(), static_cast<size_t>(f.sheep) + 9u);
    for (Character* c : map->characters) c->Update(0);
    std::vector<std::string> prints;
    for (int t = 1; t <= f.ticks; ++t) {
      Step();
      if (t % 250 == 0 || t == f.ticks) prints.push_back(Fingerprint(*map));
    }
    CharacterList::useGrid = true;
    return prints;
  }
  void TearDown() override {
    CharacterList::useGrid = true;
    LevelTest::TearDown();
  }
};

TEST_P(GridEquivalence, PlaysBitForBitAsWithTheWholeList) {
  const Flock f = GetParam();
  const std::vector<std::string> withGrid = Play(f, true);
  const std::vector<std::string> whole = Play(f, false);
  ASSERT_EQ(withGrid.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    if (withGrid[i] == whole[i]) continue;
    // The first line that differs, with the frame.
    std::istringstream a(withGrid[i]), b(whole[i]);
    std::string la, lb;
    int n = 0;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++n;
    FAIL() << f.name << ": by frame " << std::min<size_t>((i + 1) * 250, static_cast<size_t>(f.ticks))
           << " character " << n << " differs:\n  grid:  " << la << "\n  whole: " << lb;
  }
}

// Three minutes of game time are 18,000 frames.  The long runs are played in
// the plain build only; `level_bench --same` plays 1000 sheep for three
// minutes too.
const Flock kFlocks[] = {
    {"Hunted200For10Seconds", 200, 1000},
    {"Hunted50For3Minutes", 50, 18000},
    {"Hunted200For3Minutes", 200, 18000},
    {"Hunted1000For10Seconds", 1000, 1000},
};

INSTANTIATE_TEST_SUITE_P(Flocks, GridEquivalence, ::testing::ValuesIn(kFlocks),
                         [](const ::testing::TestParamInfo<Flock>& info) { return std::string(info.param.name); });

}  // namespace

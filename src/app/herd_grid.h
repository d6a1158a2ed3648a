// The built-in herder's picture of the ground: a grid of 10-pixel cells over
// the playfield that says where the dog and the sheep can stand, what slows
// them, where a running sheep can jump a bar, and the shortest ways (to a pen
// for sheep, from the dog to anywhere), with trees and fences counted as ways
// that barks must open first.
#pragma once

#include <map>
#include <vector>

#include "app/herd_view.h"

class Map;
class Character;

struct Vec2 {
  float x = 0, y = 0;
};

float Length(Vec2 v);
Vec2 Unit(Vec2 v);  // zero stays zero

class HerdGrid {
 public:
  static constexpr int kCell = 10;
  static constexpr int kCols = 80;
  static constexpr int kRows = 41;
  static constexpr int kCells = kCols * kRows;
  static constexpr int kTop = 188;
  static constexpr float kFar = 1e9f;

  // Rebuilds the ground when its scenery changed since the last frame (a
  // tree fell, a fence broke); the ways of the sheep are then worked out
  // again when next asked for.
  void Update(const Map& map, const HerdView& view);

  int CellAt(float x, float y) const;  // -1 off the playfield
  Vec2 Centre(int cell) const;
  bool DogCanStand(float x, float y) const;
  bool SheepCanStand(float x, float y) const;
  // The same, with no penned sheep in the way.
  bool SheepCanStandOnGround(float x, float y) const;
  // The cell nearest to (x, y) where the dog (or a sheep) can stand, within
  // `reach` cells; -1 for none.
  int NearestDogCell(float x, float y, int reach) const;
  int NearestSheepCell(float x, float y, int reach) const;
  int NearestSheepGroundCell(float x, float y, int reach) const;  // penned sheep aside

  // How far a sheep at (x, y) has to go to the pen (pixels, slow ground and
  // trees and fences in the way counting extra); kFar without a way.
  float SheepDistance(int goal, const HerdView& view, float x, float y);
  // The way a sheep at (x, y) should go toward the pen: a unit vector, zero
  // once it is in or when there is no way.
  Vec2 SheepWay(int goal, const HerdView& view, float x, float y);
  // How far from the pen a sheep at (x, y) ends up after a run of `run`
  // pixels toward `heading` (radians): it steers off what is near, slides
  // along what blocks it, jumps a bar early in its run, is held back by slow
  // ground and stops once in the pen.  kFar if it ends where there is no way.
  float SheepRunEnd(int goal, const HerdView& view, float x, float y, float heading, float run);
  // The way a sheep at `at` meaning to go toward `heading` (radians) steers:
  // its look-ahead point pushed off the scenery near it and off `others`
  // (other sheep, if given).  A unit vector.
  Vec2 Steered(Vec2 at, float heading, const std::vector<Vec2>* others) const;
  // The tree or fence on the sheep's way from (x, y) to the pen, or none.
  const Character* BarkableOnSheepWay(int goal, const HerdView& view, float x, float y);

  // Works out the dog's ways from where it stands, with `extra` (per cell,
  // in pixels of running) for ground it should keep off; with `around`, its
  // ways go round trees and fences instead of through them (no time to bark
  // them down).
  void PlanDog(float dogX, float dogY, const std::vector<float>& extra, bool around = false);
  // The length of the dog's way to (x, y); kFar without one.
  float DogDistance(float x, float y) const;
  // The point to run at now on the way to (x, y): the farthest point of the
  // way that can be run at in a straight line.
  Vec2 DogWaypoint(float dogX, float dogY, float x, float y) const;
  // The tree or fence the dog's way to (x, y) goes through, or none.
  const Character* BarkableOnDogWay(float x, float y) const;

  // Changes whenever the ways of the sheep may have changed.
  int Version() const { return version_; }
  // The sheep's way toward a pen is cut where only a jump can take it.
  bool HasBars() const { return !jumps_.empty(); }

 private:
  struct Jump {
    int from, to;
    float cost;
  };
  struct Field {
    std::vector<float> dist;
  };
  // Fills `dist` from `sources` (and `from` with each cell's predecessor).
  void Spread(std::vector<float>& dist, std::vector<int>* from, const std::vector<int>& sources,
              bool forSheep, const std::vector<float>* extra, bool around = false) const;
  const Field& SheepField(int goal, const HerdView& view);
  // The cells of the way down the field from `cell`, up to `steps` of them.
  std::vector<int> Descend(const Field& field, int cell, int steps) const;
  bool DogLineClear(Vec2 a, Vec2 b, float extraLimit) const;
  // The sheep's ground with the penned sheep in the way; their places (in
  // steps) in `penned`.
  void MarkPenned(const HerdView& view, const std::vector<int>& penned);

  std::vector<float> signature_;
  // Per cell: 0 free, 1 blocked for good, 2 blocked by a tree or fence (for
  // sheep: on the ground alone, which the ways to the pens go by, and with
  // the penned sheep, which the guessed runs go by).
  std::vector<unsigned char> dogBlock_, sheepGround_, sheepBlock_;
  std::vector<int> penned_;
  int sheepHalfW_ = 12, sheepHalfH_ = 9;
  std::vector<int> dogBarkable_, sheepBarkable_;  // index into barkables_, -1
  std::vector<float> dogCost_, sheepCost_;        // per-cell factor of slow ground
  std::vector<float> sheepShy_;                   // sheep keep off scenery: extra per cell
  std::vector<float> sheepPenned_;                // and off penned sheep
  std::vector<const Character*> barkables_;
  std::vector<Jump> jumps_;
  std::vector<Vec2> scenery_;  // centres of what blocks, for the sheep's steering
  std::vector<Vec2> bars_;
  std::map<const void*, Field> sheepFields_;  // by the pen's areas
  std::vector<float> dogDist_;
  std::vector<int> dogFrom_;
  std::vector<float> dogExtra_;
  int dogSource_ = -1;
  int version_ = 0;
};

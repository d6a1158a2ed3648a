// Every actor on a level (the dog, sheep, wolves, the eagle, bandits,
// power-ups and all scenery) is a Character: a position, a collision box, hit
// points with a health bar, a motion of direction, speed and acceleration, an
// animation, and the collision filter that decides what blocks its moves.
#pragma once

#include <memory>
#include <vector>

#include "core/geometry.h"
#include "data/animation_list.h"

// Collision group bits.  A character's `group` is tested against a mover's
// `collideMask`; in a mask, bit 1 keeps the mover inside the playfield.
constexpr int kGroupNone = 0;  // swamps, grass, the eagle: block nobody
constexpr int kMaskPlayfield = 1;
constexpr int kGroupScenery = 2;
constexpr int kGroupSheep = 4;
constexpr int kGroupDog = 8;
constexpr int kGroupWolf = 16;
constexpr int kGroupBandit = 32;

// Draw layers.
constexpr int kLayerNormal = 0;
constexpr int kLayerGround = 1;  // drawn below everything (swamps)
constexpr int kLayerTop = 2;     // drawn above everything (the eagle, a jumping sheep)

// The playfield: the band below the 188-pixel sky of the 800 by 600 screen.
constexpr int kPlayfieldLeft = 0;
constexpr int kPlayfieldTop = 188;
constexpr int kPlayfieldWidth = 800;
constexpr int kPlayfieldHeight = 412;

// Sheep keep this many half sizes away from the playfield's edges; everyone
// else one.
constexpr int kSheepEdgeMargin = 6;

// Running faster than this raises dust.
constexpr float kDustSpeed = 8.0f;

// Whether a character heading `d` degrees faces left (90 < d < 270).
inline bool HeadingFacesLeft(int d) { return d > 90 && d < 270; }

class Character {
 public:
  float x = 0, y = 0;  // centre, in screen pixels
  int halfWidth = 0, halfHeight = 0;
  int boxOffsetX = 0, boxOffsetY = 0;  // of the box's centre from (x, y)
  int hitPoints = 0;
  int maxHitPoints = 0;  // 0: no health bar
  float hpBarTimer = 0;  // ticks the health bar stays visible
  // Set for this frame by the area condition that counted the character.
  int inGoalArea = 0;
  int goalSurplus = 0;
  const std::vector<Area>* goalAreas = nullptr;
  int kindId = 0;  // the level file's "id"
  int group = kGroupScenery;
  int collideMask = 255;
  int blocked = 0;  // set when a move is refused; only subclasses clear it
  int drawLayer = kLayerNormal;
  int direction = 0;       // degrees
  float speed = 0;         // pixels per 10 ticks
  float maxSpeed = 0;      // 0: no limit
  float acceleration = 0;  // change of speed per tick
  std::unique_ptr<Animation> animation;

  Character() = default;
  Character(const Character&) = delete;
  Character& operator=(const Character&) = delete;
  virtual ~Character() = default;

  virtual void SetMotion(int newDirection, float newSpeed);
  virtual void SetAccel(float newAcceleration, float newMaxSpeed);
  virtual void Draw();
  // Animation, health-bar timer, the move with its collisions, acceleration.
  virtual void Update(float dt);

  // The design's pairwise order (negative: this one is drawn first).  It is
  // not a strict weak ordering (equal feet lines compare -1 both ways), so the
  // list is sorted with DrawOrderBefore instead; this stays for reference.
  int DrawOrderCompare(const Character& other) const;

  // Takes a fresh copy of the animation, which starts from its first frame
  // (none for an unknown identifier).
  void SetAnimation(int animationId);
  // The current animation's total length in ticks (0 without one).
  int AnimationDuration() const;
  // Faces left, and is drawn mirrored, while 90 < direction < 270.
  bool FacesLeft() const { return HeadingFacesLeft(direction); }
  // The collision box in screen pixels.
  Area Box() const;
  // The character this one carries and moves along with itself, if any.
  virtual const Character* Held() const { return nullptr; }

  // Set by CharacterList::Remove: the character has left the level and is
  // skipped by every pass over the list until it is swept out.
  bool removed = false;

 protected:
  // The image drawing of Draw (mirrored frame with its shadow), without the
  // health bar, for subclasses that draw the bar their own way.
  void DrawFrame() const;
  void DrawHealthBar(float top) const;
  // The health bar's timer runs down by dt ticks, not below 0 (only for
  // characters that have a bar).
  void CountDownHealthBar(float dt);

 private:
  void RaiseDust();
};

// An angle in degrees brought into 0..359 by one addition or subtraction of
// 360 (enough for the sums the characters form).
int Wrap360(int angle);
// The distance between two points.
float DistanceBetween(float ax, float ay, float bx, float by);
// The whole-degree heading from (fx, fy) toward (tx, ty), in 0..359.
int HeadingToward(float fx, float fy, float tx, float ty);

// Strict weak draw order with the same picture as DrawOrderCompare: ground
// layer first, top layer last, the rest by their feet line from the top of
// the playfield down.  Ties keep their list order under a stable sort.
bool DrawOrderBefore(const Character& a, const Character& b);

/*
 * Every character is updated here each tick. The update advances its animation and runs down its
 * health-bar timer. It then moves the character along its heading, testing the playfield edges and
 * the other characters' boxes separately for x and y, and finally applies acceleration. Drawing
 * puts the current frame, mirrored when facing left, on its shadow, with a health bar above the
 * box. Free helpers give wrapped angles, distances, headings and the draw-order predicate used for
 * sorting.
 */
#include "level/character.h"

#include <cmath>
#include <vector>

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/character_list.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/section_clock.h"
#include "level/sound_ids.h"
#include "platform/services.h"

namespace {
int LayerRank(int layer) {
  // Ground ranks before the normal layer, which ranks before top; any other layer value ranks as
  // normal.
  if (layer == kLayerGround) return 0;
  if (layer == kLayerTop) return 2;
  return 1;
}
}  // namespace

int Wrap360(int angle) {
  // Only one correction is made: -400 becomes -40, not 320.
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

float DistanceBetween(float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  return SquareRoot(dx * dx + dy * dy);
}

int HeadingToward(float fx, float fy, float tx, float ty) {
  int h = TruncToInt(Atan2Deg(ty - fy, tx - fx));
  while (h < 0) h += 360;
  return h;
}

void Character::SetMotion(int newDirection, float newSpeed) {
  direction = newDirection;
  speed = newSpeed;
}

void Character::SetAccel(float newAcceleration, float newMaxSpeed) {
  acceleration = newAcceleration;
  maxSpeed = newMaxSpeed;
}

void Character::SetAnimation(int animationId) { animation = AnimationList::NewAnimation(animationId); }

int Character::AnimationDuration() const { return animation ? animation->totalTicks : 0; }

Area Character::Box() const {
  Area a;
  a.x = TruncToInt(x - halfWidth + boxOffsetX);
  a.y = TruncToInt(y - halfHeight + boxOffsetY);
  a.width = 2 * halfWidth;
  a.height = 2 * halfHeight;
  return a;
}

void Character::RaiseDust() {
  auto dust = std::make_unique<Particle>();
  dust->imageId = kDustImage;
  dust->alphaMode = kAlphaFadeOut;
  dust->alpha1 = 0.1f;
  dust->scaleMode = kScalePulse;
  dust->scale1 = static_cast<float>(RandomInt(0, 1));
  dust->scale0 = dust->scale1 / 2;
  dust->duration = 50;
  const int side = halfWidth / 2;
  dust->x = RandomFloat(0, 100) > 50 ? x + side : x - side;
  dust->y = y + halfHeight;
  ParticleList::Add(std::move(dust));
  if (!AudioList::IsSoundPlaying(kDustSound)) {
    AudioList::PlaySound(kDustSound, 0.0f, 1.0f);
    if (AudioContainer* feet = AudioList::FindSound(kDustSound)) {
      // The footstep rate follows speed: speed 12 plays at 1.5, and the clamp makes anything under
      // 8 play at 1 and anything over 16 play at 2.
      float rate = speed / 8;
      if (rate < 1) rate = 1;
      if (rate > 2) rate = 2;
      SetChannelRate(feet->channel, rate);
    }
  }
}

void Character::Update(float dt) {
  if (animation) animation->Update(dt);
  CountDownHealthBar(dt);
  if (speed > 0) {
    // Two draws of the generator, in this order: whether there is dust, then
    // (inside) its size and side.
    if (speed > kDustSpeed && RandomFloat(0, 100) > 50) RaiseDust();

    // Speed is in pixels per 10 ticks, so speed 20 over dt 1 moves 2 pixels.
    const float step = speed * dt / 10;
    const float nx = x + CosDeg(static_cast<float>(direction)) * step;
    const float ny = y + SinDeg(static_cast<float>(direction)) * step;
    bool okX = true, okY = true;

    if (collideMask & kMaskPlayfield) {
      // With the sheep margin of 6, a sheep of half-width 10 must keep x within 60..740; other
      // characters keep just one half size from each edge.
      const int margin = group == kGroupSheep ? kSheepEdgeMargin : 1;
      const float mx = static_cast<float>(margin * halfWidth);
      const float my = static_cast<float>(margin * halfHeight);
      if (nx < kPlayfieldLeft + mx || nx > kPlayfieldLeft + kPlayfieldWidth - mx) {
        blocked = 1;
        okX = false;
      }
      if (ny < kPlayfieldTop + my || ny > kPlayfieldTop + kPlayfieldHeight - my) {
        blocked = 1;
        okY = false;
      }
    }

    SectionTimer timing(&LevelSections.collisionSeconds);
    const int w = 2 * halfWidth, h = 2 * halfHeight;
    const int newLeft = TruncToInt(nx - halfWidth + boxOffsetX);
    const int newTop = TruncToInt(ny - halfHeight + boxOffsetY);
    const int curLeft = TruncToInt(x - halfWidth + boxOffsetX);
    const int curTop = TruncToInt(y - halfHeight + boxOffsetY);
    // Only a box that meets the new one can block (the flags make the order
    // of the others irrelevant).
    static std::vector<Character*> near;
    Area reach;
    reach.x = newLeft;
    reach.y = newTop;
    reach.width = w;
    reach.height = h;
    LevelCharacters().Near(reach, &near);
    for (Character* o : near) {
      if ((o->group & collideMask) == 0) continue;
      // Never blocked by one at exactly this position (nor by itself).
      if (o->x == x && o->y == y) continue;
      const Area b = o->Box();
      if (!RectsOverlap(newLeft, newTop, w, h, b.x, b.y, b.width, b.height)) continue;
      // Each axis is tested alone. It is refused only if the box moved on that axis alone (a pixel
      // wider) meets the other box and the step brings the centres closer. So a character slides
      // along an obstacle, and can always back away from one it already overlaps.
      if (RectsOverlap(newLeft, curTop, w + 2, h, b.x, b.y, b.width, b.height) &&
          std::fabs(nx - o->x) < std::fabs(x - o->x)) {
        blocked = 1;
        okX = false;
      }
      if (RectsOverlap(curLeft, newTop, w, h + 2, b.x, b.y, b.width, b.height) &&
          std::fabs(ny - o->y) < std::fabs(y - o->y)) {
        blocked = 1;
        okY = false;
      }
    }
    if (okX) x = nx;
    if (okY) y = ny;
    // Blocked on both axes it stops dead; blocked on one, it keeps its speed and slides along the
    // other.
    if (!okX && !okY) speed = 0;
  }
  if (acceleration != 0) {
    speed += acceleration * dt;
    // Braking never drives speed below 0, and a maxSpeed of 0 leaves speed uncapped.
    if (speed < 0) {
      speed = 0;
    } else if (maxSpeed != 0 && speed > maxSpeed) {
      speed = maxSpeed;
    }
  }
}

void Character::DrawFrame() const {
  if (!animation) return;
  const int image = animation->CurrentImage();
  const int mirrored = FacesLeft() ? 1 : 0;
  // The bandits' frames (700 to 799) stand on a nearer shadow.
  if (image >= 700 && image < 800) {
    ImageList::DrawWithShadow(image, TruncToInt(x), TruncToInt(y), mirrored, 1);
  } else if (image > 0) {
    ImageList::DrawWithShadow(image, TruncToInt(x), TruncToInt(y), mirrored, 0);
  }
}

void Character::CountDownHealthBar(float dt) {
  if (maxHitPoints > 0 && hpBarTimer > 0) {
    hpBarTimer -= dt;
    if (hpBarTimer < 0) hpBarTimer = 0;
  }
}

void Character::DrawHealthBar(float top) const {
  if (hpBarTimer <= 0 || maxHitPoints <= 0) return;
  SetDrawScale(1, 1);
  SetBlendMode(kBlendSolid);
  SetDrawColour(0, 0, 0);
  DrawRectAt(x - 16, top, 32, 8);
  SetDrawColour(255, 0, 0);
  // The red part scales to 28 pixels with integer division: 3 of 5 hit points gives 3 * 28 / 5 =
  // 16.
  DrawRectAt(x - 14, top + 1, static_cast<float>(hitPoints * 28 / maxHitPoints), 6);
}

void Character::Draw() {
  DrawFrame();
  DrawHealthBar(y - 2 * halfHeight);
}

int Character::DrawOrderCompare(const Character& other) const {
  if (&other == this) return 0;
  if (drawLayer == kLayerGround || other.drawLayer == kLayerTop) return -1;
  if (drawLayer == kLayerTop || other.drawLayer == kLayerGround) return 1;
  // On the same layer, the one whose y is nearer the top of the screen is drawn first.
  return other.y >= y ? -1 : 1;
}

bool DrawOrderBefore(const Character& a, const Character& b) {
  const int ra = LayerRank(a.drawLayer), rb = LayerRank(b.drawLayer);
  if (ra != rb) return ra < rb;
  return a.y < b.y;
}

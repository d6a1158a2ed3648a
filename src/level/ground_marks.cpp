#include "level/ground_marks.h"

#include "core/globals.h"
#include "level/bandit_character.h"
#include "level/eagle_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"
#include "platform/services.h"

namespace {

// Colours from the game's palette: the dark of wood in shade and pale wool.
struct Shade {
  int r, g, b;
};
constexpr Shade kDark = {62, 40, 24};
constexpr Shade kLight = {250, 242, 220};

constexpr float kRopeAlpha = 0.9f;
constexpr int kDashGap = 8;
constexpr int kPostSize = 12;
// The pen's inside is lifted a little, so that it stands out in grey too.
constexpr float kPenWashAlpha = 0.1f;

constexpr int kBeads = 14;
constexpr float kBeadAlpha = 0.9f;
constexpr float kMinRingHalfWidth = 30.0f;
// Degrees a tick the beads turn, and the throb of a ring while a sheep is taken.
constexpr float kProwlTurn = 1.5f;
constexpr float kTakeTurn = 4.0f;
constexpr float kThrobDegreesPerTick = 14.0f;
constexpr float kThrobShare = 0.15f;
// The warning badge over a sheep being taken: its size, and how far and how
// fast it bobs.
constexpr float kBadgeSize = 20.0f;
constexpr float kBadgeBob = 3.0f;
constexpr float kBadgeBobDegreesPerTick = 9.0f;

// The colour of `s` dimmed by the global tint, as every sprite is.
void UseShade(const Shade& s) {
  SetDrawColour(TruncToInt(s.r * TintRed.Value() / 255.0), TruncToInt(s.g * TintGreen.Value() / 255.0),
                TruncToInt(s.b * TintBlue.Value() / 255.0));
}

// Light dashes from `from` to `to` along one side, centred in the band.
void DashesAlong(float from, float to, float across, bool horizontal) {
  const float thickness = kPenRopeWidth / 2.0f;
  for (float at = from + 2.0f; at < to - 2.0f; at += kPenDashLength + kDashGap) {
    const float length = at + kPenDashLength > to - 2.0f ? to - 2.0f - at : kPenDashLength;
    if (horizontal) {
      DrawRectAt(at, across - thickness / 2.0f, length, thickness);
    } else {
      DrawRectAt(across - thickness / 2.0f, at, thickness, length);
    }
  }
}

void DrawPenOutline(const Area& a) {
  const float x0 = static_cast<float>(a.x), y0 = static_cast<float>(a.y);
  const float x1 = x0 + static_cast<float>(a.width), y1 = y0 + static_cast<float>(a.height);
  const float half = kPenRopeWidth / 2.0f;
  UseShade(kLight);
  SetDrawAlpha(kPenWashAlpha);
  DrawRectAt(x0, y0, static_cast<float>(a.width), static_cast<float>(a.height));
  SetDrawAlpha(kRopeAlpha);
  UseShade(kDark);
  DrawRectAt(x0 - half, y0 - half, x1 - x0 + kPenRopeWidth, kPenRopeWidth);
  DrawRectAt(x0 - half, y1 - half, x1 - x0 + kPenRopeWidth, kPenRopeWidth);
  DrawRectAt(x0 - half, y0 + half, kPenRopeWidth, y1 - y0 - kPenRopeWidth);
  DrawRectAt(x1 - half, y0 + half, kPenRopeWidth, y1 - y0 - kPenRopeWidth);
  UseShade(kLight);
  DashesAlong(x0 + kPostSize / 2.0f, x1 - kPostSize / 2.0f, y0, true);
  DashesAlong(x0 + kPostSize / 2.0f, x1 - kPostSize / 2.0f, y1, true);
  DashesAlong(y0 + kPostSize / 2.0f, y1 - kPostSize / 2.0f, x0, false);
  DashesAlong(y0 + kPostSize / 2.0f, y1 - kPostSize / 2.0f, x1, false);
  // A post at each corner: dark, with a light cap.
  for (float px : {x0, x1}) {
    for (float py : {y0, y1}) {
      UseShade(kDark);
      DrawRectAt(px - kPostSize / 2.0f, py - kPostSize / 2.0f, kPostSize, kPostSize);
      UseShade(kLight);
      DrawRectAt(px - kPostSize / 4.0f, py - kPostSize / 4.0f, kPostSize / 2.0f, kPostSize / 2.0f);
    }
  }
}

// A ring of beads round a character's feet, alternately dark and light.
void DrawDangerRing(const Character& c, int danger, float time) {
  float rx = static_cast<float>(c.halfWidth) * 2.0f;
  if (rx < kMinRingHalfWidth) rx = kMinRingHalfWidth;
  if (danger == kDangerTaking) rx *= 1.0f + kThrobShare * SinDeg(time * kThrobDegreesPerTick);
  const float ry = rx * 0.4f;
  // Round the feet, which are about two half-heights below the middle.
  const float cx = c.x, cy = c.y + static_cast<float>(c.halfHeight) * 2.0f;
  const float turn = time * (danger == kDangerTaking ? kTakeTurn : kProwlTurn);
  SetDrawAlpha(kBeadAlpha);
  for (int i = 0; i < kBeads; ++i) {
    const float angle = turn + 360.0f * static_cast<float>(i) / kBeads;
    const float bx = cx + CosDeg(angle) * rx, by = cy + SinDeg(angle) * ry;
    const float size = i % 2 == 0 ? 9.0f : 7.0f;
    UseShade(i % 2 == 0 ? kDark : kLight);
    DrawOvalAt(bx - size / 2.0f, by - size / 2.0f, size, size);
  }
}

// A round dark badge with a light "!" in it, bobbing above (x, y).
void DrawBadge(float x, float y, float time) {
  const float top = y - kBadgeSize + kBadgeBob * SinDeg(time * kBadgeBobDegreesPerTick);
  const float left = x - kBadgeSize / 2.0f;
  SetDrawAlpha(1.0f);
  UseShade(kLight);
  DrawOvalAt(left - 2.0f, top - 2.0f, kBadgeSize + 4.0f, kBadgeSize + 4.0f);
  UseShade(kDark);
  DrawOvalAt(left, top, kBadgeSize, kBadgeSize);
  UseShade(kLight);
  DrawRectAt(x - 1.5f, top + 4.0f, 3.0f, kBadgeSize - 12.0f);
  DrawRectAt(x - 1.5f, top + kBadgeSize - 6.0f, 3.0f, 3.0f);
}

}  // namespace

int DangerOf(const Character& c) {
  if (const auto* wolf = dynamic_cast<const WolfCharacter*>(&c)) {
    if (wolf->Held()) return kDangerTaking;
    return wolf->state < kWolfStateBusy ? kDangerProwling : kDangerNone;
  }
  if (const auto* bandit = dynamic_cast<const BanditCharacter*>(&c)) {
    if (bandit->Held() || bandit->state == kBanditStateGrabbing) return kDangerTaking;
    return bandit->state == kBanditStatePausing || bandit->state == kBanditStateFleeing ? kDangerNone
                                                                                        : kDangerProwling;
  }
  if (const auto* eagle = dynamic_cast<const EagleCharacter*>(&c)) {
    return eagle->Held() ? kDangerTaking : kDangerNone;
  }
  if (const auto* sheep = dynamic_cast<const SheepCharacter*>(&c)) {
    return sheep->state == kSheepStateSeized ? kDangerTaking : kDangerNone;
  }
  return kDangerNone;
}

std::vector<Area> PenAreas(const Map& map) {
  std::vector<Area> pens;
  for (const auto& condition : map.winConditions) {
    const auto* area = dynamic_cast<const AreaCondition*>(condition.get());
    if (!area || area->visible != 1) continue;
    for (const Area& a : area->areas) {
      bool known = false;
      for (const Area& p : pens) {
        known = known || (p.x == a.x && p.y == a.y && p.width == a.width && p.height == a.height);
      }
      if (!known) pens.push_back(a);
    }
  }
  return pens;
}

void DrawPenOutlines(const Map& map) {
  SetBlendMode(kBlendAlpha);
  SetDrawScale(1.0f, 1.0f);
  for (const Area& a : PenAreas(map)) DrawPenOutline(a);
  SetDrawAlpha(1.0f);
}

std::vector<Danger> DangersOf(const Map& map) {
  std::vector<Danger> dangers;
  for (const Character* c : map.characters) {
    const int level = DangerOf(*c);
    if (level != kDangerNone) dangers.push_back({c, level, dynamic_cast<const EagleCharacter*>(c) != nullptr});
  }
  return dangers;
}

void DrawDangerMarks(const std::vector<Danger>& dangers, float time) {
  SetBlendMode(kBlendAlpha);
  SetDrawScale(1.0f, 1.0f);
  for (const Danger& d : dangers) {
    // The eagle's point on the ground is only its shadow, which may lie over
    // a sheep that is in no danger: the bird gets its badge alone.
    if (!d.flying) DrawDangerRing(*d.who, d.level, time);
  }
  SetDrawAlpha(1.0f);
}

void DrawDangerBadges(const std::vector<Danger>& dangers, float time) {
  SetBlendMode(kBlendAlpha);
  SetDrawScale(1.0f, 1.0f);
  for (const Danger& d : dangers) {
    if (d.level != kDangerTaking) continue;
    const Character& c = *d.who;
    // Over the bird itself, which flies above the point it stands for.
    const float top = d.flying ? static_cast<const EagleCharacter&>(c).altitude - static_cast<float>(c.halfHeight)
                               : c.y - 2.0f * c.halfHeight;
    DrawBadge(c.x, top - 4.0f, time);
  }
  SetDrawAlpha(1.0f);
}

#include "level/patch_characters.h"

#include "level/character_list.h"
#include "level/map.h"
#include "level/scenery_character.h"
#include "platform/services.h"

namespace {
// A wolf in grass above 10 is set to 11, so one at 10.5 even gains a
// little: kept as the game has always played.
constexpr PatchCaps kGrassCaps{{8, 8}, {16, 16}, {10, 11}};
constexpr PatchCaps kSwampCaps{{6, 5}, {16, 16}, {14, 10}};

const SpeedCap* CapFor(const PatchCaps& caps, int group) {
  switch (group) {
    case kGroupSheep: return &caps.sheep;
    case kGroupDog: return &caps.dog;
    case kGroupWolf: return &caps.wolf;
    default: return nullptr;
  }
}
}  // namespace

void CapSpeedsIn(const Character& patch, const PatchCaps& caps) {
  for (Character* c : LevelCharacters()) {
    const SpeedCap* cap = CapFor(caps, c->group);
    if (!cap) continue;
    // The two rectangles start at the centres (not at the boxes' corners)
    // and measure the half sizes: the test the levels were made for.
    if (!RectsOverlap(TruncToInt(patch.x), TruncToInt(patch.y), patch.halfWidth, patch.halfHeight,
                      TruncToInt(c->x), TruncToInt(c->y), c->halfWidth, c->halfHeight))
      continue;
    if (c->speed > cap->above) c->speed = cap->to;
  }
}

// Patches never move and have no animation.
void GrassCharacter::Update(float dt) {
  (void)dt;
  CapSpeedsIn(*this, kGrassCaps);
}
void GrassCharacter::Draw() { DrawSceneryImage(imageId, x, y); }

void SwampCharacter::Update(float dt) {
  (void)dt;
  CapSpeedsIn(*this, kSwampCaps);
}
void SwampCharacter::Draw() { DrawSceneryImage(imageId, x, y); }

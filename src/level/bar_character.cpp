/*
 * Each update the bar scans the level's sheep and hands MaybeJump every one still fleeing with
 * more than kBarJumpRunTicks left. MaybeJump turns a sheep that is close enough and heading across
 * the bar into a jump. It installs the sheep's jump animation and sets a horizontal speed from the
 * sheep's distance and the jump's length. It also clears the sheep's ordinary motion, so the jump
 * alone carries it.
 */
#include "level/bar_character.h"

#include <cstdlib>
#include <memory>

#include "level/animation_ids.h"
#include "level/character_list.h"
#include "level/map.h"
#include "level/scenery_character.h"
#include "level/sheep_character.h"
#include "platform/services.h"

void BarCharacter::MaybeJump(SheepCharacter& sheep) const {
  const float d = DistanceBetween(sheep.x, sheep.y, x, y);
  const int dy = TruncToInt(sheep.y - y);
  if (!(d < kBarJumpReach && std::abs(dy) < kBarJumpOffsetY)) return;
  std::unique_ptr<Animation> jump = AnimationList::NewAnimation(sheep.KindAnimationId(kSheepJumping));
  // Without a jump of some length the sheep cannot cross; it meets the bar
  // as any obstacle.
  if (!jump || jump->totalTicks <= 0) return;
  const float duration = static_cast<float>(jump->totalTicks);
  const bool headsRight = sheep.direction < 90 || sheep.direction > 270;
  const bool headsLeft = sheep.direction > 90 && sheep.direction < 270;
  float velocity;
  if (sheep.x < x && headsRight) {
    // Example: a sheep 40 pixels from the bar's centre with a 20-tick jump gets 40 * 2 / 20 = 4;
    // heading left, it gets -4.
    velocity = d * 2 / duration;
  } else if (sheep.x > x && headsLeft) {
    velocity = -(d * 2) / duration;
  } else {
    // A sheep heading away from the bar, or heading straight up or down (90 or 270 degrees), does
    // not jump.
    return;
  }
  sheep.jumpVelocityX = velocity;
  sheep.drawLayer = kLayerTop;
  sheep.state = kSheepStateJumping;
  sheep.animation = std::move(jump);
  sheep.stateTimer = duration;
  sheep.jumpDuration = sheep.AnimationDuration();
  sheep.jumpBaseY = sheep.y;
  // With speed, acceleration and maxSpeed all zero, Character::Update neither moves the sheep nor
  // speeds it up.
  sheep.speed = 0;
  sheep.acceleration = 0;
  sheep.maxSpeed = 0;
}

// A bar never moves and has no animation.
void BarCharacter::Update(float dt) {
  (void)dt;
  for (Character* c : LevelCharacters()) {
    if (c->group != kGroupSheep) continue;
    auto* sheep = dynamic_cast<SheepCharacter*>(c);
    if (!sheep || sheep->state != kSheepStateFleeing || sheep->stateTimer <= kBarJumpRunTicks) continue;
    MaybeJump(*sheep);
  }
}

void BarCharacter::Draw() { DrawSceneryImage(imageId, x, y); }

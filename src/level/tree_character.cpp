#include "level/tree_character.h"

#include <memory>

#include "core/logging.h"
#include "level/character_list.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/powerup_character.h"
#include "level/scenery_character.h"
#include "persist/profile.h"
#include "platform/services.h"

namespace {
// The power-up lands this far below the tree's centre.
constexpr float kPowerupDrop = 48;
constexpr int kPowerupHalfSize = 16;

// The picture for the hit points left, 0 for counts that keep the picture.
int TreeImageFor(int hitPoints) {
  switch (hitPoints) {
    case 3: return kBushImage;
    case 2: return kTreeImage;
    case 1: return kTreeHurtImage;
    case 0: return kTreeStumpImage;
    default: return 0;
  }
}
}  // namespace

void TreeCharacter::Update(float dt) {
  const bool hit = TakeBark(*this, barkLatch, dt);
  if (hitPoints == 0 && !hit) return;  // felled in an earlier frame
  if (const int image = TreeImageFor(hitPoints)) imageId = image;
  if (!hit || hitPoints != 0) return;

  hpBarTimer = 0;
  if (powerupId != 0) DropPowerup();
  // Last: outside a pass over the list, removing destroys the tree.
  if (disappears) LevelCharacters().Remove(this);
}

void TreeCharacter::DropPowerup() {
  const int kind = Profile::PowerupKind(powerupId);
  if (!IsPowerupKind(kind)) {
    // It would have no picture and no caption, and taking it would mean
    // nothing the player could see.
    Log("# Power-up " + IntToText(powerupId) + " of a tree has no kind; the tree drops nothing");
    return;
  }
  auto p = std::make_unique<PowerupCharacter>();
  p->powerupId = powerupId;
  p->x = x;
  p->y = y;
  p->halfWidth = kPowerupHalfSize;
  p->halfHeight = kPowerupHalfSize;
  p->landingY = y + kPowerupDrop;
  p->imageId = kPowerupImageBase + kind;
  p->drawLayer = kLayerTop;
  p->group = kGroupNone;
  p->collideMask = 0;
  if (messageId > 0) p->messageId = messageId;
  LevelCharacters().Append(std::move(p));
}

void TreeCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - halfHeight);
}

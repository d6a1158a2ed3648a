/*
 * Each level file element becomes a character through BuildCharacter. It requires id, x and y,
 * then sends scenery ids (which must also carry w and h) to Scenery and the five creature ids to
 * Creature. Afterwards it sets the position, takes the built hit points as the maximum and records
 * the id. Every builder sizes its collision box with SetBox from an image's opaque bounds. The
 * dog's speed, acceleration and bark radius scale with the profile's upgrade levels.
 */
#include "level/character_factory.h"

#include <algorithm>

#include "data/image_list.h"
#include "data/xml_node.h"
#include "level/bandit_character.h"
#include "level/bar_character.h"
#include "level/dog_character.h"
#include "level/eagle_character.h"
#include "level/fence_character.h"
#include "level/image_ids.h"
#include "level/patch_characters.h"
#include "level/scenery_character.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"
#include "persist/profile.h"
#include "platform/services.h"

namespace {

// Upgrade levels count from 1 to 9.
constexpr int kLowestUpgrade = 1;
constexpr int kHighestUpgrade = 9;

// The collision box from the opaque part of an image: half sizes w / wd + dw
// and h / hd + dh, the centre moved by (ox, oy).  An image the registry lacks
// gives an empty box.
void SetBox(Character& c, int imageId, int wd, int dw, int hd, int dh, int ox = 0, int oy = 0) {
  const std::optional<Area> box = ImageList::OpaqueBounds(imageId);
  const Area b = box.value_or(Area{});
  // Integer division: an opaque area 40 by 60 with wd 2, dw 8, hd 2, dh -4 gives half sizes 28 and
  // 26; for a missing image only dw and dh remain.
  c.halfWidth = b.width / wd + dw;
  c.halfHeight = b.height / hd + dh;
  c.boxOffsetX = b.x + ox;
  c.boxOffsetY = b.y + oy;
}

// Plain scenery pictures with boxes of their own.
void SetSceneryBox(Character& c, int imageId) {
  switch (imageId) {
    case 64: SetBox(c, imageId, 2, 2, 2, -6, 0, 6); break;
    case 65: SetBox(c, imageId, 2, 4, 2, 0); break;
    case 66:
    case 67: SetBox(c, imageId, 2, 8, 2, -4, 0, -2); break;
    case 68: SetBox(c, imageId, 2, 12, 2, 2, 2, -4); break;
    case 70: SetBox(c, imageId, 2, 6, 2, -12, 0, -2); break;
    default: SetBox(c, imageId, 2, 0, 2, 0); break;
  }
}

float UpgradeShare(int level) {
  // Levels below 1 count as 1 and above 9 as 9, so the share runs from 1/9 to 1.
  return static_cast<float>(std::clamp(level, kLowestUpgrade, kHighestUpgrade)) / 9.0f;
}

std::unique_ptr<Character> Dog() {
  auto dog = std::make_unique<DogCharacter>();
  SetBox(*dog, kDogBoxImage, 3, 0, 4, 0);
  dog->group = kGroupDog;
  // 251 is 255 without kGroupSheep's bit 4, so sheep never block the dog, while the playfield edge
  // and the other groups do.
  dog->collideMask = 251;
  const float s = UpgradeShare(Profile::SpeedLevel);
  const float r = UpgradeShare(Profile::RangeLevel);
  // At speed level 1 the top speed is 18 + 12/9, about 19.3, and at level 9 it is 30. The bark
  // radius runs from 100 (92 + 8.4, truncated) at range 1 to 168 at range 9.
  dog->topSpeed = 18 + 12 * s;
  dog->accelRate = 0.7f + 0.9f * s;
  dog->barkRadius = TruncToInt(92 + 76 * r);
  return dog;
}

std::unique_ptr<Character> Sheep(int kind) {
  auto sheep = std::make_unique<SheepCharacter>();
  sheep->kind = kind;
  SetBox(*sheep, kind, 4, 0, 4, 0);
  sheep->group = kGroupSheep;
  // 199 keeps the playfield, scenery and sheep bits (1, 2, 4) but not the dog, wolf or bandit bits
  // (8, 16, 32), so none of those three block a sheep.
  sheep->collideMask = 199;
  return sheep;
}

std::unique_ptr<Character> Tree(const xmlNode& node) {
  const bool disappears = node.HasAttribute("disappear") != 0;
  std::unique_ptr<Character> built;
  // A tree keeps its power-up only while the profile lacks it. A tree whose power-up is already
  // taken falls to the bush branch even when marked to disappear.
  if (node.HasAttribute("powerup") && !Profile::HasPowerup(node.IntValue("powerup"))) {
    auto tree = std::make_unique<TreeCharacter>();
    tree->powerupId = node.IntValue("powerup");
    if (node.HasAttribute("message")) tree->messageId = node.IntValue("message");
    tree->disappears = disappears ? 1 : 0;
    tree->imageId = kTreeImage;
    tree->hitPoints = 3;
    built = std::move(tree);
  } else if (!node.HasAttribute("powerup") && disappears) {
    auto tree = std::make_unique<TreeCharacter>();
    tree->disappears = 1;
    tree->imageId = kTreeImage;
    tree->hitPoints = 3;
    built = std::move(tree);
  } else {
    // A bush, or a tree whose power-up the player has already taken.
    auto bush = std::make_unique<SceneryCharacter>();
    bush->imageId = kBushImage;
    built = std::move(bush);
  }
  // Whichever class was built, the box is taken from the bush picture.
  SetBox(*built, kBushImage, 2, 2, 2, -6, 0, 6);
  return built;
}

template <typename T>
std::unique_ptr<Character> Patch(int id, int layer) {
  auto patch = std::make_unique<T>();
  patch->imageId = id;
  SetBox(*patch, id, 2, 0, 2, 0);
  patch->group = kGroupNone;
  // Group none and mask 0: the patch blocks nobody and nothing, not even the playfield edge, ever
  // blocks it.
  patch->collideMask = 0;
  patch->drawLayer = layer;
  return patch;
}

// The kinds whose element must carry "w" and "h".
std::unique_ptr<Character> Scenery(const xmlNode& node, int id) {
  switch (id) {
    case kTreeId: return Tree(node);
    case kFenceId: {
      auto fence = std::make_unique<FenceCharacter>();
      fence->imageId = id;
      SetBox(*fence, kFenceImage, 2, 6, 2, -12, 0, -2);
      fence->hitPoints = 7;
      return fence;
    }
    case kBarId: {
      auto bar = std::make_unique<BarCharacter>();
      bar->imageId = id;
      SetBox(*bar, kBarImage, 4, 0, 2, 0);
      return bar;
    }
    case kSwampId: return Patch<SwampCharacter>(id, kLayerGround);
    case kGrassId: return Patch<GrassCharacter>(id, kLayerNormal);
    default: {
      auto plain = std::make_unique<SceneryCharacter>();
      plain->imageId = id;
      SetSceneryBox(*plain, id);
      return plain;
    }
  }
}

std::unique_ptr<Character> Creature(int id) {
  switch (id) {
    case kDogId: return Dog();
    case kSheepId:
    case kBrownSheepId:
    case kBlackFacedSheepId: return Sheep(id);
    case kWolfId: {
      auto wolf = std::make_unique<WolfCharacter>();
      SetBox(*wolf, kWolfBoxImage, 3, 0, 4, 0);
      wolf->group = kGroupWolf;
      wolf->collideMask = 255;
      wolf->hitPoints = 5;
      return wolf;
    }
    case kEagleId: {
      auto eagle = std::make_unique<EagleCharacter>();
      eagle->halfWidth = 24;
      eagle->halfHeight = 24;
      eagle->group = kGroupNone;
      // Only the playfield bit is set, so the eagle stays inside the playfield but passes through
      // every group.
      eagle->collideMask = kMaskPlayfield;
      eagle->drawLayer = kLayerTop;
      return eagle;
    }
    case kBanditId: {
      auto bandit = std::make_unique<BanditCharacter>();
      SetBox(*bandit, kBanditBoxImage, 2, 0, 3, 0, 8, 8);
      bandit->group = kGroupBandit;
      bandit->collideMask = 251;
      bandit->hitPoints = 5;
      return bandit;
    }
    // BuildCharacter never reaches this case, since every id but the creatures' goes to Scenery.
    default: return nullptr;
  }
}

}  // namespace

bool NeedsSizeAttributes(int id) {
  return !(id == kDogId || IsSheepKind(id) || id == kWolfId || id == kEagleId || id == kBanditId);
}

std::unique_ptr<Character> BuildCharacter(const xmlNode& node) {
  if (!node.HasAttribute("id") || !node.HasAttribute("x") || !node.HasAttribute("y")) return nullptr;
  const int id = node.IntValue("id");
  std::unique_ptr<Character> c;
  if (NeedsSizeAttributes(id)) {
    // Only their presence counts; the size comes from the picture.
    if (!node.HasAttribute("w") || !node.HasAttribute("h")) return nullptr;
    c = Scenery(node, id);
  } else {
    c = Creature(id);
  }
  c->x = static_cast<float>(node.IntValue("x"));
  c->y = static_cast<float>(node.IntValue("y"));
  // This runs after building, so each builder's hit points become the bar's full scale, and a
  // character built with 0 gets no bar.
  c->maxHitPoints = c->hitPoints;
  c->kindId = id;
  return c;
}

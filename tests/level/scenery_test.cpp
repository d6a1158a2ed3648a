// Scenery: trees and fences barked down one hit point a bark, with their
// pictures, dust and health bars; felled trees dropping their power-ups;
// grass and swamps holding creatures down; running sheep jumping bars; and
// every kind drawn in the global tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "level/animation_ids.h"
#include "level/bar_character.h"
#include "level/character_factory.h"
#include "level/dog_character.h"
#include "level/fence_character.h"
#include "level/image_ids.h"
#include "level/patch_characters.h"
#include "level/powerup_character.h"
#include "level/scenery_character.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"
#include "level_fixture.h"
#include "support/temp_dir.h"

namespace {

using Call = HeadlessBackend::DrawCall;

// Fixture for the scenery and bar tests. Load starts a level the way the level screen does. Frame
// and Bark drive the dog's bark timer directly. Drawn and RectsIn capture what one character
// draws.
class SceneryTest : public LevelTest {
 protected:
  // The dog answers the keys, of which none is held: it stays put.
  void SetUp() override {
    LevelTest::SetUp();
    VirtualPointer = 1;
  }

  // Loads the level and gives every character the Update(0) that the level
  // screen gives at the start.
  void Load(const std::string& elements) {
    ASSERT_EQ(LoadLevel(elements), 1);
    for (Character* c : map->characters) c->Update(0);
  }
  DogCharacter* Dog() { return First<DogCharacter>(); }

  // One frame in which the dog barks (or does not).
  void Frame(bool barking) {
    // Any positive timer reads as a bark. Writing it every frame keeps one bark going for as long
    // as Frame(true) is repeated, and a 0 ends it.
    Dog()->barkTimer = barking ? 10.0f : 0.0f;
    Step();
  }
  // One bark lasting `frames` frames, then as many quiet frames.
  void Bark(int frames = 20) {
    // The quiet frames let the scenery see the bark end, so the next Bark counts as a new one.
    // EachBarkCostsOneHitPoint shows that three quiet frames are already enough.
    for (int i = 0; i < frames; ++i) Frame(true);
    for (int i = 0; i < frames; ++i) Frame(false);
  }

  std::vector<Call> Drawn(Character* c) {
    backend->ClearScreen();
    c->Draw();
    // begin() + 1 drops the first call of the frame, the one ClearScreen records, so only the
    // character's own draws remain.
    return std::vector<Call>(backend->FrameCalls().begin() + 1, backend->FrameCalls().end());
  }
  static std::vector<Call> RectsIn(const std::vector<Call>& calls) {
    std::vector<Call> rects;
    for (const Call& c : calls) {
      // Health bars are the only rectangles these characters draw, so an empty result means no
      // bar.
      if (c.kind == Call::kRect) rects.push_back(c);
    }
    return rects;
  }
  // Dust of a bark: the halves live 60 and 80 ticks (a rising power-up's
  // dust lives 50).
  static int CountImage(int imageId) {
    int n = 0;
    for (const auto& p : ParticleList::Particles())
      n += p->imageId == imageId && (p->duration == 60 || p->duration == 80) ? 1 : 0;
    return n;
  }
};

// The dog stands 60 pixels left of the scenery at (400, 400), well inside
// its bark radius of 100.
const std::string kNearDog = CharacterAt(300, 340, 400);

TEST_F(SceneryTest, ATreeWhosePowerupIsTakenIsAPlainBushThatBarksDoNotReach) {
  // Collecting power-up 3 before loading means the tree's power-up is already taken. The level
  // then builds a plain SceneryCharacter bush instead of a TreeCharacter. Four barks leave it at 0
  // hit points with no drop and no dust.
  Profile::CollectPowerup(3);
  Load(kNearDog + CharacterAt(69, 400, 400, kSized + "powerup=\"3\" disappear=\"1\""));
  EXPECT_EQ(First<TreeCharacter>(), nullptr);
  SceneryCharacter* bush = First<SceneryCharacter>();
  ASSERT_NE(bush, nullptr);
  for (int bark = 0; bark < 4; ++bark) Bark();
  EXPECT_TRUE(map->characters.Contains(bush));
  EXPECT_EQ(bush->imageId, kBushImage);
  EXPECT_EQ(bush->hitPoints, 0);
  EXPECT_EQ(First<PowerupCharacter>(), nullptr);
  EXPECT_EQ(CountImage(kDustImage) + CountImage(kSparkleImage), 0) << "no dust burst";
}

TEST_F(SceneryTest, EachBarkCostsOneHitPointHoweverManyFramesItLasts) {
  struct Case {
    const char* name;
    std::string element;
    std::vector<int> images;  // after each bark, the last when felled
    bool staysWhenFelled;
  };
  // Hit points equal the number of images: a tree starts with 3 and a fence with 7. images[bark -
  // 1] is the picture after that bark. The fence is damaged after barks 1 and 2, broken after 3
  // and 4, and a wreck after 5 and 6; the 7th bark removes it. The trailing 0 is never compared.
  const Case cases[] = {
      {"a tree", CharacterAt(69, 400, 400, kSized + "powerup=\"3\""), {kTreeImage, kTreeHurtImage, kTreeStumpImage}, true},
      {"a fence",
       CharacterAt(71, 400, 400, kSized),
       {kFenceDamagedImage, kFenceDamagedImage, kFenceBrokenImage, kFenceBrokenImage, kFenceWreckImage,
        kFenceWreckImage, 0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kNearDog + c.element);
    Character* thing = nullptr;
    // Picks the character in the scenery group, whether this case built a tree or a fence.
    for (Character* ch : map->characters) {
      if (ch->group == kGroupScenery) thing = ch;
    }
    ASSERT_NE(thing, nullptr);
    const int full = static_cast<int>(c.images.size());
    ASSERT_EQ(thing->hitPoints, full);
    ASSERT_EQ(thing->maxHitPoints, full);
    // Trees and fences each keep imageId in their own class, so the lambda casts to whichever type
    // this case built.
    auto imageOf = [](Character* ch) {
      if (auto* t = dynamic_cast<TreeCharacter*>(ch)) return t->imageId;
      return dynamic_cast<FenceCharacter*>(ch)->imageId;
    };
    // Before any bark a tree shows the bush picture and a fence its whole picture.
    EXPECT_EQ(imageOf(thing), full == 3 ? kBushImage : kFenceImage) << "untouched";

    for (int bark = 1; bark <= full; ++bark) {
      SCOPED_TRACE(testing::Message() << "bark " << bark);
      // Clearing first makes the counts below cover only this bark's burst, which is 17 dust and
      // 17 sparkles every time.
      ParticleList::Clear();
      Frame(true);
      EXPECT_EQ(CountImage(kDustImage), 17);
      EXPECT_EQ(CountImage(kSparkleImage), 17);
      const bool felled = bark == full;
      if (felled && !c.staysWhenFelled) {
        EXPECT_FALSE(map->characters.Contains(thing)) << "a broken fence leaves the level";
        break;
      }
      ASSERT_TRUE(map->characters.Contains(thing));
      EXPECT_EQ(thing->hitPoints, full - bark);
      EXPECT_EQ(imageOf(thing), c.images[bark - 1]);
      // A bark that leaves hit points shows the bar for kBarkHealthBarTicks. The felling bark
      // leaves the timer at 0, so a stump shows no bar.
      EXPECT_FLOAT_EQ(thing->hpBarTimer, felled ? 0 : kBarkHealthBarTicks);
      // Thirty more frames of the same bark must not cost a second hit point. Three quiet frames
      // then end it, so the next pass of the loop is a fresh bark.
      for (int i = 0; i < 30; ++i) Frame(true);
      ASSERT_TRUE(map->characters.Contains(thing)) << "the same bark, held";
      EXPECT_EQ(thing->hitPoints, full - bark) << "the same bark, held";
      for (int i = 0; i < 3; ++i) Frame(false);
    }
    if (c.staysWhenFelled) {
      // One more bark on the stump finds no hit points to take. The stump stays in the scenery
      // group.
      Bark();
      EXPECT_TRUE(map->characters.Contains(thing));
      EXPECT_EQ(thing->hitPoints, 0);
      EXPECT_EQ(thing->group, kGroupScenery) << "the stump still blocks";
    }
  }
}

TEST_F(SceneryTest, OnlyABarkThatReachesCostsAHitPoint) {
  struct Case {
    const char* name;
    int dogX;
    float barkTimer;
    int lost;
  };
  // The fence is at x = 400. A dog at 301 is 99 pixels away and reaches it; at 300 it is exactly
  // the radius and does not, so the reach is strictly less than barkRadius. The last row has the
  // dog close but silent.
  const Case cases[] = {
      {"a bark within its radius", 301, 10, 1},
      {"a bark just out of reach", 300, 10, 0},  // 100 pixels, the radius of level 1
      {"no bark", 340, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(CharacterAt(300, c.dogX, 400) + CharacterAt(71, 400, 400, kSized));
    FenceCharacter* fence = First<FenceCharacter>();
    ASSERT_NE(fence, nullptr);
    ASSERT_EQ(Dog()->barkRadius, 100);
    Dog()->barkTimer = c.barkTimer;
    // Calling only the fence's Update isolates its own bark check from the rest of the frame. 7 is
    // a fence's full hit points.
    fence->Update(1);
    EXPECT_EQ(fence->hitPoints, 7 - c.lost);
  }
}

TEST_F(SceneryTest, ABarkKnocksOutABurstOfDust) {
  Load(kNearDog + CharacterAt(71, 400, 420, kSized));
  ParticleList::Clear();
  Frame(true);
  const auto& particles = ParticleList::Particles();
  // One bark gives 34 particles: the first 17 are dust, the other 17 sparkles.
  ASSERT_EQ(particles.size(), 34u);
  for (size_t i = 0; i < particles.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "particle " << i);
    const Particle& p = *particles[i];
    const bool first = i < 17;
    EXPECT_EQ(p.imageId, first ? kDustImage : kSparkleImage);
    // The speeds start at 14 and 12. One tick of the -0.001 acceleration has already been applied
    // when the frame ends.
    EXPECT_FLOAT_EQ(p.speed, first ? 14 - 0.001f : 12 - 0.001f) << "after one tick of braking";
    EXPECT_EQ(p.duration, first ? 60 : 80);
    EXPECT_FLOAT_EQ(p.acceleration, -0.001f);
    EXPECT_EQ(p.alphaMode, kAlphaFadeOut);
    EXPECT_FLOAT_EQ(p.alpha1, 0.3f);
    EXPECT_EQ(p.scaleMode, kScalePulse);
    // scale1 is either 0 or 1, and scale0 is always half of it.
    EXPECT_TRUE(p.scale1 == 0 || p.scale1 == 1);
    EXPECT_FLOAT_EQ(p.scale0, p.scale1 / 2);
    EXPECT_GE(p.direction, 0);
    EXPECT_LE(p.direction, 359);
  }
}

TEST_F(SceneryTest, AFelledTreeDropsItsPowerupInTheFrameItFalls) {
  struct Case {
    const char* name;
    std::string attributes;
    int powerupId;
    int kind;  // of the power-up dropped; 0 none
    bool vanishes;
  };
  // Each powerupId maps to a kind, and the dropped power-up's image is kPowerupImageBase plus that
  // kind: 1 gives 1, 2 gives 2, 128 gives 3, 129 gives 4 and 64 gives 5. 15 has no kind and drops
  // nothing. A disappear attribute, even an empty one, removes the tree instead of leaving a
  // stump.
  const Case cases[] = {
      {"range upgrade, the stump stays", "powerup=\"1\"", 1, 1, false},
      {"speed upgrade, the tree vanishes", "powerup=\"2\" disappear=\"\" message=\"2\"", 2, 2, true},
      {"1000 points", "powerup=\"128\"", 128, 3, false},
      {"500 points", "powerup=\"129\"", 129, 4, false},
      {"a path", "powerup=\"64\"", 64, 5, false},
      {"no power-up, the tree vanishes", "disappear=\"1\"", 0, 0, true},
      {"a power-up without a kind", "powerup=\"15\"", 15, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kNearDog + CharacterAt(69, 400, 420, kSized + c.attributes));
    TreeCharacter* tree = First<TreeCharacter>();
    ASSERT_NE(tree, nullptr);
    // Two barks take the tree from 3 hit points to 1 without a drop, so any power-up found below
    // comes from the felling frame alone.
    Bark();
    Bark();
    ASSERT_TRUE(map->characters.Contains(tree));
    ASSERT_EQ(tree->hitPoints, 1);
    ASSERT_EQ(First<PowerupCharacter>(), nullptr);
    // The tree's y is read before felling because a vanishing tree is gone afterwards.
    const float treeY = tree->y;
    Frame(true);
    if (c.vanishes) {
      EXPECT_FALSE(map->characters.Contains(tree));
    } else {
      ASSERT_TRUE(map->characters.Contains(tree));
      EXPECT_EQ(tree->imageId, kTreeStumpImage);
      EXPECT_EQ(tree->hpBarTimer, 0);
    }
    PowerupCharacter* p = First<PowerupCharacter>();
    if (c.kind == 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->powerupId, c.powerupId);
    EXPECT_EQ(p->imageId, kPowerupImageBase + c.kind);
    EXPECT_EQ(p->halfWidth, 16);
    EXPECT_EQ(p->halfHeight, 16);
    // The power-up lands 48 pixels below where the tree stood, at the tree's x. It sits on the top
    // layer, outside every collision group.
    EXPECT_FLOAT_EQ(p->landingY, treeY + 48);
    EXPECT_FLOAT_EQ(p->x, 400);
    EXPECT_EQ(p->drawLayer, kLayerTop);
    EXPECT_EQ(p->group, kGroupNone);
    EXPECT_EQ(p->collideMask, 0);
    // The message attribute passes to the power-up as messageId. Only the speed-upgrade row sets
    // one.
    EXPECT_EQ(p->messageId, c.vanishes ? 2 : 0);
    EXPECT_EQ(p->started, 1) << "its first update runs in the frame it appears";
  }
}

TEST_F(SceneryTest, ATreesPowerupWithoutAKindIsLoggedAndNotDropped) {
  // Power-up 16 has no kind either. Three barks fell the tree, and the log in the test directory
  // must carry the line about it.
  Load(kNearDog + CharacterAt(69, 400, 420, kSized + "powerup=\"16\""));
  for (int bark = 0; bark < 3; ++bark) Bark();
  EXPECT_EQ(First<TreeCharacter>()->hitPoints, 0);
  EXPECT_EQ(First<PowerupCharacter>(), nullptr);
  EXPECT_NE(ReadFileBytes(dir / "Fleecewick.log").find("# Power-up 16 of a tree has no kind; the tree drops nothing"), std::string::npos);
}

TEST_F(SceneryTest, HealthBarsShowTheHitPointsLeftAbove) {
  struct Case {
    const char* name;
    std::string element;
    bool tree;
  };
  const Case cases[] = {
      {"a tree", CharacterAt(69, 400, 420, kSized + "disappear=\"1\""), true},
      {"a fence", CharacterAt(71, 400, 420, kSized), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kNearDog + c.element);
    Character* thing = First<TreeCharacter>();
    if (!thing) thing = First<FenceCharacter>();
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(RectsIn(Drawn(thing)).empty()) << "no bar before a bark";
    Frame(true);
    const std::vector<Call> rects = RectsIn(Drawn(thing));
    ASSERT_EQ(rects.size(), 2u);
    // A tree's bar starts halfHeight above its centre and a fence's a full height above (420 - 2 *
    // halfHeight). Both start 16 pixels left of x, under a 32-pixel black frame.
    const float top = c.tree ? 420 - thing->halfHeight : 420 - 2 * thing->halfHeight;
    EXPECT_FLOAT_EQ(rects[0].x, 400 - 16);
    EXPECT_FLOAT_EQ(rects[0].y, top);
    EXPECT_FLOAT_EQ(rects[0].w, 32);
    EXPECT_FLOAT_EQ(rects[0].h, 8);
    EXPECT_EQ(rects[0].state.r + rects[0].state.g + rects[0].state.b, 0);
    EXPECT_EQ(rects[0].state.blend, kBlendSolid);
    EXPECT_FLOAT_EQ(rects[1].x, 400 - 14);
    EXPECT_FLOAT_EQ(rects[1].y, top + 1);
    // The red bar is 28 pixels at full health and scales by integer division. A fence at 6 of 7
    // gives 6 * 28 / 7 = 24; a tree at 2 of 3 gives 56 / 3 = 18.
    EXPECT_FLOAT_EQ(rects[1].w, static_cast<float>(thing->hitPoints * 28 / thing->maxHitPoints));
    EXPECT_FLOAT_EQ(rects[1].h, 6);
    EXPECT_EQ(rects[1].state.r, 255);
    EXPECT_EQ(rects[1].state.g, 0);

    // The bar stays up 200 ticks after the bark.
    for (int t = 1; t < 200; ++t) Frame(false);
    EXPECT_EQ(RectsIn(Drawn(thing)).size(), 2u);
    Frame(false);
    EXPECT_TRUE(RectsIn(Drawn(thing)).empty());

    // Without full hit points to measure by, no bar (and no division by 0).
    thing->hpBarTimer = 50;
    thing->maxHitPoints = 0;
    EXPECT_TRUE(RectsIn(Drawn(thing)).empty());
  }
}

TEST_F(SceneryTest, PatchesHoldDownSheepTheDogAndWolvesStandingInThem) {
  struct Case {
    int patch;
    int creature;
    float speed, expected;
  };
  // Only a speed above a limit is replaced. Grass sets a sheep over 8 to 8, a dog over 16 to 16
  // and a wolf over 10 to 11. Swamp sets a sheep over 6 to 5 and a wolf over 14 to 10. In swamp a
  // dog at 17 gets 16 while one at 12 keeps its speed. Kind 700 keeps 30 in either patch.
  const Case cases[] = {
      {kGrassId, 100, 8.5f, 8}, {kGrassId, 100, 8, 8},    {kGrassId, 100, 3, 3},
      {kGrassId, 300, 20, 16},  {kGrassId, 300, 16, 16},  {kGrassId, 200, 10.5f, 11},
      {kGrassId, 200, 10, 10},  {kGrassId, 200, 14, 11},  {kSwampId, 100, 6.5f, 5},
      {kSwampId, 100, 6, 6},    {kSwampId, 300, 17, 16},  {kSwampId, 300, 12, 12},
      {kSwampId, 200, 14.5f, 10}, {kSwampId, 200, 14, 14}, {kSwampId, 700, 30, 30},
      {kGrassId, 700, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "patch " << c.patch << ", creature " << c.creature << " at "
                                    << c.speed);
    // The patch is loaded first, so it is the first character. The creature at (404, 404) stands
    // inside it.
    Load(CharacterAt(c.patch, 400, 400, kSized) + CharacterAt(c.creature, 404, 404));
    Character* patch = *map->characters.begin();
    Character* creature = nullptr;
    for (Character* ch : map->characters) {
      if (ch != patch) creature = ch;
    }
    ASSERT_NE(creature, nullptr);
    ASSERT_EQ(patch->kindId, c.patch);
    creature->speed = c.speed;
    // Only the patch's Update runs, so any speed change comes from the patch and not from the
    // creature's own movement.
    patch->Update(1);
    EXPECT_FLOAT_EQ(creature->speed, c.expected);
  }
}

TEST_F(SceneryTest, APatchReachesFromTheCreaturesCentreToItsOwnFarSides) {
  // With the sheep and the grass both centred at (400, 400), the sheep is inside up to x = 400 +
  // the grass's halfWidth and one pixel beyond is out. To the left it stays inside until its own
  // halfWidth takes it past the centre.
  Load(CharacterAt(kGrassId, 400, 400, kSized) + CharacterAt(100, 400, 400));
  Character* grass = First<GrassCharacter>();
  SheepCharacter* sheep = First<SheepCharacter>();
  ASSERT_NE(grass, nullptr);
  ASSERT_NE(sheep, nullptr);
  ASSERT_GT(grass->halfWidth, 0);
  struct Case {
    float x, y;
    bool inside;
  };
  // The rectangles start at the two centres: the patch's spans its centre to
  // its right and bottom edges, the sheep's its centre to its half size on.
  const Case cases[] = {
      {400, 400, true},
      {400.0f + grass->halfWidth, 400, true},
      {400.0f + grass->halfWidth + 1, 400, false},
      {400.0f - sheep->halfWidth + 1, 400, true},
      {400.0f - sheep->halfWidth, 400, false},
      {400, 400.0f + grass->halfHeight, true},
      {400, 400.0f - sheep->halfHeight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sheep at (" << c.x << ", " << c.y << ")");
    sheep->x = c.x;
    sheep->y = c.y;
    sheep->speed = 12;
    // 12 is over grass's sheep limit, so 8 afterwards means the sheep was inside and 12 means it
    // was not.
    grass->Update(1);
    EXPECT_FLOAT_EQ(sheep->speed, c.inside ? 8 : 12);
  }
}

class BarTest : public SceneryTest {
 protected:
  // A bar at (400, 400) and a sheep of `kind` running across it in
  // `state` with `timer` ticks of it left.
  SheepCharacter* Place(float x, float y, int direction, int state = kSheepStateFleeing, float timer = 90,
                        int kind = 100) {
    // The sheep is loaded away from the bar at (100, 300) and then moved, so the start-up
    // Update(0) never finds it near the bar.
    Load(CharacterAt(76, 400, 400, kSized) + CharacterAt(kind, 100, 300));
    SheepCharacter* s = First<SheepCharacter>();
    s->x = x;
    s->y = y;
    s->state = state;
    s->stateTimer = timer;
    s->heading = direction;
    // Speed 10 rising by 0.9 toward 15 is a breed-100 flee. The checks below read speed 10 as the
    // bar having left the sheep alone.
    s->SetMotion(direction, 10);
    s->SetAccel(0.9f, 15);
    s->SetAnimation(s->KindAnimationId(state == kSheepStateFleeing ? kSheepRunning : kSheepWalking));
    return s;
  }
  BarCharacter* Bar() { return First<BarCharacter>(); }
};

TEST_F(BarTest, ARunningSheepWithTimeToSpareIsSetJumping) {
  struct Case {
    const char* name;
    float x, y;
    int direction;
    int state;
    float timer;
    float velocity;  // 0: no jump
  };
  // The jump lasts 120 ticks; its speed covers twice the distance.
  const Case cases[] = {
      {"from the left, heading right", 340, 400, 0, kSheepStateFleeing, 90, 60.0f * 2 / 120},
      {"from the left, heading down-right", 340, 410, 45, kSheepStateFleeing, 90,
       DistanceBetween(340, 410, 400, 400) * 2 / 120},
      {"from the right, heading left", 450, 390, 180, kSheepStateFleeing, 65,
       -DistanceBetween(450, 390, 400, 400) * 2 / 120},
      {"from the left, heading up", 340, 400, 270, kSheepStateFleeing, 90, 0},
      {"from the left, heading left", 340, 400, 180, kSheepStateFleeing, 90, 0},
      {"from the right, heading right", 460, 400, 0, kSheepStateFleeing, 90, 0},
      {"64 ticks of running left", 340, 400, 0, kSheepStateFleeing, 64, 0},
      {"walking", 340, 400, 0, kSheepStateWalking, 90, 0},
      {"trotting", 340, 400, 0, kSheepStateStartled, 90, 0},
      {"too far", 304, 400, 0, kSheepStateFleeing, 90, 0},
      {"too far below", 380, 428, 0, kSheepStateFleeing, 90, 0},
      {"just near enough below", 380, 427.9f, 0, kSheepStateFleeing, 90,
       DistanceBetween(380, 427.9f, 400, 400) * 2 / 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheepCharacter* s = Place(c.x, c.y, c.direction, c.state, c.timer);
    // Only the bar's Update runs, so the jump, if any, is set by the bar's own check.
    Bar()->Update(1);
    if (c.velocity == 0) {
      EXPECT_EQ(s->state, c.state);
      EXPECT_FLOAT_EQ(s->speed, 10);
      EXPECT_EQ(s->drawLayer, kLayerNormal);
      continue;
    }
    EXPECT_EQ(s->state, kSheepStateJumping);
    EXPECT_EQ(s->drawLayer, kLayerTop);
    ASSERT_NE(s->animation, nullptr);
    EXPECT_EQ(s->animation->animId, s->KindAnimationId(kSheepJumping));
    EXPECT_EQ(s->jumpDuration, 120);
    // The jump takes over the sheep's motion. The state timer becomes the jump's 120 ticks and
    // speed, acceleration and cap are zeroed.
    EXPECT_FLOAT_EQ(s->stateTimer, 120);
    EXPECT_FLOAT_EQ(s->jumpBaseY, c.y);
    EXPECT_FLOAT_EQ(s->jumpVelocityX, c.velocity);
    EXPECT_EQ(s->speed, 0);
    EXPECT_EQ(s->acceleration, 0);
    EXPECT_EQ(s->maxSpeed, 0);
  }
}

TEST_F(BarTest, ASheepWithoutAJumpMeetsTheBarAsAnyObstacle) {
  // A breed the animations do not know has a jump of no length.
  SheepCharacter* s = Place(340, 400, 0, kSheepStateFleeing, 90, 100);
  // Kind 900 keeps breed 100's setup but changes the kind that KindAnimationId reads.
  s->kind = 900;
  Bar()->Update(1);
  EXPECT_EQ(s->state, kSheepStateFleeing);
  EXPECT_FLOAT_EQ(s->speed, 10);
}

TEST_F(BarTest, AJumpCarriesTheSheepOverWhileOthersAreStoppedByTheBar) {
  struct Case {
    const char* name;
    int state;
    float timer;
    bool jumps;
  };
  const Case cases[] = {
      {"running with time to spare", kSheepStateFleeing, 95, true},
      {"running out of time", kSheepStateFleeing, 64, false},
      {"walking", kSheepStateWalking, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheepCharacter* s = Place(330, 400, 0, c.state, c.timer);
    const float barLeft = static_cast<float>(Bar()->Box().x);
    bool jumped = false, landed = false;
    float furthest = s->x;
    // The loop runs up to 200 steps and stops once a jump ends. furthest counts only grounded
    // positions within 24 pixels of the bar's row, so it measures how far a sheep got on foot.
    for (int t = 0; t < 200 && !landed; ++t) {
      const bool wasJumping = s->state == kSheepStateJumping;
      Step();
      jumped = jumped || s->state == kSheepStateJumping;
      landed = wasJumping && s->state != kSheepStateJumping;
      if (s->y > 400 - 24 && s->y < 400 + 24 && s->state != kSheepStateJumping)
        furthest = std::max(furthest, s->x);
    }
    EXPECT_EQ(jumped, c.jumps);
    if (c.jumps) {
      ASSERT_TRUE(landed);
      EXPECT_GT(s->x, 400 + 60) << "landed beyond the bar";
      EXPECT_LT(s->y, 400) << "on the curve's last step";
      EXPECT_GT(s->y, 400 - 4);
      EXPECT_EQ(s->state, kSheepStateStanding);
      EXPECT_EQ(s->drawLayer, kLayerNormal);
    } else {
      // The sheep's right box edge, x + halfWidth - boxOffsetX, must stay within 2 pixels of the
      // bar's left edge.
      EXPECT_LT(furthest + s->halfWidth - s->boxOffsetX, barLeft + 2) << "stopped at the bar";
    }
  }
}

TEST_F(SceneryTest, EveryKindIsDrawnInTheGlobalTint) {
  // A green of 150.7 checks that the tint is drawn truncated to 150, as x = 401.7 is drawn at 401.
  TintRed = Interpolation::Create(200);
  TintGreen = Interpolation::Create(150.7f);
  TintBlue = Interpolation::Create(90);
  struct Case {
    int id;
    int image;
  };
  const Case cases[] = {{66, 66},         {69, kTreeImage},        {71, kFenceDamagedImage}, {76, kBarImage},
                        {6000, kSwampImage}, {6001, kGrassImage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id);
    ASSERT_EQ(LoadLevel(CharacterAt(c.id, 401, 402, kSized + "disappear=\"1\"")), 1);
    Character* thing = *map->characters.begin();
    thing->x = 401.7f;
    // Left over from whatever was drawn before.
    SetBlendMode(kBlendSolid);
    SetDrawAlpha(0.5f);
    SetDrawScale(2, 2);
    // The returned calls are not needed here: DrawsOf reads the same frame and picks out the calls
    // for the expected image.
    Drawn(thing);
    const std::vector<Call> calls = DrawsOf(c.image);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].x, 401);
    EXPECT_FLOAT_EQ(calls[0].y, 402);
    EXPECT_EQ(calls[0].state.r, 200);
    EXPECT_EQ(calls[0].state.g, 150);
    EXPECT_EQ(calls[0].state.b, 90);
    // Each draw sets its own alpha, blend and scale instead of inheriting the solid, half-alpha,
    // doubled state set above.
    EXPECT_EQ(calls[0].state.alpha, 255);
    EXPECT_EQ(calls[0].state.blend, kBlendAlpha);
    EXPECT_FLOAT_EQ(calls[0].state.scaleX, 1);
    EXPECT_FLOAT_EQ(calls[0].state.scaleY, 1);
  }
}

}  // namespace

// Power-ups: the jump out of the tree, the fall and the landing, the
// sparkles, and the dog taking one at any stage with its caption, sound,
// effect on the profile and message.
#include "level/powerup_character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/audio_list.h"
#include "level/dog_character.h"
#include "level/image_ids.h"
#include "level/sound_ids.h"
#include "level/tree_character.h"
#include "level_fixture.h"
#include "ui/message_list.h"

namespace {

// Every test here builds a level holding only a dog, then adds a power-up by hand in the state a
// tree would leave it.
class PowerupTest : public LevelTest {
 protected:
  // The dog answers the keys, of which none is held: it stays put.
  void SetUp() override {
    LevelTest::SetUp();
    VirtualPointer = 1;
  }

  // A level with the dog at (dogX, dogY) and a power-up dropped by a tree
  // at (400, 400), as the tree drops it.
  PowerupCharacter* Drop(int powerupId, int dogX = 100, int dogY = 300, int messageId = 0) {
    // Each Drop reloads the level, so pointers from an earlier Drop no longer name anything in the
    // map.
    EXPECT_EQ(LoadLevel(CharacterAt(300, dogX, dogY)), 1);
    // Each loaded character gets a zero-length update before the power-up joins the list.
    for (Character* c : map->characters) c->Update(0);
    auto p = std::make_unique<PowerupCharacter>();
    p->powerupId = powerupId;
    p->x = 400;
    p->y = 400;
    p->halfWidth = p->halfHeight = 16;
    // It is to come to rest 48 pixels below the point it was dropped from.
    p->landingY = 448;
    // The picture follows the power-up's kind, not its id.
    p->imageId = kPowerupImageBase + Profile::PowerupKind(powerupId);
    p->drawLayer = kLayerTop;
    p->group = kGroupNone;
    p->collideMask = 0;
    p->messageId = messageId;
    // The list takes ownership, and the tests keep only the raw pointer to step the power-up and
    // to ask whether it is still listed.
    return static_cast<PowerupCharacter*>(map->characters.Append(std::move(p)));
  }
  DogCharacter* Dog() { return First<DogCharacter>(); }

  // The sparkles among the particles (the jump also raises dust, which
  // lives 50 ticks).
  static std::vector<const Particle*> Sparkles() {
    std::vector<const Particle*> out;
    for (const auto& p : ParticleList::Particles()) {
      if (p->duration == 200 && !dynamic_cast<const TextParticle*>(p.get())) out.push_back(p.get());
    }
    return out;
  }
  static const TextParticle* Caption() {
    for (const auto& p : ParticleList::Particles()) {
      if (auto* t = dynamic_cast<const TextParticle*>(p.get())) return t;
    }
    return nullptr;
  }
};

TEST_F(PowerupTest, ItJumpsUpOutOfTheTreeFallsAndRestsBelowIt) {
  // The first update starts the jump. Each tick moves the power-up by its speed before braking,
  // divided by 10, so the first step is 24 / 10 = 2.4 pixels up.
  PowerupCharacter* p = Drop(128);
  p->Update(1);
  EXPECT_EQ(p->started, 1);
  EXPECT_EQ(p->airborne, 1);
  EXPECT_EQ(p->direction, 270);
  EXPECT_FLOAT_EQ(p->speed, 23.5f);
  EXPECT_FLOAT_EQ(p->acceleration, -0.5f);
  EXPECT_FLOAT_EQ(p->y, 400 - 2.4f);

  // 48 ticks up at 24 braking by 0.5: 58.8 pixels; at the top it turns.
  int ticks = 1;
  // ticks counts the first update. 100 only guards against a jump that never turns.
  while (p->direction == 270 && ticks < 100) {
    p->Update(1);
    ++ticks;
  }
  // The speeds 24, 23.5, …, 0.5 are 48 ticks that add up to 588, so the power-up climbs 58.8
  // pixels.
  EXPECT_EQ(ticks, 48);
  EXPECT_NEAR(p->y, 400 - 58.8f, 0.01f);
  EXPECT_EQ(p->speed, 0);
  EXPECT_FLOAT_EQ(p->acceleration, 0.5f);
  EXPECT_FLOAT_EQ(p->maxSpeed, 24);

  float lowest = p->y;
  // On the way down y must never decrease and never pass 448. 400 ticks only bounds the loop.
  while (p->airborne && ticks < 400) {
    ASSERT_GE(p->y, lowest) << "falling all the way";
    ASSERT_LE(p->y, 448) << "never below its spot";
    lowest = p->y;
    p->Update(1);
    ++ticks;
  }
  EXPECT_EQ(p->airborne, 0);
  EXPECT_FLOAT_EQ(p->y, 448) << "lands exactly on its spot";
  // After landing, further ticks move it neither down nor across.
  for (int t = 0; t < 50; ++t) p->Update(1);
  EXPECT_FLOAT_EQ(p->y, 448);
  EXPECT_FLOAT_EQ(p->x, 400);
  EXPECT_TRUE(map->characters.Contains(p)) << "it waits for the dog";
}

TEST_F(PowerupTest, ItSparklesOncePerOneAndAHalfTicks) {
  struct Case {
    std::vector<float> steps;
    size_t sparkles;
    float left;
  };
  // The clock adds each dt and sends a sparkle each time it goes above 1.5, taking 1.5 off. For
  // example, {10} goes 10, 8.5, 7, 5.5, 4, 2.5, 1, which is 6 sparkles with 1 left. {1, 1, 1}
  // gives 1, then 2 (a sparkle, leaving 0.5), then 1.5, which is not above 1.5, so 1 sparkle.
  const Case cases[] = {
      {{4}, 2, 1},
      {{1}, 0, 1},
      {{1.5f}, 0, 1.5f},
      {{1, 1}, 1, 0.5f},
      {{1, 1, 1}, 1, 1.5f},
      {{10}, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps.size() << " steps, the first " << c.steps[0]);
    PowerupCharacter* p = Drop(1);
    // This clears the particles from earlier cases and from the jump's dust, so only this case's
    // sparkles are counted.
    ParticleList::Clear();
    for (float dt : c.steps) p->Update(dt);
    EXPECT_EQ(Sparkles().size(), c.sparkles);
    EXPECT_FLOAT_EQ(p->sparkleClock, c.left);
  }

  PowerupCharacter* p = Drop(1);
  ParticleList::Clear();
  p->Update(10);
  // Sparkles start at the power-up's x with no spread across, and each one drifts out within
  // 220..320 degrees.
  for (const Particle* s : Sparkles()) {
    EXPECT_FLOAT_EQ(s->x, 400);
    EXPECT_TRUE(s->imageId == kDustImage || s->imageId == kSparkleImage);
    EXPECT_EQ(s->alphaMode, kAlphaFadeOut);
    EXPECT_FLOAT_EQ(s->alpha1, 0.3f);
    EXPECT_EQ(s->alpha0, 0);
    EXPECT_EQ(s->scaleMode, kScalePulse);
    EXPECT_TRUE(s->scale1 == 0 || s->scale1 == 1);
    EXPECT_FLOAT_EQ(s->scale0, s->scale1 / 2);
    EXPECT_GE(s->direction, 220);
    EXPECT_LE(s->direction, 320);
    EXPECT_FLOAT_EQ(s->speed, 2);
    EXPECT_FLOAT_EQ(s->acceleration, -0.001f);
  }
}

TEST_F(PowerupTest, TakingOneRecordsItAndNamesWhatWasWon) {
  struct Case {
    int powerupId;
    const char* text;  // empty: no caption
    int range, speed, score;
    bool held;  // HasPowerup afterwards
  };
  const Case cases[] = {
      {1, "Range upgrade", 2, 1, 0, true},   {2, "Speed upgrade", 1, 2, 0, true},
      {128, "1000 Bonus", 1, 1, 1000, false}, {129, "500 Bonus", 1, 1, 500, false},
      {64, "Path unlocked", 1, 1, 0, true},  {130, "Path unlocked", 2, 1, 0, false},
      {15, "", 1, 1, 0, true},  // no kind: only the flag, and no caption
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power-up " << c.powerupId);
    // The profile is reset for each case so that upgrades do not add up. The score of 70 makes a
    // bonus show as a rise above it.
    Profile::ResetProfile("Tester");
    Profile::AddLevelScore(70);
    // Dropped on the dog's own spot, the power-up is taken on its first update.
    PowerupCharacter* p = Drop(c.powerupId, 400, 400);
    // The sound is stopped so that the check below sees only the sound of this take.
    AudioList::StopSound(kPowerupTakenSound);
    ParticleList::Clear();
    p->Update(1);
    // Bonuses (128, 129) raise the score without being held. 130 raises the range, still without
    // being held.
    EXPECT_FALSE(map->characters.Contains(p));
    EXPECT_EQ(Profile::RangeLevel, c.range);
    EXPECT_EQ(Profile::SpeedLevel, c.speed);
    EXPECT_EQ(Profile::GetLevelScore(), 70 + c.score);
    EXPECT_EQ(Profile::HasPowerup(c.powerupId), c.held ? 1 : 0);
    EXPECT_TRUE(AudioList::IsSoundPlaying(kPowerupTakenSound));
    EXPECT_TRUE(Sparkles().empty()) << "taking it ends the update";
    const TextParticle* caption = Caption();
    if (std::string(c.text).empty()) {
      EXPECT_EQ(caption, nullptr);
      continue;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, c.text);
    EXPECT_FLOAT_EQ(caption->x, 400);
    EXPECT_FLOAT_EQ(caption->y, 400);
    EXPECT_EQ(caption->fontId, 2);
    EXPECT_EQ(caption->important, 1);
    EXPECT_EQ(caption->scaleMode, kScaleGrow);
    EXPECT_FLOAT_EQ(caption->scale1, 3);
    EXPECT_EQ(caption->duration, 200);
  }
}

TEST_F(PowerupTest, TheDogTakesItInTheAirAndFromItsReachAround) {
  // The dog stands above the tree, where the power-up passes on its way up.
  PowerupCharacter* p = Drop(128, 400, 340);
  int frames = 0;
  while (map->characters.Contains(p) && frames < 100) {
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 100);
  EXPECT_EQ(Profile::GetLevelScore(), 1000);
  // Taken in the first frame its reach (16 more than its half size) met the
  // dog's box, while still rising.
  EXPECT_LT(frames, 48);
}

TEST_F(PowerupTest, ItsReachIsItsHalfSizeAndSixteenMore) {
  struct Case {
    int dogX, dogY;
    bool taken;
  };
  // The rectangles start at the centres: the power-up's spans 400 to 432
  // across and down, the dog's its centre to its half size on.
  Drop(128);
  const int dhw = Dog()->halfWidth, dhh = Dog()->halfHeight;
  // Traced on x: a dog at 432 is taken and one at 433 is not. A dog whose span ends exactly at 400
  // is not taken, and one pixel further right is.
  const Case cases[] = {
      {432, 432, true},       {433, 400, false}, {400 - dhw + 1, 400, true},
      {400 - dhw, 400, false}, {400, 400 - dhh, false}, {420, 400 - dhh + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dog at (" << c.dogX << ", " << c.dogY << ")");
    PowerupCharacter* p = Drop(128, c.dogX, c.dogY);
    // Marking it as started and landed skips the jump, so its rectangle stays at 400 for the
    // check.
    p->started = 1;  // resting where it was dropped
    p->airborne = 0;
    p->Update(1);
    EXPECT_EQ(map->characters.Contains(p), !c.taken);
  }
}

TEST_F(PowerupTest, ARangeUpgradeReachesTheNextDog) {
  struct Case {
    int powerupId;
    int barkRadius;
    float topSpeed;
  };
  const Case cases[] = {
      {1, TruncToInt(92 + 76 * 2 / 9.0f), 18 + 12 / 9.0f},
      {2, 100, 18 + 12 * 2 / 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power-up " << c.powerupId);
    Profile::ResetProfile("Tester");
    PowerupCharacter* p = Drop(c.powerupId, 400, 400);
    // The dog already in the level keeps its values. Only the dog built by the next load reads the
    // upgraded profile.
    EXPECT_EQ(Dog()->barkRadius, 100);
    p->Update(1);
    ASSERT_EQ(LoadLevel(CharacterAt(300, 400, 400)), 1);
    EXPECT_EQ(Dog()->barkRadius, c.barkRadius);
    EXPECT_FLOAT_EQ(Dog()->topSpeed, c.topSpeed);
  }
}

TEST_F(PowerupTest, ATakenPowerupShowsItsMessage) {
  MessageList::Reset();
  // One message with id 40 is loaded so that a power-up can name it.
  WriteFileBytes(dir / "messages.xml",
                 "<messages>\r\n  <message id=\"40\" title=\"Found\" text=\"A path\"/>\r\n</messages>\r\n");
  ASSERT_EQ(MessageList::Load(dir / "messages.xml"), 1);

  // Message id 0 asks for no message box.
  PowerupCharacter* quiet = Drop(128, 400, 400, 0);
  quiet->Update(1);
  EXPECT_EQ(MessageBoxState, kMessageBoxClosed);

  // With message 40, taking the power-up requests the box with that message and leaves no callback
  // for closing it.
  PowerupCharacter* p = Drop(64, 400, 400, 40);
  p->Update(1);
  EXPECT_EQ(MessageBoxState, kMessageBoxRequested);
  ASSERT_NE(CurrentMessage, nullptr);
  EXPECT_EQ(CurrentMessage->id, 40);
  EXPECT_EQ(MessageOnClose, nullptr);
}

TEST_F(PowerupTest, BarkedOutOfATreeAndTakenInOneLevel) {
  // The dog at (340, 400) barks at the tree at (400, 400), which holds the 500 bonus.
  ASSERT_EQ(LoadLevel(CharacterAt(300, 340, 400) + CharacterAt(69, 400, 400, "w=\"1\" h=\"1\" powerup=\"129\" message=\"0\"")), 1);
  for (Character* c : map->characters) c->Update(0);
  DogCharacter* dog = Dog();
  // This makes three barks, as many as the 3 hit points MapTest expects of a tree with a power-up.
  // Each is held for ten frames and then released for one.
  for (int bark = 0; bark < 3; ++bark) {
    for (int t = 0; t < 10; ++t) {
      dog->barkTimer = 5;
      Step();
    }
    dog->barkTimer = 0;
    Step();
  }
  PowerupCharacter* p = First<PowerupCharacter>();
  ASSERT_NE(p, nullptr);
  // 200 frames only bound the fall. The power-up is expected to come to rest at 448 without the
  // dog having reached it.
  for (int t = 0; t < 200 && p->airborne; ++t) Step();
  EXPECT_FLOAT_EQ(p->y, 448);
  EXPECT_EQ(Profile::GetLevelScore(), 0);
  // Moving the dog next to the resting power-up lets the next frame take it and leave the tree as
  // a stump.
  dog->x = 410;
  dog->y = 450;
  Step();
  EXPECT_EQ(First<PowerupCharacter>(), nullptr);
  EXPECT_EQ(Profile::GetLevelScore(), 500);
  EXPECT_EQ(First<TreeCharacter>()->imageId, kTreeStumpImage);
}

TEST_F(PowerupTest, ItIsDrawnInTheGlobalTint) {
  // The blue tint's fraction is dropped when drawn, as is the position's, so the expected draw is
  // at (400, 380) with blue 140.
  TintRed = Interpolation::Create(120);
  TintGreen = Interpolation::Create(130);
  TintBlue = Interpolation::Create(140.9f);
  PowerupCharacter* p = Drop(129);
  p->x = 400.8f;
  p->y = 380.2f;
  backend->ClearScreen();
  // Blend, alpha and scale are set to odd values beforehand to show that Draw uses its own: full
  // alpha, alpha blending and a scale of 1.
  SetBlendMode(kBlendLight);
  SetDrawAlpha(0.2f);
  SetDrawScale(-1, 1);
  p->Draw();
  // Power-up 129 is expected to use picture 4 after the base.
  const auto calls = DrawsOf(kPowerupImageBase + 4);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0].x, 400);
  EXPECT_FLOAT_EQ(calls[0].y, 380);
  EXPECT_EQ(calls[0].state.r, 120);
  EXPECT_EQ(calls[0].state.g, 130);
  EXPECT_EQ(calls[0].state.b, 140);
  EXPECT_EQ(calls[0].state.alpha, 255);
  EXPECT_EQ(calls[0].state.blend, kBlendAlpha);
  EXPECT_FLOAT_EQ(calls[0].state.scaleX, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "platform/services.h"

namespace {
// The reference: the standard library's minimal-standard generator uses the
// same multiplier and modulus; the unit value is built from two of its steps.
double ReferenceUnit(std::minstd_rand& g) {
  uint64_t s1 = g();
  uint64_t s2 = g();
  return (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) /
         536870912.0;
}
}  // namespace

TEST(Random, FollowsTheLehmerGeneratorForSeveralSeeds) {
  struct Case {
    int seed;
    uint32_t state;  // what the generator starts from
  };
  const Case cases[] = {{0, 4660}, {4660, 4660}, {1337, 1337}, {-1, 4660}, {0x7FFFFFFF, 4660},
                        {-5, 0x7FFFFFFB}};
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    std::minstd_rand ref(c.state);
    for (int i = 0; i < 200; ++i) {
      double u = ReferenceUnit(ref);
      float lo = -3.0f, hi = 11.0f;
      float expected = static_cast<float>(lo + u * (hi - lo));
      ASSERT_EQ(RandomFloat(hi, lo), expected) << "seed " << c.seed << " draw " << i;
    }
  }
}

TEST(Random, FirstValuesFromFirstPrinciples) {
  // 64-bit arithmetic on the bare recurrence s = 48271 s mod (2^31 - 1).
  for (int seed : {0, 4660, 1337}) {
    uint64_t s = seed == 0 ? 4660 : static_cast<uint64_t>(seed);
    SeedRandom(seed);
    for (int i = 0; i < 5; ++i) {
      uint64_t s1 = s * 48271 % 2147483647;
      uint64_t s2 = s1 * 48271 % 2147483647;
      s = s2;
      double u = ((s1 & 0x1FFFFFFC) + (s2 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
      ASSERT_EQ(RandomInt(0, 999999), static_cast<int>(u * 1000000)) << seed << " " << i;
    }
  }
  // The first step from seed 1337, worked out separately.
  EXPECT_EQ(1337ULL * 48271 % 2147483647, 64538327u);
  // The C++ standard fixes the 10000th state from seed 1 of this recurrence.
  std::minstd_rand check(1);
  check.discard(9999);
  EXPECT_EQ(check(), 399268537u);
}

TEST(Random, SeedZeroEqualsSeed4660) {
  SeedRandom(0);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(RandomInt(-1000, 1000));
  SeedRandom(4660);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(RandomInt(-1000, 1000), a[i]);
}

TEST(Random, IntBounds) {
  SeedRandom(99);
  std::set<int> seen53, seen1_100;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(RandomInt(0, 0), 0);
    int v = RandomInt(5, 3);
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 5);
    seen53.insert(v);
    int w = RandomInt(100, 1);
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 100);
    seen1_100.insert(w);
  }
  EXPECT_EQ(seen53, (std::set<int>{3, 4, 5}));
  EXPECT_TRUE(seen1_100.count(1) && seen1_100.count(100));
  // Reversed bounds: b + trunc(u * (1 - d)) with d = b - a.
  for (int seed : {7, 8, 9}) {
    SeedRandom(seed);
    std::minstd_rand ref(seed);
    double u = ReferenceUnit(ref);
    EXPECT_EQ(RandomInt(100, 1), 1 + static_cast<int>(u * 100));
  }
  // Extreme bounds do not overflow.
  for (int i = 0; i < 100; ++i) {
    int e = RandomInt(-2147483647 - 1, 2147483647);
    (void)e;
  }
}

TEST(Random, FloatStaysInHalfOpenRange) {
  SeedRandom(12345);
  for (int i = 0; i < 5000; ++i) {
    float f = RandomFloat(2.0f, -2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LT(f, 2.0f);
  }
  EXPECT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
  // The seed whose first step leaves the state at 0x1FFFFFFF, all ones in
  // the bits the unit draw keeps: a draw so close to 1 that 20 + 3u rounds
  // to 23 in single precision.  Seeding sets the state and a step
  // multiplies it by 48271 modulo 2^31 - 1, so the seed is the state times
  // the inverse of 48271.
  const uint64_t m = 0x7FFFFFFF;
  uint64_t inverse = 1, base = 48271;
  for (uint64_t e = m - 2; e > 0; e >>= 1) {
    if (e & 1) inverse = inverse * base % m;
    base = base * base % m;
  }
  SeedRandom(static_cast<int>(0x1FFFFFFFu * inverse % m));
  const float top = RandomFloat(20.0f, 23.0f);
  EXPECT_LT(top, 23.0f);
  EXPECT_GT(top, 22.99f);
}

TEST(Arithmetic, TruncationAndTrigonometry) {
  EXPECT_EQ(TruncToInt(-0.5), 0);
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(1e20), 2147483647);
  EXPECT_EQ(TruncToInt(-1e20), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);

  EXPECT_FLOAT_EQ(Atan2Deg(0.0f, -1.0f), 180.0f);
  EXPECT_FLOAT_EQ(Atan2Deg(-1.0f, 0.0f), -90.0f);
  EXPECT_FLOAT_EQ(Atan2Deg(1.0f, 1.0f), 45.0f);
  EXPECT_FLOAT_EQ(Atan2Deg(0.0f, 1.0f), 0.0f);
  EXPECT_NEAR(SinDeg(90.0f), 1.0f, 1e-7);
  EXPECT_NEAR(CosDeg(180.0f), -1.0f, 1e-7);
  EXPECT_NEAR(SinDeg(30.0f), 0.5f, 1e-7);

  EXPECT_FLOAT_EQ(FloatRemainder(-7.5f, 2.0f), -1.5f);
  EXPECT_FLOAT_EQ(FloatRemainder(7.5f, -2.0f), 1.5f);
  EXPECT_FLOAT_EQ(SquareRoot(16.0f), 4.0f);
  EXPECT_FLOAT_EQ(AbsoluteValue(-3.25f), 3.25f);
}

TEST(TextConversion, IntegersAndFloats) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"42", 42},      {"  -17", -17}, {"+8", 8},           {"12abc", 12},
      {"abc", 0},      {"", 0},        {" \t 5 6", 5},      {"-", 0},
      {"--3", 0},      {"3.9", 3},     {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << "'" << c.text << "'";

  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-250), "-250");
  EXPECT_EQ(DoubleToText(1.0), "1.0000000000000000");
  EXPECT_EQ(DoubleToText(0.5), "0.50000000000000000");
  EXPECT_EQ(TextToFloat(DoubleToText(0.1)), 0.1);
  EXPECT_DOUBLE_EQ(TextToFloat("  2.5xyz"), 2.5);
  EXPECT_EQ(TextToFloat("nonsense"), 0.0);
}

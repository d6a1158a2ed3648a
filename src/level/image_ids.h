// Picture identifiers of the level simulation and the level play screen, as
// the catalogue registers them.
#pragma once

// Particles.
constexpr int kBarkRingImage = 1;
constexpr int kDustImage = 1000;
constexpr int kSparkleImage = 1002;

// Characters whose opaque box gives another kind's collision box.
constexpr int kDogBoxImage = 325;
constexpr int kWolfBoxImage = 204;
constexpr int kBanditBoxImage = 704;

// Scenery.
constexpr int kBushImage = 64;        // a bush, and a tree at full health
constexpr int kTreeImage = 69;        // a tree that has taken one bark
constexpr int kTreeHurtImage = 72;
constexpr int kTreeStumpImage = 73;
constexpr int kFenceImage = 70;       // a whole fence
constexpr int kFenceDamagedImage = 71;
constexpr int kFenceBrokenImage = 74;
constexpr int kFenceWreckImage = 75;
constexpr int kBarImage = 76;
constexpr int kSwampImage = 6000;
constexpr int kGrassImage = 6001;
// A power-up of kind k shows this plus k.
constexpr int kPowerupImageBase = 3011;

// The level play screen.
constexpr int kLevelBackgroundImage = 32;
constexpr int kCloudImage = 48;
constexpr int kRankStarImage = 3034;
constexpr int kLevelPointerImage = 8;

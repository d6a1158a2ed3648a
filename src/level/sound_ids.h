// Sound identifiers of the level simulation and the level play screen, as the
// catalogue registers them.
#pragma once

constexpr int kSheepScaredSound = 2;
constexpr int kPowerupTakenSound = 8;
constexpr int kDustSound = 9;          // running feet; its rate follows the speed
constexpr int kCarriedOffSound = 10;  // a wolf or the eagle makes off with a sheep
constexpr int kSheepSavedSound = 11;
constexpr int kEagleStrikeSound = 13;
constexpr int kWolfCallSound = 14;
constexpr int kCountdownTickSound = 15;
constexpr int kLevelLostSound = 18;
constexpr int kWolfHitSound = 19;
// The dog's barks: one of these three, chosen at random.
constexpr int kFirstBarkSound = 20;
constexpr int kLastBarkSound = 22;
constexpr int kBonusStartSound = 23;
constexpr int kBonusCountSound = 24;
constexpr int kBonusDoneSound = 25;
constexpr int kBanditStrikeSound = 26;
constexpr int kBanditGrabSound = 27;

// Animation identifiers of the level's characters (the registry builds them
// at the end of the loading screen).
#pragma once

// Sheep: a breed's animation is the base below plus (breed - 100), so breed
// 100 uses 100 to 110, breed 500 uses 500 to 510 and breed 800 800 to 810.
constexpr int kSheepStanding = 100;
constexpr int kSheepWalking = 101;
constexpr int kSheepTurning = 102;
constexpr int kSheepTurningOther = 103;
constexpr int kSheepGrazing = 104;    // idle activity of state 2
constexpr int kSheepIdleOne = 105;    // idle activity of state 1
constexpr int kSheepIdleThree = 106;  // idle activity of state 3
constexpr int kSheepRunning = 107;
constexpr int kSheepStruggling = 108;  // in the eagle's grip
constexpr int kSheepCarried = 109;
constexpr int kSheepJumping = 110;

// Dog.
constexpr int kDogStanding = 300;
constexpr int kDogRunning = 301;
constexpr int kDogTurning = 302;
constexpr int kDogTurningOther = 303;
constexpr int kDogFidgeting = 304;
constexpr int kDogBarking = 305;
// A dog a bandit has knocked away tumbles off with its running animation.
constexpr int kDogKnockedAway = kDogRunning;

// Wolf.
constexpr int kWolfStanding = 200;
constexpr int kWolfRunning = 201;
constexpr int kWolfTurning = 202;
constexpr int kWolfTurningOther = 203;
constexpr int kWolfCalling = 205;
constexpr int kWolfStunned = 206;

// Eagle.
constexpr int kEagleFlying = 400;  // circling and climbing
constexpr int kEagleSwooping = 401;

// Bandit.
constexpr int kBanditStanding = 700;
constexpr int kBanditWalking = 701;
constexpr int kBanditStriking = 702;
constexpr int kBanditGrabbing = 703;
constexpr int kBanditCarrying = 704;

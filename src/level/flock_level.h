// Generated level files of any flock size, for measuring the simulation at
// scale and for checking that its shortcuts change nothing.
#pragma once

#include <string>

// A meadow with a dog, a fenced pen and `sheep` sheep of the three breeds in
// rows (up to 200 in the left half, more across the whole meadow, closer
// together the more there are); with `opponents` also two wolves, the eagle
// and a bandit.  Named "Flock of N" or "Hunted N".
std::string FlockLevelText(int sheep, bool opponents);

class Character;
// The behaviour state of a sheep, dog, wolf, eagle or bandit (-1 for other
// kinds), for comparing two runs of a level.
int BehaviourStateOf(const Character& c);

#include "level/bandit_character.h"

#include "level/animation_ids.h"

BanditCharacter::BanditCharacter() { SetAnimation(kBanditStanding); }

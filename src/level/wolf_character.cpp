#include "level/wolf_character.h"

#include "level/animation_ids.h"

WolfCharacter::WolfCharacter() { SetAnimation(kWolfStanding); }

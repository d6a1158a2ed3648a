#include "level/eagle_character.h"

#include "level/animation_ids.h"

EagleCharacter::EagleCharacter() { SetAnimation(kEagleFlying); }

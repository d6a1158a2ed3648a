// The player's choice of how the game's frame is scaled into the window or the
// full screen; the window backend applies it from the next present on.
#pragma once

// On: only whole multiples of the frame's size (the largest that fits, at
// least the frame itself) in black bars; off (the default): the largest size
// of the frame's shape that fits, scaled sharply.
void SetWholeNumberScaling(bool on);
bool WholeNumberScaling();

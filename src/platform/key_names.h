// The names of the keys the options screen shows for the bound keys, by
// virtual-key code, and the way back from a name that a settings file holds.
#pragma once

#include <string>

// The key's name, or "(Undefined key name)" for a code without one or
// outside 0 to 248.
std::string KeyName(int code);

// The code of the key of that name, compared without regard to the case of
// ASCII letters ("r" is "R", "f5" is "F5"); -1 for a name no key has.
int KeyCodeOfName(const std::string& name);

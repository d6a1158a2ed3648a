// The extras file "Fleecewick-extras.ini" beside the settings file: the
// settings the game has beyond those, namely the instant-restart key, the game
// speed and whole-number scaling of the window's picture.
#pragma once

#include <string>
#include <vector>

class xmlNode;

constexpr char kExtrasFileName[] = "Fleecewick-extras.ini";
// The restart key when the file names none it can use: R.
constexpr int kDefaultRestartKey = 82;
// The game speeds the file may ask for, in percent of real time.
constexpr int kGameSpeeds[] = {100, 85, 70};

struct ExtrasData {
  int restartKey = kDefaultRestartKey;  // a key code
  int gameSpeed = 100;                  // percent: 100, 85 or 70
  // 1: the picture is scaled to the window by whole numbers only.  Start-up
  // hands it to the display.
  int wholeNumberScaling = 0;
};

// The extras in effect: defaults until ReadExtras.
extern ExtrasData Extras;

// Something in the file the game did not use, and on which line (0 for the
// file as a whole).
struct ExtrasNote {
  int line = 0;
  std::string text;
};

// Reads the root element's children into *data; a value the game cannot use
// leaves the one *data had.  False when the root element is not "extras",
// and then nothing is read.  Every value not used, and every element and
// attribute read past, gets a note.
bool ReadExtrasTree(const xmlNode& root, ExtrasData* data, std::vector<ExtrasNote>* notes);

// Start-up: reads the file into Extras.  1 when there is no file (the
// defaults stay) or it was used whole.  Otherwise 0: what could be used is
// applied, the rest is logged and reported on stderr, and the file is kept
// as it is, the player's own bytes, rather than rewritten at shutdown.
int ReadExtras(const std::string& path);

// The file's bytes for `data`: 8-bit text, lines ended by CR LF.
std::string FormatExtras(const ExtrasData& data);

// Shutdown: writes Extras crash-safe, unless the file read at start-up is
// being kept.  1 when written or kept; 0 when it could not be written, which
// is logged (the extras are not worth ending the game over).
int WriteExtras(const std::string& path);

// Defaults, and no file kept (program-start state, for tests).
void ResetExtras();

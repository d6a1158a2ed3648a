// The game's own pictures, sounds and animations for tests of the level
// simulation: the entries of the built catalogue that levels use (characters,
// scenery, particles, the level screen's pictures and effects), registered
// as the loading screen registers them.
#pragma once

// Registers them as a fresh start would; the data folder becomes the built
// content's.  Fonts are left out, so text uses the built-in font.  What an
// earlier test loaded is kept while the registries still hold it (decoding
// it all takes a tenth of a second), with the sounds silenced.
void LoadLevelContent();

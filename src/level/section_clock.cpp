/*
 * Defines LevelSections, the global record that every SectionTimer checks and adds to.
 */
#include "level/section_clock.h"

SimulationSections LevelSections;

// What the data-file checker says about a message catalogue: the faults that
// make the game refuse it, and the things it accepts but that are surely
// mistakes (a duplicate identifier, a follow-up that does not exist, a chain
// that comes back to itself).
#pragma once

#include <string>
#include <vector>

class xmlNode;

struct CheckFinding {
  bool error;  // the game refuses the file (or cuts it short); otherwise a warning
  std::string text;
  int line = 0;  // of the file, where the finding has one; 0 for none
};

std::vector<CheckFinding> CheckMessageCatalogue(const xmlNode& root);

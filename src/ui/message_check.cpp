/*
 * Checks a parsed message catalogue in three passes. Each element needs id, title and text, and
 * the first that lacks any ends the check with errors. A repeated identifier is warned about and
 * skipped. Then each recorded follow-up is checked to exist, and each chain is walked to find
 * loops. Findings come in that order.
 */
#include "ui/message_check.h"

#include <map>
#include <set>

#include "data/xml_node.h"
#include "platform/services.h"

namespace {
std::string DescribeElement(int index, const xmlNode& e) {
  // The element number in the text counts from 1.
  return "element " + IntToText(index + 1) + " ('" + e.name + "')";
}
}  // namespace

std::vector<CheckFinding> CheckMessageCatalogue(const xmlNode& root) {
  std::vector<CheckFinding> findings;
  std::map<int, int> nextOf;  // first message of each identifier: its follow-up
  std::vector<int> order;
  for (int i = 0; i < root.ChildCount(); ++i) {
    const xmlNode& e = *root.Child(i);
    bool complete = true;
    // All of an element's missing attributes are reported before the check stops.
    for (const char* attribute : {"id", "title", "text"}) {
      if (!e.HasAttribute(attribute)) {
        findings.push_back({true, DescribeElement(i, e) + " has no '" + attribute +
                                      "' attribute, so the game refuses the catalogue"});
        complete = false;
      }
    }
    if (!complete) return findings;  // the game stops reading here
    const int id = TextToInt(e.Attribute("id")->value);
    const xmlAttribute* next = e.Attribute("next");
    // Only the first element with an identifier is kept; a duplicate's next attribute is ignored.
    if (nextOf.count(id)) {
      findings.push_back({false, DescribeElement(i, e) + ": message " + IntToText(id) +
                                     " is already defined; the game only ever shows the first"});
      continue;
    }
    // A missing next stores 0, which means no follow-up, so next="0" reads the same.
    nextOf[id] = next ? TextToInt(next->value) : 0;
    order.push_back(id);
  }
  for (int id : order) {
    const int next = nextOf[id];
    if (next != 0 && !nextOf.count(next)) {
      findings.push_back({false, "message " + IntToText(id) + " is followed by message " +
                                     IntToText(next) + ", which does not exist"});
    }
  }
  // A chain that comes back to a message it has shown stops there in the game.
  std::set<int> reported;
  for (int start : order) {
    std::set<int> seen{start};
    int at = nextOf[start];
    // The walk stops at the chain's end, at a missing message or at a repeat. Only a return to
    // start itself counts: for 1->2->3->2, the walk from 1 stops at 2 and reports nothing, while
    // the walk from 2 reports "2 -> 3 -> 2".
    while (at != 0 && nextOf.count(at) && !seen.count(at)) {
      seen.insert(at);
      at = nextOf[at];
    }
    if (at == start && !reported.count(start)) {
      std::string chain = IntToText(start);
      for (int m = nextOf[start]; m != start; m = nextOf[m]) {
        chain += " -> " + IntToText(m);
        // Marking every member of the loop stops it being reported again from another of its
        // messages.
        reported.insert(m);
      }
      reported.insert(start);
      findings.push_back({false, "the follow-ups of message " + IntToText(start) +
                                     " come back to it (" + chain + " -> " + IntToText(start) +
                                     "); the chain ends where a message was shown already"});
    }
  }
  return findings;
}

// What the data-file checker knows of the game folder a checked file lies
// in: the pictures and sounds the asset catalogue registers and the messages
// of the message catalogue, for warning of identifiers that name nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ui/message_check.h"

struct DataFolderView {
  std::string folder;  // empty when no folder above the file holds "files.xml"
  bool catalogue = false;         // files.xml loads
  std::set<int> images, sounds;   // every identifier a strip covers is listed
  bool messageCatalogue = false;  // Data/messages.xml loads
  std::set<int> messages;

  // A path as the game resolves it from its data folder.
  std::string Resolve(const std::string& path) const;
};

// The data folder of the file at `path`: the nearest folder above it that
// holds "files.xml".  What cannot be checked for want of a catalogue is said
// in a warning appended to *findings.
DataFolderView FindDataFolder(const std::string& path, std::vector<CheckFinding>* findings);

// A value the lenient number reading takes whole: blanks, a sign, digits.
bool WholeInteger(const std::string& value);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// libFuzzer harness for the settings, extras and profile readers: every input
// is read as a profile file, a settings file and an extras file.  Reading must never crash,
// and what was read must survive being written and read again unchanged.
// The inputs are parsed from memory and handed to the readers' entry points
// for a parsed file, so that only a settings file naming an existing profile
// touches the file system.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/xml_node.h"
#include "persist/extras_file.h"
#include "persist/profile.h"
#include "persist/profile_file.h"
#include "persist/profile_names.h"
#include "persist/settings_file.h"
#include "platform/services.h"

namespace {
std::string Folder;

void WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

void ResetSettingsGlobals() {
  Profile::ResetToProgramStart();
  SoundVolume = Interpolation::Create(1.0f);
  MusicVolume = Interpolation::Create(1.0f);
  RendererChoice = 0;
  FullScreen = 1;
}

// The profile the input loads as, written in the game's format and read
// again, must come back whole and equal.
void FuzzProfile(const xmlNode* root, const XmlError& error) {
  Profile::ResetToProgramStart();
  Profile::LoadParsedProfile("Fuzz", root, error);
  const ProfileData loaded = Profile::Capture();
  if (loaded.name.empty() || !IsProfileNameAllowed(loaded.name)) std::abort();
  std::unique_ptr<xmlNode> saved = xmlNode::LoadFromMemory(FormatProfile(loaded));
  if (!saved) std::abort();
  ProfileData again;
  again.name = "other";
  ReadNotes notes;
  if (ReadProfileTree(*saved, &again, &notes) != 1 || !notes.ignored.empty()) std::abort();
  if (!(again == loaded)) std::abort();
}

// The settings the input applies, written and read again, give the same
// file.
void FuzzSettings(const xmlNode* root) {
  ResetSettingsGlobals();
  if (root) ApplySettingsTree(*root);
  const std::string first = FormatSettings();
  // As at shutdown, the profile is saved before the settings that name it.
  const std::string profile = Profile::ProfileName;
  if (!profile.empty()) WriteAll(Profile::FilePath(profile), FormatProfile(Profile::Capture()));
  ResetSettingsGlobals();
  std::unique_ptr<xmlNode> again = xmlNode::LoadFromMemory(first);
  if (!again || ApplySettingsTree(*again) != 1) std::abort();
  if (FormatSettings() != first) std::abort();
  if (!profile.empty() && profile != "Fuzz") std::remove(Profile::FilePath(profile).c_str());
}

// The extras the input gives, written and read again, come back equal and
// without a note.
void FuzzExtras(const xmlNode* root) {
  ExtrasData data;
  std::vector<ExtrasNote> notes;
  if (root) ReadExtrasTree(*root, &data, &notes);
  std::unique_ptr<xmlNode> again = xmlNode::LoadFromMemory(FormatExtras(data));
  ExtrasData reread;
  notes.clear();
  if (!again || !ReadExtrasTree(*again, &reread, &notes) || !notes.empty()) std::abort();
  if (reread.restartKey != data.restartKey || reread.gameSpeed != data.gameSpeed ||
      reread.wholeNumberScaling != data.wholeNumberScaling)
    std::abort();
}

void RemoveFolder() {
  const std::string command = "rm -rf '" + Folder + "'";
  if (std::system(command.c_str()) != 0) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fleecewick-fuzz-persist-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  Folder = pattern;
  std::atexit(RemoveFolder);
  GameFolder = Folder + "/Fleecewick";
  CreateFolder(GameFolder + "/Profiles", 1);
  LogFilePath.clear();  // nothing is logged while fuzzing
  // The one profile on disk, for settings that name it.
  ProfileData fuzz;
  fuzz.name = "Fuzz";
  WriteAll(GameFolder + "/Profiles/Fuzz.usr", FormatProfile(fuzz));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers leave the parsed file as it is, so one parse serves both.
  XmlError error;
  const std::unique_ptr<xmlNode> root =
      xmlNode::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size), &error);
  FuzzProfile(root.get(), error);
  FuzzSettings(root.get());
  FuzzExtras(root.get());
  return 0;
}

#include "support/level_content.h"

#include <string>
#include <vector>

#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/file_loader.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/png_writer.h"
#include "platform/services.h"
#include "support/temp_dir.h"
#include "support/wav_fixture.h"

namespace {
// Registered beside the content: while it is there, nobody has emptied the
// registries since the last load, and the decoded content can be kept.
constexpr int kSentinel = 99999;

// Everything but the title letters, the quest maps and the long tunes.
bool LevelUses(const FileEntry& e) {
  if (e.kind == kEntrySound) return e.loop == 0;
  if (e.kind != kEntryImage) return false;
  return e.id < 2000 || (e.id >= 3000 && e.id < 4000) || e.id >= 6000;
}

std::vector<int>& LoadedSounds() {
  static std::vector<int> ids;
  return ids;
}

void LoadAll() {
  ImageList::Reset();
  AudioList::Reset();
  FontList::Reset();
  AnimationList::Reset();
  LoadedSounds().clear();
  FileQueue.clear();
  if (FileLoader::Read("files.xml") == 1) {
    for (const FileEntry& e : FileQueue) {
      if (!LevelUses(e)) continue;
      if (e.kind == kEntrySound) {
        if (AudioList::LoadSound(e.path, e.id, e.loop, e.volume)) LoadedSounds().push_back(e.id);
      } else if (e.sizeX != 0 && e.sizeY != 0 && e.frames != 0) {
        ImageList::LoadImageFrames(e.path, e.id, e.sizeX, e.sizeY, e.frames);
      } else {
        ImageList::LoadImage(e.path, e.id);
      }
    }
  }
  FileQueue.clear();
  TempDir dir;
  std::string error;
  WritePngFile(dir / "sentinel.png", 1, 1, {0xFFFFFFFFu}, &error);
  WriteFileBytes(dir / "sentinel.wav", WavBytes(10));
  ImageList::LoadImage(dir / "sentinel.png", kSentinel);
  AudioList::LoadSound(dir / "sentinel.wav", kSentinel, 0, 1.0f);
}
}  // namespace

void LoadLevelContent() {
  SetDataFolder(FLEECEWICK_DATA_DIR);
  EnableAutoMidHandle(1);
  if (ImageList::FindImage(kSentinel) && AudioList::FindSound(kSentinel)) {
    // Kept from an earlier test: every sound gets a fresh, silent channel of
    // this test's backend, and the volumes are back at full.
    for (int id : LoadedSounds()) AudioList::StopSound(id);
    MusicVolume = Interpolation::Create(1.0f);
    SoundVolume = Interpolation::Create(1.0f);
    FontList::Reset();
  } else {
    LoadAll();
  }
  if (AnimationList::Templates().empty()) BuildGameAnimations();
}

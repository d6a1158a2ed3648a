#include "support/level_content.h"

#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/file_loader.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/services.h"

namespace {
// Everything but the title letters, the quest maps and the long tunes.
bool LevelUses(const FileEntry& e) {
  if (e.kind == kEntrySound) return e.loop == 0;
  if (e.kind != kEntryImage) return false;
  return e.id < 2000 || (e.id >= 3000 && e.id < 4000) || e.id >= 6000;
}
}  // namespace

void LoadLevelContent() {
  ImageList::Reset();
  AudioList::Reset();
  FontList::Reset();
  AnimationList::Reset();
  SetDataFolder(FLEECEWICK_DATA_DIR);
  EnableAutoMidHandle(1);
  FileQueue.clear();
  if (FileLoader::Read("files.xml") == 1) {
    for (const FileEntry& e : FileQueue) {
      if (!LevelUses(e)) continue;
      if (e.kind == kEntrySound) {
        AudioList::LoadSound(e.path, e.id, e.loop, e.volume);
      } else if (e.sizeX != 0 && e.sizeY != 0 && e.frames != 0) {
        ImageList::LoadImageFrames(e.path, e.id, e.sizeX, e.sizeY, e.frames);
      } else {
        ImageList::LoadImage(e.path, e.id);
      }
    }
  }
  FileQueue.clear();
  BuildGameAnimations();
}

/*
 * Drives the loading screen. Create loads the screen's own two images, starts the backdrop and
 * logo fades and makes the screen current. Update then moves through three phases: an opening
 * wait, one FileQueue entry loaded per frame, and a closing wait that fades the logo out while it
 * raises the backdrop to full brightness. When the closing wait ends, the game animations are
 * built once and either the title screen or the command-line level run takes over. Draw shows the
 * backdrop scaled by its brightness level, with the logo over it at its alpha.
 */
#include "screens/loading_event.h"

#include <memory>
#include <string>

#include "core/globals.h"
#include "core/logging.h"
#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/services.h"
#include "screens/level_run.h"
#include "screens/title.h"

const char kLoadingBackdropPath[] = "Data\\Title1.png";
const char kLoadingLogoPath[] = "Data\\Loading.png";

namespace {

// Tells the player which file is missing; the main loop ends after this frame.
void ReportLoadFailure(const std::string& path) {
  ShowMessageBox("Error: Failed to load '" + path + "'!", 1);
  Log("# Failed to load '" + path + "'!");
  // Clearing AppRunning does not stop the current frame, so loading and drawing go on until the
  // main loop checks the flag.
  AppRunning = 0;
}

void LoadOwnImage(const std::string& path, int id) {
  if (ImageList::LoadImage(path, id) == 0) ReportLoadFailure(path);
}

}  // namespace

LoadingEvent* LoadingEvent::Create() {
  auto screen = std::make_unique<LoadingEvent>();
  LoadingEvent* raw = screen.get();
  raw->phase = kLoadingOpeningWait;
  raw->timer = 0.0f;
  raw->logoAlpha = Interpolation::Create(0.0f);
  raw->logoAlpha.SetTargetIn(1.0f, 50);
  raw->backdropLevel = Interpolation::Create(0.0f);
  raw->backdropLevel.SetTargetIn(0.25f, 20);

  // Setting the tint to black first makes FadeTintTo rise from 0 to 255 over 20 ticks.
  TintRed.current = TintGreen.current = TintBlue.current = 0.0f;
  FadeTintTo(255.0f, 20);

  LoadOwnImage(kLoadingBackdropPath, kLoadingBackdropImage);
  LoadOwnImage(kLoadingLogoPath, kLoadingLogoImage);

  CurrentScreen.Replace(std::move(screen));
  return raw;
}

void LoadingEvent::Update(float step) {
  logoAlpha.Update(step);
  backdropLevel.Update(step);

  // The phases follow each other within one frame: the frame that ends the
  // opening wait loads the first asset, and the frame that finds the queue
  // empty already counts toward the closing wait.
  if (phase == kLoadingOpeningWait) {
    timer += step;
    if (timer >= kLoadingWaitTicks) phase = kLoadingAssets;
  }

  if (phase == kLoadingAssets) {
    if (FileQueue.empty()) {
      phase = kLoadingClosingWait;
      timer = 0.0f;
      logoAlpha.SetTargetIn(0.0f, 50);
      backdropLevel.SetTargetIn(1.0f, 50);
    } else {
      // The entry is copied before pop_front, so its path is still valid for the failure report.
      const FileEntry entry = FileQueue.front();
      const int loaded = LoadEntry(entry);
      FileQueue.pop_front();
      if (loaded == 0) ReportLoadFailure(entry.path);
    }
  }

  // Phase stays at the closing wait after the hand-over, so handedOver is what stops the screens
  // from being created again on later frames.
  if (phase == kLoadingClosingWait && !handedOver) {
    timer += step;
    if (timer >= kLoadingWaitTicks) {
      handedOver = true;
      BuildGameAnimations();
      if (LevelRunFile.empty()) {
        Title::Create();
      } else {
        StartLevelRun();
      }
    }
  }
}

int LoadingEvent::LoadEntry(const FileEntry& entry) {
  switch (entry.kind) {
    case kEntryFont:
      return FontList::LoadFont(entry.path, entry.id, entry.sizeX);
    case kEntrySound:
      return AudioList::LoadSound(entry.path, entry.id, entry.loop, entry.volume);
    case kEntryImage:
      // An image is cut into frames only when the width, height and frame count are all non-zero;
      // a zero in any of them loads it as one picture.
      if (entry.sizeX != 0 && entry.sizeY != 0 && entry.frames != 0) {
        return ImageList::LoadImageFrames(entry.path, entry.id, entry.sizeX, entry.sizeY,
                                          entry.frames);
      }
      return ImageList::LoadImage(entry.path, entry.id);
    default:
      return 0;
  }
}

void LoadingEvent::Draw() {
  ClearScreen();
  // The backdrop rises from 0 to 0.25 of full brightness in the first 20 ticks, then to 1 over 50
  // ticks once the queue is empty.
  ApplyTint(backdropLevel.Value());
  SetDrawScale(1.0f, 1.0f);
  SetBlendMode(kBlendSolid);
  ImageList::DrawImage(kLoadingBackdropImage, ScreenWidth / 2, ScreenHeight / 2);

  ApplyTint();
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(static_cast<float>(logoAlpha.Value()));
  ImageList::DrawImage(kLoadingLogoImage, ScreenWidth / 2, ScreenHeight / 2);
}

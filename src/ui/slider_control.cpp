/*
 * Implements a horizontal slider whose value runs from 0 to 1. Create sizes it from the track
 * image. HandleInput sets the value from the pointer while the slider is pressed, and Draw places
 * the knob by that value. Update removes the slider once its alpha reaches 0.
 */
#include "ui/slider_control.h"

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/image_list.h"
#include "platform/services.h"
#include "ui/gui.h"

std::shared_ptr<SliderControl> SliderControl::Create(int x, int y) {
  auto s = std::make_shared<SliderControl>();
  ImageContainer* track = ImageList::FindImage(kSliderTrackImage);
  const int w = track && track->image ? ImageWidthOf(track->image.get()) : 0;
  const int h = track && track->image ? ImageHeightOf(track->image.get()) : 0;
  s->width = w;
  // The hit area is a quarter of the track image's height, centred on y, from y − h/8 to y + h/8.
  // A missing image leaves it 0 by 0.
  s->height = h / 4;
  s->x = x - s->width / 2;
  s->y = y - h / 8;
  return s;
}

void SliderControl::Update(float dt) {
  brightness.Update(dt);
  scale.Update(dt);
  alpha.Update(dt);
  if (alpha.current == 0.0f) RemoveSelf();
}

void SliderControl::HandleInput(float dt) {
  (void)dt;
  if (IsPointerOver() && PointerDown && ClickReady) {
    // ready plays the click once per press; it is set again only when the pointer is not pressing
    // on the slider.
    if (ready) {
      ready = 0;
      AudioList::PlaySound(kClickSound, 0.0f, 1.0f);
    }
    // The live span starts 20 in from the left and is 90 wide; with x at 400, a pointer at 465
    // gives 45, which is a value of 0.5.
    int v = PointerX - x - 20;
    if (v < 0) v = 0;
    if (v > 90) v = 90;
    value = static_cast<float>(v) / 90.0f;
    return;
  }
  ready = 1;
}

void SliderControl::Draw() {
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(static_cast<float>(alpha.Value()));
  if (enabled) {
    if (IsPointerOver() && ready) {
      if (hoverSoundArmed) {
        hoverSoundArmed = 0;
        AudioList::PlaySound(kHoverSound, 0.0f, 1.0f);
      }
      brightness.SetTarget(255.0f, 4.0f);
    } else {
      hoverSoundArmed = 1;
      brightness.SetTarget(248.0f, 4.0f);
    }
  } else {
    brightness.SetTarget(128.0f, 6.0f);
  }
  const float s = static_cast<float>(scale.Value());
  SetDrawScale(s, s);
  SetGreyColour(brightness.Value(), tinted);
  ImageList::DrawImage(kSliderTrackImage, x + width / 2, y + height / 2);
  // The knob runs from 44 left of centre at value 0 to 46 right of centre at value 1.
  ImageList::DrawImage(kSliderKnobImage, x + width / 2 - 44 + TruncToInt(value * 90.0f),
                       y + height / 2);
}

/*
 * Implements the button controls that GUI::UpdateAll and GUI::DrawAll drive each frame. Update
 * advances the brightness, scale and alpha interpolations and removes the control once alpha is
 * exactly zero. HandleInput, called only while enabled, fires onClick when the pointer is pressed
 * over the control and the global ClickReady allows it. Draw sets blending, lets ApplyLook choose
 * scale and brightness targets from hover and enabled state, greys the face by brightness, and
 * draws the image centred on the control's box. A click disables the button, so the disabled look
 * follows it; ClickButton's version springs back once fully shrunk.
 */
#include "ui/control.h"

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/services.h"
#include "ui/gui.h"

namespace {
// The frame size of a registered image, or 0 by 0 when there is none.
void ImageSize(int id, int* w, int* h) {
  // FindImage may give null, or a container without an image; both leave 0 by 0, and a zero width
  // makes IsPointerOver false everywhere.
  ImageContainer* c = ImageList::FindImage(id);
  *w = c && c->image ? ImageWidthOf(c->image.get()) : 0;
  *h = c && c->image ? ImageHeightOf(c->image.get()) : 0;
}
}  // namespace

void SetGreyColour(double b, int tinted) {
  if (tinted) {
    // Each channel is the grey scaled by tint/255: grey 248 with a red tint of 128 gives
    // 248*128/255 = 124.48, truncated to 124.
    SetDrawColour(TruncToInt(b * TintRed.Value() / 255.0), TruncToInt(b * TintGreen.Value() / 255.0),
                  TruncToInt(b * TintBlue.Value() / 255.0));
  } else {
    SetDrawColour(TruncToInt(b), TruncToInt(b), TruncToInt(b));
  }
}

int Control::IsPointerOver() const {
  // The box is half-open, so a pointer at exactly x + width is outside and two touching controls
  // never both claim it.
  return (x <= PointerX && PointerX < x + width && y <= PointerY && PointerY < y + height) ? 1 : 0;
}

void Control::RemoveSelf() { GUI::Remove(this); }

// ---- ButtonBase -------------------------------------------------------------

void ButtonBase::Update(float dt) {
  brightness.Update(dt);
  scale.Update(dt);
  alpha.Update(dt);
  UpdateExtra(dt);
  // Exact comparison: only an alpha that settles on 0 removes the control, so any nonzero target
  // keeps it listed.
  if (alpha.current == 0.0f) RemoveSelf();
}

void ButtonBase::HandleInput(float dt) {
  (void)dt;
  // ClickReady is cleared here and set again only by GUI::UpdateAll while the pointer is up, so
  // one press fires at most one control even where several overlap.
  if (onClick && IsPointerOver() && PointerDown && ClickReady) {
    ClickReady = 0;
    if (ConsumesPress()) {
      // Clearing PointerDown also hides the press from later controls in the same pass;
      // AnimatedButton leaves it set.
      PointerArmed = 0;
      PointerDown = 0;
    }
    // ready is set on each frame of input without a click, so a button clicked on its very first
    // frame of input plays no click sound.
    if (ready) {
      ready = 0;
      AudioList::PlaySound(kClickSound, 0.0f, 1.0f);
    }
    // Disabled before the callback runs, so the button takes no further input and ApplyLook turns
    // to the disabled look.
    enabled = 0;
    // The callback may remove or replace this control: keep it alive.
    std::shared_ptr<Control> keep = shared_from_this();
    // The copy keeps the callback alive even if it reassigns or clears onClick while running.
    Callback call = onClick;
    call();
    return;
  }
  ready = 1;
}

void ButtonBase::ApplyLook() {
  if (enabled) {
    // Hovering also needs ready, so a button created under the pointer stays at rest until it has
    // had a frame of input.
    if (IsPointerOver() && ready) {
      if (hoverSoundArmed) {
        hoverSoundArmed = 0;
        AudioList::PlaySound(kHoverSound, 0.0f, 1.0f);
      }
      scale.SetTarget(1.0f, 0.01f);
      brightness.SetTarget(255.0f, 4.0f);
    } else {
      hoverSoundArmed = 1;
      scale.SetTarget(0.94f, 0.01f);
      brightness.SetTarget(248.0f, 4.0f);
    }
  } else {
    ApplyDisabledLook();
  }
  // This scale applies to the image drawn next; DrawCaption resets it to measure the text.
  const float s = static_cast<float>(scale.Value());
  SetDrawScale(s, s);
}

void ButtonBase::ApplyDisabledLook() {
  scale.SetTarget(0.84f, 0.025f);
  brightness.SetTarget(128.0f, 6.0f);
}

void ButtonBase::ApplyFaceColour() const { SetGreyColour(brightness.Value(), tinted); }

// ---- Button -----------------------------------------------------------------

void Button::Place(int cx, int cy, int image) {
  // Width and height come from the image frame and x, y become the top-left corner, so (cx, cy) is
  // the centre.
  ImageSize(image, &width, &height);
  x = cx - width / 2;
  y = cy - height / 2;
}

std::shared_ptr<Button> Button::Create(int x, int y, int imageId, Callback onClick) {
  return Make<Button>(x, y, imageId, std::move(onClick));
}

std::shared_ptr<Button> Button::CreateWithCaption(int x, int y, const std::string& caption,
                                                  Callback onClick) {
  auto b = Create(x, y, kButtonFaceImage, std::move(onClick));
  b->caption = caption;
  return b;
}

void Button::DrawCaption() const {
  if (caption.empty()) return;
  const float s = static_cast<float>(scale.Value());
  FontList::UseFont(kCaptionFont);
  // Text is measured at scale 1, then scaled by s and centred: width 100, text width 40, s 0.94
  // gives x + (100 - 37.6) / 2 = x + 31.2.
  SetDrawScale(1.0f, 1.0f);
  const int tw = TextWidthOf(caption);
  const int th = TextHeightOf(caption);
  SetDrawScale(s, s);
  SetDrawColour(0, 0, 0);
  DrawTextAt(caption, x + (width - s * tw) / 2.0f, y + (height - s * th) / 2.0f);
}

void Button::Draw() {
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(static_cast<float>(alpha.Value()));
  ApplyLook();
  ApplyFaceColour();
  ImageList::DrawImage(imageId, x + width / 2, y + height / 2);
  DrawCaption();
}

// ---- ClickButton --------------------------------------------------------------

std::shared_ptr<ClickButton> ClickButton::Create(int x, int y, int imageId, Callback onClick) {
  return Make<ClickButton>(x, y, imageId, std::move(onClick));
}

std::shared_ptr<ClickButton> ClickButton::CreateWithCaption(int x, int y,
                                                            const std::string& caption,
                                                            Callback onClick) {
  auto b = Create(x, y, kButtonFaceImage, std::move(onClick));
  b->caption = caption;
  return b;
}

void ClickButton::ApplyDisabledLook() {
  // The single-precision 0.84 exactly, as the shrinking stops on its target.
  if (scale.current == 0.84f) pressedLatch = 1;
  // Once set, pressedLatch is never cleared here, so a clicked button keeps its full look for the
  // rest of its life.
  if (pressedLatch) {
    scale.SetTarget(1.0f, 0.02f);
    brightness.SetTarget(255.0f, 4.0f);
  } else {
    ButtonBase::ApplyDisabledLook();
  }
}

void ClickButton::Draw() {
  // The solid mode skips the alpha, but alpha still drives removal in Update.
  if (solidBlend) {
    SetBlendMode(kBlendSolid);
  } else {
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(static_cast<float>(alpha.Value()));
  }
  ApplyLook();
  ApplyFaceColour();
  ImageList::DrawImage(imageId, x + width / 2, y + height / 2);
  DrawCaption();
}

// ---- AnimatedButton -----------------------------------------------------------

std::shared_ptr<AnimatedButton> AnimatedButton::Create(int x, int y, int animationId,
                                                       Callback onClick) {
  auto b = std::make_shared<AnimatedButton>();
  b->animation = AnimationList::NewAnimation(animationId);
  // If no animation is made, the button stays 0 by 0 at the origin and can never be hit.
  if (b->animation) {
    const int image = b->animation->CurrentImage();
    if (image != 0) ImageSize(image, &b->width, &b->height);
    b->x = x - b->width / 2;
    b->y = y - b->height / 2;
    // Starts each button at a random point of its animation, so several made together do not move
    // in step.
    b->animation->Update(static_cast<float>(RandomInt(0, 100)));
  }
  b->onClick = std::move(onClick);
  return b;
}

void AnimatedButton::UpdateExtra(float dt) {
  if (animation) animation->Update(dt);
}

void AnimatedButton::Draw() {
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(static_cast<float>(alpha.Value()));
  ApplyLook();
  ApplyFaceColour();
  if (animation) {
    const int image = animation->CurrentImage();
    // Image 0 means no current frame; nothing is drawn, and no caption is ever drawn here.
    if (image != 0) ImageList::DrawImage(image, x + width / 2, y + height / 2);
  }
}

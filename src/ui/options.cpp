/*
 * Builds, runs and removes the options overlay, whose state is kept in the globals below. Open
 * disables the controls already on the GUI, creates the sliders, toggles, key buttons and "OK",
 * fades them in and dims the screen. Close fades them out, enables the GUI again and calls the
 * opener's callback. A key button starts a capture by setting KeyCaptureRequested and
 * KeyBeingBound to the same binding number, and Update acts once the two differ. The toggles flip
 * a display setting and show a notice; closing that notice asks for the display to be set up
 * again.
 */
#include "ui/options.h"

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/font_list.h"
#include "platform/services.h"
#include "ui/gui.h"
#include "platform/key_names.h"
#include "ui/message_list.h"
#include "ui/panels.h"

int OptionsState = kOptionsNeverOpened;
Interpolation OptionsFade = Interpolation::Create(0.0f);
Callback OptionsOnClose;
// kBindNone, or the binding whose key is awaited; Update compares it with KeyCaptureRequested to
// see that the capture has ended.
int KeyBeingBound = kBindNone;
std::shared_ptr<SliderControl> MusicSlider;
std::shared_ptr<SliderControl> SoundSlider;
std::shared_ptr<ToggleButton> FullScreenToggle;
std::shared_ptr<ToggleButton> RendererToggle;
std::shared_ptr<TextButton> LeftKeyButton;
std::shared_ptr<TextButton> RightKeyButton;
std::shared_ptr<TextButton> UpKeyButton;
std::shared_ptr<TextButton> DownKeyButton;
std::shared_ptr<TextButton> ActionKeyButton;
std::shared_ptr<ClickButton> OptionsOKButton;

namespace {

// Ties a binding number to the key-code global it sets, the button whose caption shows that key,
// and the caption shown while the key is awaited.
struct Binding {
  int* keyCode;
  std::shared_ptr<TextButton>* button;
  const char* prompt;
};

// Indexed by the binding's number.
const Binding& BindingOf(int number) {
  // Entry 0 holds kBindNone's place, so entries 1 to 5 line up with kBindLeft to kBindAction;
  // number must be in 0 to 5.
  static const Binding bindings[] = {
      {nullptr, nullptr, ""},
      {&KeyCodeLeft, &LeftKeyButton, "Press key for left"},
      {&KeyCodeRight, &RightKeyButton, "Press key for right"},
      {&KeyCodeUp, &UpKeyButton, "Press key for up"},
      {&KeyCodeDown, &DownKeyButton, "Press key for down"},
      {&KeyCodeAction, &ActionKeyButton, "Press action key"},
  };
  return bindings[number];
}

void StartBinding(int number) {
  const Binding& b = BindingOf(number);
  (*b.button)->enabled = 1;
  (*b.button)->caption = b.prompt;
  // Setting both to the same number marks the capture as pending, and Update leaves the binding
  // alone until KeyCaptureRequested no longer equals KeyBeingBound.
  KeyCaptureRequested = number;
  KeyBeingBound = number;
}

void FadeIn(Interpolation& alpha) {
  // SliderControl::Update removes a slider whose alpha is exactly 0. Starting just above 0 keeps a
  // freshly added slider from dropping out on its first update.
  alpha.current = 0.01f;
  alpha.SetTargetIn(1.0f, 50);
}

void Label(const char* text, int y) { DrawTextAt(text, 250.0f, static_cast<float>(y)); }

}  // namespace

int Options::IsOpen() { return OptionsState == kOptionsOpen ? 1 : 0; }

void Options::Open(Callback onClose) {
  // Only controls already on the GUI are disabled here, because the overlay's own are added below;
  // Close enables everything again.
  GUI::SetAllEnabled(0);
  MusicSlider = SliderControl::Create(500, 122);
  SoundSlider = SliderControl::Create(500, 154);
  // The sliders start from the current volumes, on the same 0 to 1 scale that the slider produces.
  MusicSlider->value = static_cast<float>(MusicVolume.Value());
  SoundSlider->value = static_cast<float>(SoundVolume.Value());

  FullScreenToggle = ToggleButton::Create(500, 186, kToggleFaceImage, Options::ToggleFullScreen);
  RendererToggle = ToggleButton::Create(500, 218, kToggleFaceImage, Options::ToggleRenderer);
  for (ToggleButton* t : {FullScreenToggle.get(), RendererToggle.get()}) {
    t->markX = t->x + 20;
    t->markY = t->y + 12;
  }
  FullScreenToggle->markImageId = FullScreen ? kCheckMarkImage : 0;
  RendererToggle->markImageId = RendererChoice == 1 ? kCheckMarkImage : 0;

  LeftKeyButton = TextButton::Create(452, 250, KeyName(KeyCodeLeft), Options::BindLeft);
  RightKeyButton = TextButton::Create(452, 282, KeyName(KeyCodeRight), Options::BindRight);
  UpKeyButton = TextButton::Create(452, 314, KeyName(KeyCodeUp), Options::BindUp);
  DownKeyButton = TextButton::Create(452, 346, KeyName(KeyCodeDown), Options::BindDown);
  ActionKeyButton = TextButton::Create(452, 378, KeyName(KeyCodeAction), Options::BindAction);
  OptionsOKButton = ClickButton::CreateWithCaption(ScreenWidth / 2, 490, "OK", Options::Close);

  FadeIn(MusicSlider->alpha);
  FadeIn(SoundSlider->alpha);
  GUI::Add(MusicSlider);
  GUI::Add(SoundSlider);
  for (const std::shared_ptr<ClickButton>& b :
       {std::shared_ptr<ClickButton>(FullScreenToggle), std::shared_ptr<ClickButton>(RendererToggle),
        std::shared_ptr<ClickButton>(LeftKeyButton), std::shared_ptr<ClickButton>(RightKeyButton),
        std::shared_ptr<ClickButton>(UpKeyButton), std::shared_ptr<ClickButton>(DownKeyButton),
        std::shared_ptr<ClickButton>(ActionKeyButton), OptionsOKButton}) {
    FadeIn(b->alpha);
    GUI::Add(b);
  }

  // Dims the screen behind to a tint of 128; Close brings it back to 255.
  FadeTintTo(128.0f, 20);
  OptionsFade.SetTargetIn(1.0f, 50);
  OptionsState = kOptionsOpen;
  OptionsOnClose = std::move(onClose);
}

void Options::BindLeft() { StartBinding(kBindLeft); }
void Options::BindRight() { StartBinding(kBindRight); }
void Options::BindUp() { StartBinding(kBindUp); }
void Options::BindDown() { StartBinding(kBindDown); }
void Options::BindAction() { StartBinding(kBindAction); }

void Options::ToggleFullScreen() {
  FullScreenToggle->enabled = 1;
  // Any value other than 1 becomes 1, so after a toggle the setting is always 0 or 1.
  FullScreen = FullScreen == 1 ? 0 : 1;
  FullScreenToggle->markImageId = FullScreen ? kCheckMarkImage : 0;
  // Only the setting and the tick change here; RedoDisplaySetup is set when the notice is closed.
  MessageList::Show(kDisplayNoticeMessage, Options::DisplayNoticeClosed);
}

void Options::ToggleRenderer() {
  RendererToggle->enabled = 1;
  RendererChoice = RendererChoice == 1 ? 0 : 1;
  RendererToggle->markImageId = RendererChoice == 1 ? kCheckMarkImage : 0;
  MessageList::Show(kDisplayNoticeMessage, Options::DisplayNoticeClosed);
}

void Options::DisplayNoticeClosed() {
  RedoDisplaySetup = 1;
  // Forgetting the notice lets the next toggle show it again, because a message is otherwise shown
  // only once per profile.
  MessageList::Forget(kDisplayNoticeMessage);
}

void Options::Close() {
  // These controls fade out over 20, while the key buttons below take 10.
  for (Interpolation* a : {&OptionsOKButton->alpha, &MusicSlider->alpha, &SoundSlider->alpha,
                           &FullScreenToggle->alpha, &RendererToggle->alpha}) {
    a->SetTargetIn(0.0f, 20);
  }
  for (TextButton* b : {LeftKeyButton.get(), RightKeyButton.get(), UpKeyButton.get(),
                        DownKeyButton.get(), ActionKeyButton.get()}) {
    b->alpha.SetTargetIn(0.0f, 10);
  }
  GUI::SetAllEnabled(1);
  FadeTintTo(255.0f, 20);
  OptionsState = kOptionsClosed;
  if (OptionsOnClose) {
    // The callback is copied and cleared before it runs. A callback that opens the overlay again
    // therefore keeps the new callback that Open stores, instead of having it wiped afterwards.
    Callback call = OptionsOnClose;
    OptionsOnClose = nullptr;
    call();
  }
}

void Options::Update(float dt) {
  // The values differ only after a capture has ended; with nothing being bound, this still resets
  // the binding state and recentres the pointer.
  if (KeyBeingBound != KeyCaptureRequested) {
    if (KeyBeingBound != kBindNone) {
      const Binding& b = BindingOf(KeyBeingBound);
      // Escape keeps the old key code and flushes the pending input.
      if (CapturedKeyCode == kKeyEscape) {
        FlushInput();
      } else {
        *b.keyCode = CapturedKeyCode;
        (*b.button)->caption = KeyName(CapturedKeyCode);
      }
    }
    KeyBeingBound = kBindNone;
    // The game pointer and its anchor both go to the screen's centre, and the system pointer is
    // moved there to match.
    PointerX = PointerAnchorX = ScreenWidth / 2;
    PointerY = PointerAnchorY = ScreenHeight / 2;
    MoveMousePointer(ScreenWidth / 2, ScreenHeight / 2);
  }
  OptionsFade.Update(dt);
  // Whenever a volume differs from its slider, the volume's glide toward the slider's value is set
  // again over 20.
  if (MusicVolume.current != MusicSlider->value) MusicVolume.SetTargetIn(MusicSlider->value, 20);
  if (SoundVolume.current != SoundSlider->value) SoundVolume.SetTargetIn(SoundSlider->value, 20);
  MusicVolume.Update(dt);
  SoundVolume.Update(dt);
}

void Options::Draw() {
  const float fade = static_cast<float>(OptionsFade.Value());
  SetDrawColour(255, 255, 255);
  // The outer frame is drawn at 0.6 and the inner one at 0.2 of the overlay's fade.
  DrawFramedBox(144, 24, 512, 528, 0.6f * fade, 0);
  DrawFramedBox(152, 32, 496, 512, 0.2f * fade, 0);
  SetDrawScale(1.0f, 1.0f);
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(fade);
  SetDrawColour(0, 0, 0);
  FontList::UseFont(kLargeTitleFont);
  DrawTextAt("Options", static_cast<float>((ScreenWidth - TextWidthOf("Options")) / 2), 60.0f);
  FontList::UseFont(kLargeBodyFont);
  // The labels sit at x 250, each 14 above the row of its control made in Open; for example,
  // "Music volume" is at 108 and its slider at 122.
  Label("Music volume", 108);
  Label("Sound FX volume", 140);
  Label("Fullscreen", 172);
  Label("Alternate renderer", 204);
  Label("Left key", 248);
  Label("Right key", 280);
  Label("Up key", 312);
  Label("Down key", 344);
  Label("Action key", 376);
  FontList::UseFont(kSmallBodyFont);
  Label("For gamepad control: use the default", 408);
  Label("X And Y axis, and button 0.", 424);
}

void Options::Reset() {
  OptionsState = kOptionsNeverOpened;
  OptionsFade = Interpolation::Create(0.0f);
  OptionsOnClose = nullptr;
  KeyBeingBound = kBindNone;
  MusicSlider = SoundSlider = nullptr;
  FullScreenToggle = RendererToggle = nullptr;
  LeftKeyButton = RightKeyButton = UpKeyButton = DownKeyButton = ActionKeyButton = nullptr;
  OptionsOKButton = nullptr;
}

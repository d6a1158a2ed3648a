// The service layer: keeps the drawing state and the input tables and passes
// each operation to the installed backend.
#include "platform/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/backend.h"
#include "platform/builtin_font.h"
#include "platform/screen_scaling.h"

namespace {
// This is the installed backend. While it is null, each service either does nothing or returns 0,
// null or a local fallback.
std::unique_ptr<Backend> TheBackend;
// The input tables and drawing state live here rather than in the backend. Installing another
// backend therefore keeps them; only ResetServices clears them.
InputState TheInput;
DrawState TheDrawState;
// Renderers read this through WholeNumberScaling() when they present. ResetServices turns it back
// off.
bool TheWholeNumberScaling = false;

// Example: 300 becomes 255 and -5 becomes 0.
int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A font chosen with SetTextFont wins. Null falls back to the built-in font, so text can still be
// measured without a backend.
const Font& FontInUse() {
  return TheDrawState.font ? *TheDrawState.font : *BuiltinFont();
}

// Every polled query calls this first, so its answer includes events that arrived since the last
// query. Without a backend, the tables stay as they are.
void Pump() {
  if (TheBackend) TheBackend->PumpEvents(TheInput);
}

// The mixer belongs to the backend. Without one, the sound calls do nothing and AllocateChannel
// returns 0, which is no channel.
Mixer* TheMixer() { return TheBackend ? &TheBackend->SoundMixer() : nullptr; }
}  // namespace

// The unique_ptr destroys any previous backend; input and drawing state are kept.
void InstallBackend(std::unique_ptr<Backend> backend) { TheBackend = std::move(backend); }
Backend* CurrentBackend() { return TheBackend.get(); }
InputState& Input() { return TheInput; }
DrawState& CurrentDrawState() { return TheDrawState; }

// Puts every service back to its starting state: no backend, input cleared, default drawing state,
// empty data folder, random seed 0 and scaling off.
void ResetServices() {
  TheBackend.reset();
  TheInput.Reset();
  TheDrawState = DrawState();
  SetDataFolder("");
  SeedRandom(0);
  TheWholeNumberScaling = false;
}

// ---- Drawing -------------------------------------------------------------
void ClearScreen() {
  if (TheBackend) TheBackend->ClearScreen();
}

void PresentFrame(int sync) {
  if (TheBackend) TheBackend->PresentFrame(sync);
}

void SetDrawColour(int r, int g, int b) {
  TheDrawState.r = ClampByte(r);
  TheDrawState.g = ClampByte(g);
  TheDrawState.b = ClampByte(b);
}

// Alpha is kept as a byte, so 0.999 draws like 254/255.
void SetDrawAlpha(float alpha) {
  // The negated test also catches NaN, which would fail both comparisons and otherwise reach the
  // conversion.
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  TheDrawState.alpha = static_cast<uint8_t>(TruncToInt(255.0f * alpha));
}

void SetBlendMode(int mode) {
  // A mode outside kBlendMask..kBlendShade is ignored and the previous mode stays. This relies on
  // the blend constants being consecutive.
  if (mode >= kBlendMask && mode <= kBlendShade) TheDrawState.blend = mode;
}

// There is no clamping here. Renderers skip images drawn at a zero scale and mirror those drawn at
// a negative one.
void SetDrawScale(float sx, float sy) {
  TheDrawState.scaleX = sx;
  TheDrawState.scaleY = sy;
}

void SetViewportRect(int x, int y, int w, int h) {
  TheDrawState.viewX = x;
  TheDrawState.viewY = y;
  // Only the size is clamped. A negative width or height becomes an empty viewport in which
  // nothing is drawn, while x and y may go negative.
  TheDrawState.viewW = w < 0 ? 0 : w;
  TheDrawState.viewH = h < 0 ? 0 : h;
}

void DrawImageAt(Image* image, float x, float y, int frame) {
  // The frame index is checked against the image here, so backends only ever see a valid frame.
  if (!TheBackend || !image || frame < 0 || frame >= image->frames) return;
  TheBackend->DrawImage(*image, x, y, frame, TheDrawState);
}

void DrawRectAt(float x, float y, float w, float h) {
  if (TheBackend) TheBackend->DrawRect(x, y, w, h, TheDrawState);
}

void DrawOvalAt(float x, float y, float w, float h) {
  if (TheBackend) TheBackend->DrawOval(x, y, w, h, TheDrawState);
}

void DrawTextAt(const std::string& text, float x, float y) {
  if (TheBackend && !text.empty()) TheBackend->DrawText(text, x, y, FontInUse(), TheDrawState);
}

int TextWidthOf(const std::string& text) { return FontTextWidth(FontInUse(), text); }

// The height is the font's line height whatever the text is, so the argument is unused.
int TextHeightOf(const std::string&) { return FontInUse().lineHeight; }

void SetTextFont(Font* font) { TheDrawState.font = font; }

// ---- Input ---------------------------------------------------------------
void EnablePolledInput() {
  // Pumping before clearing also drops presses already queued, so they do not show up in the next
  // query.
  Pump();
  TheInput.ClearKeysAndButtons();
}

int IsKeyDown(int code) {
  Pump();
  return TheInput.IsKeyDown(code) ? 1 : 0;
}

int NextTypedChar() {
  Pump();
  return TheInput.NextTypedChar();
}

void FlushInput() {
  Pump();
  TheInput.Flush();
}

// Blocks until a key goes down.  A backend that can deliver no more events
// (the headless backend at the end of its script) makes it return 0.  A
// controller button pressed meanwhile ends the wait as Escape (27), so that a
// player with only a controller is never stuck in it.
int WaitForKey() {
  if (!TheBackend) return 0;
  // Clearing the keys keeps a key held from before from counting; only a new press raises
  // KeyPressCount above `before`.
  TheInput.ClearKeys();
  const uint64_t before = TheInput.KeyPressCount();
  const uint64_t padBefore = TheInput.JoyPressCount();
  TheInput.SetWaitingForKey(true);
  bool got = true;
  // The loop ends when the key-press or controller-press count moves, or when WaitForEvent reports
  // no more events.
  while (got && TheInput.KeyPressCount() == before && TheInput.JoyPressCount() == padBefore)
    got = TheBackend->WaitForEvent(TheInput);
  TheInput.SetWaitingForKey(false);
  if (!got) return 0;
  // If both kinds of press arrived during the same wake-up, the key wins.
  return TheInput.KeyPressCount() != before ? TheInput.LastKeyPressed() : 27;
}

int IsMouseDown(int button) {
  Pump();
  return TheInput.IsMouseDown(button) ? 1 : 0;
}

int MouseXPos() {
  Pump();
  return TheInput.MouseX();
}

int MouseYPos() {
  Pump();
  return TheInput.MouseY();
}

void MoveMousePointer(int x, int y) {
  // Without a backend, the position is only recorded in the input tables, where MouseXPos and
  // MouseYPos read it back.
  if (TheBackend) TheBackend->MoveMousePointer(x, y, TheInput);
  else TheInput.PlacePointer(x, y);
}

void HideMousePointer() {
  if (TheBackend) TheBackend->HideMousePointer();
}

// Only port 0 has a joystick.
float JoyXAxis(int port) {
  Pump();
  return port == 0 ? TheInput.JoyX() : 0.0f;
}

float JoyYAxis(int port) {
  Pump();
  return port == 0 ? TheInput.JoyY() : 0.0f;
}

int IsJoyButtonDown(int button, int port) {
  Pump();
  return port == 0 && TheInput.IsJoyButtonDown(button) ? 1 : 0;
}

int AppSuspended() {
  Pump();
  return TheInput.Suspended() ? 1 : 0;
}

int AppCloseRequested() {
  Pump();
  return TheInput.TakeCloseRequest() ? 1 : 0;
}

// ---- Sound ---------------------------------------------------------------
ChannelId AllocateChannel() {
  Mixer* m = TheMixer();
  return m ? m->Allocate() : 0;
}

void CueOnChannel(Sound* sound, ChannelId channel) {
  if (Mixer* m = TheMixer()) m->Cue(sound, channel);
}

void SetChannelVolume(ChannelId channel, float volume) {
  if (Mixer* m = TheMixer()) m->SetVolume(channel, volume);
}

void SetChannelPan(ChannelId channel, float pan) {
  if (Mixer* m = TheMixer()) m->SetPan(channel, pan);
}

void SetChannelRate(ChannelId channel, float rate) {
  if (Mixer* m = TheMixer()) m->SetRate(channel, rate);
}

void PauseChannel(ChannelId channel) {
  if (Mixer* m = TheMixer()) m->Pause(channel);
}

void ResumeChannel(ChannelId channel) {
  if (Mixer* m = TheMixer()) m->Resume(channel);
}

void StopChannel(ChannelId channel) {
  if (Mixer* m = TheMixer()) m->Stop(channel);
}

int IsChannelPlaying(ChannelId channel) {
  Mixer* m = TheMixer();
  return m && m->IsPlaying(channel) ? 1 : 0;
}

// ---- Time ----------------------------------------------------------------
int Milliseconds() {
  // The backend's clock comes first, so a backend with a virtual clock controls time. The fallback
  // is the steady clock, narrowed to int.
  if (TheBackend) return TheBackend->Milliseconds();
  using namespace std::chrono;
  return static_cast<int>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(int ms) {
  // Negative durations return at once, even with a backend.
  if (ms < 0) return;
  if (TheBackend) TheBackend->SleepMs(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- System --------------------------------------------------------------
void ShowMessageBox(const std::string& text, int serious) {
  if (TheBackend) {
    TheBackend->ShowMessageBox(text, serious);
  } else {
    std::fprintf(stderr, "Fleecewick: %s\n", text.c_str());
  }
}

void EndProgram() {
  // Flushing every C output stream keeps buffered text from being lost. The exit status is always
  // 1.
  std::fflush(nullptr);
  std::exit(1);
}

// ---- Display -------------------------------------------------------------
void SelectRenderer(int renderer, int flags) {
  if (TheBackend) TheBackend->SelectRenderer(renderer, flags);
}

int DisplayModeExists(int width, int height, int depth, int refresh) {
  return TheBackend ? TheBackend->DisplayModeExists(width, height, depth, refresh) : 0;
}

Display* OpenDisplay(int width, int height, int depth, int refresh, int flags) {
  return TheBackend ? TheBackend->OpenDisplay(width, height, depth, refresh, flags) : nullptr;
}

void MakeDisplayCurrent(Display* display) {
  if (TheBackend) TheBackend->MakeDisplayCurrent(display);
}

void CloseDisplay(Display* display) {
  if (TheBackend) TheBackend->CloseDisplay(display);
}

int Direct3D7DeviceUsable() { return TheBackend ? TheBackend->Direct3D7DeviceUsable() : 0; }

void SetWindowTitle(const std::string& title) {
  if (TheBackend) TheBackend->SetWindowTitle(title);
}

void SetWindowIconFile(const std::string& path) {
  if (TheBackend) TheBackend->SetWindowIconFile(path);
}

void LoadGamepadMappings(const std::string& path) {
  // The path goes through ResolvePath first, unlike the icon path, which is passed as given.
  if (TheBackend) TheBackend->LoadGamepadMappings(ResolvePath(path));
}

void SetWholeNumberScaling(bool on) { TheWholeNumberScaling = on; }
bool WholeNumberScaling() { return TheWholeNumberScaling; }

std::string DriverText(int driver) {
  return TheBackend ? TheBackend->DriverText(driver) : " - Using unknown driver ";
}

/*
 * Defines each shared global with its start value and drives the global tint that screens draw
 * through. ResetGlobals writes those same start values back, and FadeTintTo and ApplyTint read or
 * set the three tint components together.
 */
#include "core/globals.h"

#include "platform/services.h"

int ScreenWidth = 800;
int ScreenHeight = 600;
int FullScreen = 1;
int RendererChoice = 0;
int AppRunning = 1;
int AppActive = 1;
int RedoDisplaySetup = 0;
std::string GameFolder;
std::string LogFilePath;
Interpolation TintRed = Interpolation::Create(255.0f);
Interpolation TintGreen = Interpolation::Create(255.0f);
Interpolation TintBlue = Interpolation::Create(255.0f);
int PointerX = 0;
int PointerY = 0;
int PointerDown = 0;
int PointerArmed = 1;
int VirtualPointer = 0;
int PointerAnchorX = 0;
int PointerAnchorY = 0;
int MoveLeft = 0;
int MoveRight = 0;
int MoveUp = 0;
int MoveDown = 0;
int PadDirectionsTaken = 0;
int KeyCodeLeft = kKeyLeft;
int KeyCodeRight = kKeyRight;
int KeyCodeUp = kKeyUp;
int KeyCodeDown = kKeyDown;
int KeyCodeAction = kKeySpace;
int KeyCaptureRequested = 0;
int CapturedKeyCode = 0;
float ActiveTime = 0.0f;

// Either Escape or the east button alone is enough; the ternary turns the result into the int
// flag.
int IsEscapeDown() { return IsKeyDown(kKeyEscape) || IsJoyButtonDown(kPadEast, 0) ? 1 : 0; }

// Each component is the tint's current value times factor, truncated: with red halfway through a
// fade at 127.5 and factor 1, red is set to 127.
void ApplyTint(double factor) {
  SetDrawColour(TruncToInt(TintRed.Value() * factor), TruncToInt(TintGreen.Value() * factor),
                TruncToInt(TintBlue.Value() * factor));
}

// Must set every global defined above to the same start value, or a test would see state left by
// an earlier one.
void ResetGlobals() {
  ScreenWidth = 800;
  ScreenHeight = 600;
  FullScreen = 1;
  RendererChoice = 0;
  AppRunning = 1;
  AppActive = 1;
  RedoDisplaySetup = 0;
  GameFolder.clear();
  LogFilePath.clear();
  TintRed = Interpolation::Create(255.0f);
  TintGreen = Interpolation::Create(255.0f);
  TintBlue = Interpolation::Create(255.0f);
  PointerX = PointerY = 0;
  PointerDown = 0;
  PointerArmed = 1;
  VirtualPointer = 0;
  PointerAnchorX = PointerAnchorY = 0;
  MoveLeft = MoveRight = MoveUp = MoveDown = 0;
  PadDirectionsTaken = 0;
  KeyCodeLeft = kKeyLeft;
  KeyCodeRight = kKeyRight;
  KeyCodeUp = kKeyUp;
  KeyCodeDown = kKeyDown;
  KeyCodeAction = kKeySpace;
  KeyCaptureRequested = 0;
  CapturedKeyCode = 0;
  ActiveTime = 0.0f;
}

// All three components get the same target and tick count, so they arrive together; each rate is
// worked out from that component's own current value.
void FadeTintTo(float level, int ticks) {
  TintRed.SetTargetIn(level, ticks);
  TintGreen.SetTargetIn(level, ticks);
  TintBlue.SetTargetIn(level, ticks);
}

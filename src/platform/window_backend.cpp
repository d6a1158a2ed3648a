/*
 * Runs the game on SDL2: Create starts SDL and the sound device, OpenDisplay builds a window
 * around one of two renderers, and MakeDisplayCurrent sets the window and renderer that every draw
 * call and coordinate conversion then goes through. PumpEvents and WaitForEvent turn SDL events
 * into InputState calls, mapping pointer positions from window pixels to game pixels through the
 * renderer's frame placement. The input script is applied by the count of presented frames. Sound
 * is mixed on SDL's audio thread when a device is open, or advanced by the clock otherwise. The
 * clock is SDL's tick count, or a virtual one that only SleepMs moves.
 */
#include "platform/window_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl_renderer.h"
#include "platform/image_loading.h"
#include "platform/key_mapping.h"
#include "platform/png_writer.h"
#include "platform/screen_scaling.h"
#include "platform/services.h"
#include "platform/soft_renderer.h"

namespace {
// Game button indices run from 0 to 31; CloseGamepad releases each one.
constexpr int kGameButtonCount = 32;

// True only when the variable is set, not empty and not exactly "0": "00" or "no" count as set, ""
// does not.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] && std::strcmp(v, "0") != 0;
}

// Decodes UTF-8 text input to the game's 8-bit characters; code points that
// do not fit 8 bits are dropped, as are control characters.
void TypeUtf8(const char* text, InputState& input) {
  // Unsigned bytes, so that lead bytes of 0x80 and above compare as such.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t cp;
    int extra;
    // The lead byte gives the sequence length and the top bits of the code point; "é" is C3 A9: C3
    // gives cp 0x03 and one extra byte, A9 adds 0x29, so cp = 0xC0 | 0x29 = 233, which is typed.
    if (*p < 0x80) {
      cp = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      // A stray continuation byte or an invalid lead is skipped one byte at a time.
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // A missing continuation byte, including the terminating NUL, stops the sequence without
      // consuming that byte, so the outer loop reads it again as a lead and never runs past the
      // end.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
      ++p;
    }
    // Only 32 to 255, without DEL, reaches the game: "€" (E2 82 AC) decodes to 0x20AC and is
    // dropped.
    if (ok && cp >= 32 && cp <= 255 && cp != 127) input.TypedChar(static_cast<int>(cp));
  }
}

// Buttons other than these three give 0, which is still passed on to MouseButton.
int GameButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// The controller's face and shoulder buttons by position: the south button
// is the action button 0.
int PadButtonOf(uint8_t b) {
  // D-pad buttons never get here, as HandleEvent takes them first; -1 means the caller ignores the
  // button.
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    default: return -1;
  }
}
}  // namespace

// The generic entry point hands out the window backend as a plain Backend.
std::unique_ptr<Backend> CreateWindowBackend() { return WindowBackend::Create(); }

std::unique_ptr<WindowBackend> WindowBackend::Create() {
  // With this hint SDL installs no SIGINT or SIGTERM handlers; the second hint keeps a fullscreen
  // window from minimizing when focus goes elsewhere.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<WindowBackend> b(new WindowBackend);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Without video the game still starts: display set-up then finds that
    // no renderer can open a display and says so the usual way.
    std::fprintf(stderr, "Fleecewick: no video: %s\n", SDL_GetError());
    b->videoOk_ = false;
    // Events alone are still started, so that event polling keeps working.
    SDL_Init(SDL_INIT_EVENTS);
  }
  // Slot 0 is software and slot 1 OpenGL; selected_, DriverText and ReplaceRenderer use the same
  // numbering.
  b->renderers_[0] = CreateSoftwareRenderer();
  b->renderers_[1] = CreateOpenGLRenderer();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "Fleecewick: no game controllers: %s\n", SDL_GetError());
  }
  // On the virtual clock the sounds follow it too, silently, as headless.
  if (b->virtualClock_ < 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = 44100;
    // Float stereo; with no allowed changes SDL converts to this format, so AudioCallback can
    // count frames as 2 floats each.
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &WindowBackend::AudioCallback;
    // The callback runs on SDL's audio thread with this backend as its argument.
    want.userdata = b.get();
    b->audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->audio_ != 0) {
      b->audioRate_ = have.freq;
      // The device starts paused; unpausing starts the callbacks.
      SDL_PauseAudioDevice(b->audio_, 0);
    }
  }
  // Reported only in real-clock mode, where a device was actually sought.
  if (b->audio_ == 0 && b->virtualClock_ < 0) std::fprintf(stderr, "Fleecewick: playing without sound: %s\n", SDL_GetError());
  // Both start from now: lastMixTicks_ for clock-driven mixing, and pacedStart_ as the real tick
  // matching virtual time 1000.
  b->lastMixTicks_ = SDL_GetTicks();
  b->pacedStart_ = SDL_GetTicks();
  SDL_StartTextInput();
  return b;
}

// Audio closes first, so the callback stops using mixer_ before anything else goes; the display
// closes while its renderer still exists; SDL_Quit comes last.
WindowBackend::~WindowBackend() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (current_) CloseDisplay(current_);
  if (pad_) SDL_GameControllerClose(pad_);
  for (auto& r : renderers_) r.reset();
  SDL_Quit();
}

// len is in bytes: 8192 bytes / (2 channels × 4 bytes) = 1024 frames.
void WindowBackend::AudioCallback(void* self, Uint8* stream, int len) {
  WindowBackend* b = static_cast<WindowBackend*>(self);
  b->mixer_.Render(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)),
                   b->audioRate_);
}

// With FLEECEWICK_VIRTUAL_CLOCK set, time is what the loop sleeps, as in a
// headless run: every frame is exactly 10 ms however long it takes to draw,
// so scripted demo and screenshot runs play exactly as headless ones.  Set to
// "paced", the sleeps also wait for real time, and the game speed applies.
int WindowBackend::Milliseconds() {
  // The virtual clock starts at 1000 ms.
  if (virtualClock_ >= 0) return virtualClock_;
  return static_cast<int>(SDL_GetTicks());
}

void WindowBackend::SleepMs(int ms) {
  // A zero or negative sleep advances neither clock nor mixer.
  if (ms <= 0) return;
  if (virtualClock_ >= 0) {
    virtualClock_ += ms;
    mixer_.Advance(ms);
    if (pacedClock_) {
      // A frame that took longer than its time only delays the frames after
      // it; a stall of more than a tenth of a second is forgotten instead of
      // being made up at full speed.
      const uint32_t due = pacedStart_ + static_cast<uint32_t>(virtualClock_ - 1000);
      const uint32_t now = SDL_GetTicks();
      if (now < due) {
        // At tick 700 this waits 50 ms.
        SDL_Delay(due - now);
      } else if (now - due > 100) {
        // At tick 900 (150 ms late) later deadlines move by 150 ms; at 50 ms late nothing moves
        // and the next sleeps come out shorter until it is made up.
        pacedStart_ += now - due;
      }
    }
    return;
  }
  SDL_Delay(static_cast<Uint32>(ms));
}

void WindowBackend::SelectRenderer(int renderer, int) {
  // Any other value keeps the previous choice, OpenGL by default.
  if (renderer == 0 || renderer == 1) selected_ = renderer;
}

// There is no list of modes to choose from: any size not larger than the
// desktop exists, at every depth the game asks for.
int WindowBackend::DisplayModeExists(int width, int height, int depth, int) {
  if (width <= 0 || height <= 0) return 0;
  SDL_DisplayMode desktop;
  // With no video there is no desktop to compare with; opening will fail.
  if (!videoOk_ || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 1;
  if (width <= 0 || height <= 0 || width > desktop.w || height > desktop.h) return 0;
  // Other depths give 0.
  return depth == 0 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

Display* WindowBackend::OpenDisplay(int width, int height, int depth, int, int) {
  FrameRenderer* renderer = renderers_[selected_].get();
  if (!renderer || !videoOk_) return nullptr;
  // Setting this variable makes the OpenGL slot refuse to open.
  if (selected_ == 1 && EnvSet("FLEECEWICK_NO_OPENGL")) return nullptr;
  // Depth 0 opens a window; any other depth opens desktop fullscreen.
  bool full = depth != 0;
  int scale = 1;
  SDL_Rect usable;
  if (!full && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // The largest whole scale that fits the usable area: 640×480 on 1920×1040 gives sx 3, sy 2, so
    // a 1280×960 window; a game larger than the area still gets scale 1.
    int sx = usable.w / width, sy = usable.h / height;
    scale = sx < sy ? sx : sy;
    if (scale < 1) scale = 1;
  }
  uint32_t flags = renderer->WindowFlags() | SDL_WINDOW_SHOWN;
  flags |= full ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                                        flags);
  if (!window) {
    std::fprintf(stderr, "Fleecewick: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  std::string error;
  if (!renderer->Open(window, width, height, &error)) {
    std::fprintf(stderr, "Fleecewick: the %s renderer cannot start: %s\n",
                 renderer->Name().c_str(), error.empty() ? SDL_GetError() : error.c_str());
    // A renderer that fails to open leaves no window behind.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, width / 2, height / 2);
  ApplyIcon(window);
  // Hiding the pointer is remembered, so windows opened later hide it too.
  if (pointerHidden_) SDL_ShowCursor(SDL_DISABLE);
  // The caller owns the display until CloseDisplay deletes it.
  WindowDisplay* d = new WindowDisplay;
  d->width = width;
  d->height = height;
  d->depth = depth;
  d->renderer = selected_;
  d->window = window;
  d->frameRenderer = renderer;
  return d;
}

void WindowBackend::MakeDisplayCurrent(Display* display) {
  current_ = static_cast<WindowDisplay*>(display);
  window_ = current_ ? current_->window : nullptr;
  // A null display leaves no active renderer, and draw calls then do nothing.
  active_ = current_ ? current_->frameRenderer : nullptr;
}

void WindowBackend::CloseDisplay(Display* display) {
  WindowDisplay* d = static_cast<WindowDisplay*>(display);
  if (!d) return;
  std::vector<uint32_t> frame;
  // The last frame is read before the renderer closes, so SaveScreenshot still has a picture
  // afterwards.
  if (d->frameRenderer && d->frameRenderer->ReadLastFrame(&frame)) lastFrame_.swap(frame);
  if (d->frameRenderer) d->frameRenderer->Close();
  SDL_DestroyWindow(d->window);
  // Clears window_ and active_ so that they do not point at the destroyed window.
  if (d == current_) MakeDisplayCurrent(nullptr);
  delete d;
}

int WindowBackend::Direct3D7DeviceUsable() {
  return renderers_[0] && renderers_[0]->DeviceUsable() ? 1 : 0;
}

void WindowBackend::SetWindowTitle(const std::string& title) {
  title_ = title;
  // The title is kept for windows opened later.
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// The icon is a PNG beside the named icon file ("Data/icon.ico" looks for
// "Data/icon.png"), or the named file itself when it decodes as a picture.
void WindowBackend::SetWindowIconFile(const std::string& path) {
  std::string resolved = ResolvePath(path);
  std::vector<std::string> candidates;
  size_t dot = resolved.rfind('.');
  // The dot must come after the last slash, so "Data.v2/icon" gets no ".png" candidate.
  if (dot != std::string::npos && resolved.find('/', dot) == std::string::npos)
    candidates.push_back(resolved.substr(0, dot) + ".png");
  candidates.push_back(resolved);
  for (const std::string& candidate : candidates) {
    std::vector<uint8_t> bytes;
    DecodedPicture picture;
    std::string error;
    // Files over 4 MiB, pictures that do not decode and pictures larger than 1024 on a side move
    // on to the next candidate.
    if (!ReadWholeFile(candidate, &bytes, 4 << 20)) continue;
    if (!DecodePicture(bytes.data(), bytes.size(), &picture, &error)) continue;
    if (picture.width > 1024 || picture.height > 1024) continue;
    iconPixels_ = std::move(picture.pixels);
    iconW_ = picture.width;
    iconH_ = picture.height;
    // Applied now if a window is open; OpenDisplay applies it to later ones.
    ApplyIcon(window_);
    return;
  }
}

std::string WindowBackend::DriverText(int driver) {
  if ((driver == 0 || driver == 1) && renderers_[driver])
    return " - Using " + renderers_[driver]->Name() + " driver ";
  return " - Using unknown driver ";
}

void WindowBackend::LoadGamepadMappings(const std::string& path) {
  // A missing file is passed over silently; only one that exists and fails to parse is reported.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    if (SDL_GameControllerAddMappingsFromFile(path.c_str()) < 0)
      std::fprintf(stderr, "Fleecewick: '%s' not read: %s\n", path.c_str(), SDL_GetError());
  }
}

void WindowBackend::ClearScreen() {
  if (active_) active_->Clear();
}

void WindowBackend::PresentFrame(int sync) {
  // Counted even with no renderer, since the input script goes by this count.
  ++presented_;
  if (!active_) return;
  bool full = current_ && current_->depth != 0;
  active_->SetWholeNumberScaling(WholeNumberScaling());
  // sync 1 always waits for vertical blank, -1 only in fullscreen, any other value never.
  active_->Present(sync == 1 || (sync == -1 && full));
}

void WindowBackend::DrawImage(Image& image, float x, float y, int frame, const DrawState& state) {
  if (active_) active_->DrawImage(image, x, y, frame, state);
}

void WindowBackend::DrawRect(float x, float y, float w, float h, const DrawState& state) {
  if (active_) active_->DrawRect(x, y, w, h, state);
}

void WindowBackend::DrawOval(float x, float y, float w, float h, const DrawState& state) {
  if (active_) active_->DrawOval(x, y, w, h, state);
}

void WindowBackend::DrawText(const std::string& text, float x, float y, const Font& font,
                             const DrawState& state) {
  if (active_) active_->DrawText(text, x, y, font, state);
}

bool WindowBackend::SaveScreenshot(const std::string& path, std::string* error) {
  std::vector<uint32_t> frame;
  int w = 0, h = 0;
  if (active_ && current_ && active_->ReadLastFrame(&frame)) {
    w = current_->width;
    h = current_->height;
  } else if (!lastFrame_.empty()) {
    frame = lastFrame_;
    // The kept frame carries no size, so a width of 800 is assumed: 480000 pixels give 800×600.
    w = 800;
    h = static_cast<int>(frame.size() / 800);
  }
  if (frame.empty()) {
    *error = "no frame was presented";
    return false;
  }
  return WritePngFile(path, w, h, frame, error);
}

void WindowBackend::PumpEvents(InputState& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input);
  // Scripted input is applied after real events and is due by presented frame count.
  script_.ApplyDue(presented_, input);
  if (!audio_ && virtualClock_ < 0) {
    uint32_t now = SDL_GetTicks();
    // With no device on the real clock the channels follow elapsed ticks; unsigned subtraction
    // keeps this right across tick wrap.
    mixer_.Advance(static_cast<double>(now - lastMixTicks_));
    lastMixTicks_ = now;
  }
}

// Blocks for the next event; a close request ends the wait.
bool WindowBackend::WaitForEvent(InputState& input) {
  // While scripted events remain they replace SDL events, one per call.
  if (script_.HasEventsLeft()) return script_.ApplyNext(input);
  SDL_Event e;
  // The 50 ms timeout hands control back regularly even when no event comes.
  if (SDL_WaitEventTimeout(&e, 50)) HandleEvent(e, input);
  return !input.CloseRequested();
}

void WindowBackend::HandleEvent(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_QUIT:
      input.RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: input.RequestClose(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.SetSuspended(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.SetSuspended(false); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
      if (vk && !e.key.repeat) input.KeyDown(vk);
      // Backspace and return are typed on every press, repeats included, while KeyDown ignores
      // repeats.
      if (vk == 8 || vk == 13) input.TypedChar(vk);
      break;
    }
    case SDL_KEYUP: {
      int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
      if (vk) input.KeyUp(vk);
      break;
    }
    case SDL_TEXTINPUT:
      TypeUtf8(e.text.text, input);
      break;
    case SDL_MOUSEMOTION: {
      int gx, gy;
      WindowToGame(e.motion.x, e.motion.y, &gx, &gy);
      input.MouseMoved(gx, gy);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int gx, gy;
      WindowToGame(e.button.x, e.button.y, &gx, &gy);
      // The position is updated before the button, so a click lands on the pixel it was made at.
      input.MouseMoved(gx, gy);
      input.MouseButton(GameButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Only one controller is used; others added later are ignored while it is open.
      if (!pad_) OpenFirstGamepad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Removal events carry the joystick instance id, compared with padId_; the next available
      // controller then takes over.
      if (pad_ && e.cdevice.which == padId_) {
        CloseGamepad(input);
        OpenFirstGamepad();
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (pad_ && e.caxis.which == padId_) {
        // SDL's axis range, -32768 to 32767, becomes about -1.00003 to 1.
        float v = e.caxis.value / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = v;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = v;
        UpdateGamepadAxes(input);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (pad_ && e.cbutton.which == padId_) {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad_[0] = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad_[1] = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad_[2] = down; break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad_[3] = down; break;
          default: {
            int b = PadButtonOf(e.cbutton.button);
            if (b >= 0 && b < kGameButtonCount) input.JoyButton(b, down);
          }
        }
        // D-pad changes alter the axes, so they are recomputed after every button.
        UpdateGamepadAxes(input);
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Every renderer is told, not only the active one.
      for (auto& r : renderers_)
        if (r) r->OnRenderReset();
      break;
    default:
      break;
  }
}

// The d-pad, when held, wins over the stick.
void WindowBackend::UpdateGamepadAxes(InputState& input) {
  float x = stickX_, y = stickY_;
  // Holding both opposite directions cancels out, leaving the stick value.
  if (dpad_[0] != dpad_[1]) x = dpad_[0] ? -1.0f : 1.0f;
  if (dpad_[2] != dpad_[3]) y = dpad_[2] ? -1.0f : 1.0f;
  input.JoyAxes(x, y);
}

void WindowBackend::OpenFirstGamepad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    pad_ = SDL_GameControllerOpen(i);
    if (pad_) {
      // The instance id is kept because controller events name the device by it.
      padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
      return;
    }
  }
}

// An unplugged controller leaves nothing held and the stick at rest.
void WindowBackend::CloseGamepad(InputState& input) {
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  stickX_ = stickY_ = 0;
  for (bool& d : dpad_) d = false;
  input.JoyAxes(0, 0);
  // Every game button is released, whichever were held.
  for (int b = 0; b < kGameButtonCount; ++b) input.JoyButton(b, false);
}

bool WindowBackend::Placement(FramePlacement* placement, int* drawableW, int* drawableH,
                              int* windowW, int* windowH) const {
  if (!window_ || !current_ || !active_) return false;
  SDL_GetWindowSize(window_, windowW, windowH);
  if (!active_->DrawableSize(drawableW, drawableH)) return false;
  if (*windowW <= 0 || *windowH <= 0) return false;
  *placement = PlaceFrame(*drawableW, *drawableH, current_->width, current_->height,
                          WholeNumberScaling());
  // A placement of zero size counts as no placement.
  return placement->width > 0 && placement->height > 0;
}

// Window coordinates are not drawable pixels where the desktop scales windows
// (the drawable is then larger): the pixel under the pointer is the one whose
// span holds the pointer's centre.
void WindowBackend::WindowToGame(int wx, int wy, int* gx, int* gy) const {
  FramePlacement place;
  int dw, dh, ww, wh;
  // Without an open display coordinates pass through unchanged.
  if (!Placement(&place, &dw, &dh, &ww, &wh)) {
    *gx = wx;
    *gy = wy;
    return;
  }
  // The window pixel's centre, (2wx+1)/2, is scaled to drawable pixels in 64 bits: wx 10 with
  // window 800 and drawable 1600 gives 21 × 1600 / 1600 = 21.
  const int ox = static_cast<int>((2 * static_cast<int64_t>(wx) + 1) * dw / (2 * int64_t{ww}));
  const int oy = static_cast<int>((2 * static_cast<int64_t>(wy) + 1) * dh / (2 * int64_t{wh}));
  DrawableToFrame(place, current_->width, current_->height, ox, oy, gx, gy);
}

void WindowBackend::GameToWindow(int gx, int gy, int* wx, int* wy) const {
  FramePlacement place;
  int dw, dh, ww, wh;
  if (!Placement(&place, &dw, &dh, &ww, &wh)) {
    *wx = gx;
    *wy = gy;
    return;
  }
  int ox, oy;
  FrameToDrawable(place, current_->width, current_->height, gx, gy, &ox, &oy);
  *wx = static_cast<int>((2 * static_cast<int64_t>(ox) + 1) * ww / (2 * int64_t{dw}));
  *wy = static_cast<int>((2 * static_cast<int64_t>(oy) + 1) * wh / (2 * int64_t{dh}));
}

void WindowBackend::MoveMousePointer(int x, int y, InputState& input) {
  // The game's pointer position changes even when there is no window to move the real pointer in.
  input.PlacePointer(x, y);
  if (!window_) return;
  int wx, wy;
  GameToWindow(x, y, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void WindowBackend::HideMousePointer() {
  pointerHidden_ = true;
  SDL_ShowCursor(SDL_DISABLE);
}

// The text always goes to standard error too, so that it is seen where no
// display exists; FLEECEWICK_MESSAGE_BOX=stderr leaves out the dialog (tests).
void WindowBackend::ShowMessageBox(const std::string& text, int serious) {
  std::fprintf(stderr, "Fleecewick: %s\n", text.c_str());
  const char* mode = std::getenv("FLEECEWICK_MESSAGE_BOX");
  // Without video, or with the stderr mode, only the standard error line is written.
  if (!videoOk_ || (mode && std::strcmp(mode, "stderr") == 0)) return;
  SDL_ShowSimpleMessageBox(serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION,
                           "Fleecewick", text.c_str(), window_);
}

void WindowBackend::ApplyIcon(SDL_Window* window) {
  if (iconPixels_.empty() || !window) return;
  // The surface uses iconPixels_ in place, 4 bytes per pixel per row, and is freed once the window
  // has taken the icon.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(iconPixels_.data(), iconW_, iconH_, 32,
                                                      iconW_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

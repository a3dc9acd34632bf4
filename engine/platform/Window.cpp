#include "engine/platform/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/ScreenCoords.h"

namespace engine {
namespace {

SDL_Window* AsSdl(void* w) { return static_cast<SDL_Window*>(w); }

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error("Window: " + what + " (SDL: " + SDL_GetError() + ")");
}

// Anti-aliasing on a hardware renderer that the settings leave to us.
constexpr int DefaultHardwareMsaa = 4;

}  // namespace

void RequestGameFramebuffer(int msaaSamples) {
#ifdef __EMSCRIPTEN__
  // The browser offers OpenGL ES 3.0 as WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // SDL keeps attributes from one window to the next, so both are written even for zero samples;
  // otherwise a retry without multisampling would still ask for the count that was just refused.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

// Looks for a known name anywhere in the string, case-sensitively, since drivers add details
// around it: "llvmpipe (LLVM 15.0.6, 256 bits)" matches on its first word. An empty or unknown
// name counts as hardware.
bool IsSoftwareRenderer(const std::string& rendererName) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer", "GDI Generic"})
    if (rendererName.find(name) != std::string::npos) return true;
  return false;
}

bool Window::Open(const std::string& title, int x, int y, int width, int height, unsigned flags,
                  int samples) {
  // The attributes have to be set before the window exists, because its pixel format is picked
  // when it is created.
  RequestGameFramebuffer(samples);
  SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (!sdlWindow) return false;
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    SDL_DestroyWindow(sdlWindow);
    return false;
  }
  // The members are set only once both window and context exist, so after a failed attempt window_
  // is still null, which is what Create tests.
  window_ = sdlWindow;
  context_ = context;
  int buffers = 0, got = 0;
  // What the driver granted can differ from what was asked. The query reads the current context,
  // which SDL_GL_CreateContext has just made this one.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  msaaSamples_ = buffers > 0 ? got : 0;
  return true;
}

// The context goes before the window it was made for. Clearing the handles lets the destructor
// call this again after Create has, and keeps a failed reopening from looking like a success
// through an old window_.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(AsSdl(window_));
  context_ = nullptr;
  window_ = nullptr;
}

std::string Window::RendererName() const {
  // Asked through SDL, so the platform layer needs no GL loader of its own.
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned GlRenderer = 0x1F01;
  // Needs a current context, which Open leaves behind. Without the function or a name the result
  // is empty, and Create then takes the renderer for hardware.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(GlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
  if (settings.width <= 0 || settings.height <= 0) {
    throw std::runtime_error("Window: resolution " + std::to_string(settings.width) + "x" +
                             std::to_string(settings.height) + " must be positive");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw Failure(
        "cannot start the video system; set DISPLAY to an X server, or SDL_VIDEODRIVER=offscreen for a "
        "window-less GL context");
  }
  // Touches already reach us as finger events; SDL's mouse copies of them are filtered by `which`, and the
  // reverse copies (touches made from the mouse) are turned off here and filtered as well.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Window> window(new Window());
  // A missing controller subsystem costs only the gamepad.
  window->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  // Full screen takes the display's own rectangle from the start: without a window manager the request is
  // never honoured and the window would keep its old size while SDL reports the new one.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = settings.width,
      height = settings.height;
  SDL_Rect bounds{}, usable{};
  if (settings.fullscreen && SDL_GetDisplayBounds(0, &bounds) == 0) {
    x = bounds.x, y = bounds.y, width = bounds.w, height = bounds.h;
  } else if (!settings.fullscreen && !settings.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Shrinks to the usable area, then centres in it. The default 540x960 in a usable 1280x720
    // scales by 0.75 to 405x720, placed 437 pixels from the area's left edge and 0 from its top.
    Vec2 fit = FitWithin({float(width), float(height)}, {float(usable.w), float(usable.h)});
    width = int(fit.x), height = int(fit.y);
    x = usable.x + (usable.w - width) / 2, y = usable.y + (usable.h - height) / 2;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // Multisampling is a nicety: some drivers refuse the visual or the context, so try again without it. Left
  // to us, it is chosen by the driver, which is known only once a context exists: the window opens hidden
  // without it, and a hardware renderer gets a multisampled one in its place.
  const bool choose = settings.msaaSamples < 0;
  // Swaps the shown flag for the hidden one, so that a window opened just to learn the driver's
  // name does not flash up before it is replaced.
  const Uint32 firstFlags = choose ? (flags & ~Uint32(SDL_WINDOW_SHOWN)) | SDL_WINDOW_HIDDEN : flags;
  // A setting of 8 tries 8 and then 0. When the choice is left to the driver both tries use 0, and
  // the loop stops at the first success.
  for (int samples : {choose ? 0 : settings.msaaSamples, 0})
    if (window->Open(settings.title, x, y, width, height, firstFlags, samples)) break;
  if (!window->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Failure("cannot open a " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                  " OpenGL 3.3 core window");
  }
  if (choose && !IsSoftwareRenderer(window->RendererName())) {
    // The sample count belongs to the window's pixel format, so the first window cannot be
    // upgraded in place. It is closed and a new one opened with the real flags, asking for 4
    // samples and then for none.
    window->Close();
    for (int samples : {DefaultHardwareMsaa, 0})
      if (window->Open(settings.title, x, y, width, height, flags, samples)) break;
    if (!window->window_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw Failure("cannot open the OpenGL 3.3 core window again");
    }
  } else if (choose && !settings.hidden) {
    // A software renderer keeps the first window, which already has no multisampling and only
    // needs to be shown.
    SDL_ShowWindow(AsSdl(window->window_));
  }
  SDL_GL_MakeCurrent(AsSdl(window->window_), window->context_);
  // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  return window;
}

Window::~Window() {
  // Taken down in reverse order of dependence: the open controller before its subsystem, the
  // window and context before the video system.
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(DeviceInput& input) {
  input.BeginFrame();
  PixelSize drawable = DrawableSize();
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(AsSdl(window_), &windowW, &windowH);
  Vec2 windowSize{static_cast<float>(windowW), static_cast<float>(windowH)};
  Vec2 drawableSize{static_cast<float>(drawable.width), static_cast<float>(drawable.height)};

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (eventHook_) eventHook_(&e);
    PointerEvent pe;
    switch (e.type) {
      case SDL_QUIT:
        input.quitRequested = true;
        continue;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          drawable = DrawableSize();
          SDL_GetWindowSize(AsSdl(window_), &windowW, &windowH);
          windowSize = {static_cast<float>(windowW), static_cast<float>(windowH)};
          drawableSize = {static_cast<float>(drawable.width), static_cast<float>(drawable.height)};
          input.resized = true;
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          input.quitRequested = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                   e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          input.focused = false;
          input.focusLost = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          // Shown again counts as back: some systems send no focus event with it.
          input.focused = true;
        }
        continue;
      case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                               static_cast<SDL_GameController*>(controller_))) == e.cdevice.which) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
          controller_ = nullptr;
          ReleasePad(input);
          // Another one still plugged in takes over.
          for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        }
        continue;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (!controller_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                static_cast<SDL_GameController*>(controller_))) != e.cbutton.which)
          continue;
        if (const char* button = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.PressKey(PadKeyName(button), false);
          else
            input.ReleaseKey(PadKeyName(button));
        }
        continue;
      case SDL_KEYDOWN:
        input.PressKey(NormalizeKeyName(SDL_GetKeyName(e.key.keysym.sym)), e.key.repeat != 0);
        continue;
      case SDL_KEYUP:
        input.ReleaseKey(NormalizeKeyName(SDL_GetKeyName(e.key.keysym.sym)));
        continue;
      case SDL_MOUSEMOTION:
        pe.type = PointerEvent::Type::Move;
        pe.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
        pe.position = WindowPointToPointer({float(e.motion.x), float(e.motion.y)}, windowSize, drawableSize);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        pe.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
        pe.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
        pe.mouseButton = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button;
        pe.position = WindowPointToPointer({float(e.button.x), float(e.button.y)}, windowSize, drawableSize);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        pe.type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                           : PointerEvent::Type::Move;
        pe.source = PointerEvent::Source::Touch;
        pe.synthetic = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
        pe.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
        pe.position = TouchToPointer({e.tfinger.x, e.tfinger.y}, drawableSize);
        break;
      default:
        continue;
    }
    pointer_.Apply(pe, input);
  }
  if (auto* pad = static_cast<SDL_GameController*>(controller_))
    input.stick = StickFromAxes(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  // Asked every frame rather than trusted to events: some size changes (full screen without a window
  // manager, a driver that resizes late) arrive without one.
  drawable = DrawableSize();
  if (drawable.width != reported_.width || drawable.height != reported_.height) input.resized = true;
  reported_ = drawable;
  input.width = drawable.width;
  input.height = drawable.height;
}

// Lets go of everything the pad was holding, as if each button had been released, so keysWentUp
// gets its edges too. The names are collected first because ReleaseKey erases from the set that
// the first loop walks.
void Window::ReleasePad(DeviceInput& input) {
  input.stick = {};
  std::vector<std::string> held;
  for (const std::string& key : input.keysHeld)
    if (key.rfind("Pad ", 0) == 0) held.push_back(key);
  for (const std::string& key : held) input.ReleaseKey(key);
}

void Window::Hide() { SDL_HideWindow(AsSdl(window_)); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(AsSdl(window_)); }

PixelSize Window::DrawableSize() const {
  PixelSize size;
#ifdef __EMSCRIPTEN__
  // SDL reckons a page's drawable from the CSS size and the pixel ratio; the page may draw at fewer pixels
  // (a slow phone), so the canvas's own size is the truth.
  if (emscripten_get_canvas_element_size("#canvas", &size.width, &size.height) == EMSCRIPTEN_RESULT_SUCCESS)
    return size;
#endif
  SDL_GL_GetDrawableSize(AsSdl(window_), &size.width, &size.height);
  return size;
}

// A drawable without height, as a minimised window may have, gives 1 instead of a division by
// zero.
float Window::Aspect() const {
  PixelSize size = DrawableSize();
  return size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(AsSdl(window_), title.c_str()); }

void Window::SetFullscreen(bool fullscreen) {
  // The desktop flavour keeps the display's current mode, and 0 returns to a normal window.
  // PollEvents picks up the new size.
  SDL_SetWindowFullscreen(AsSdl(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetEventHook(std::function<void(const void* sdlEvent)> hook) { eventHook_ = std::move(hook); }

}  // namespace engine

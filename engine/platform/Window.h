// The game's one window and its OpenGL 3.3 core context, and the per-frame reading of device events.
// SDL stays inside the .cpp; callers see plain types, and the few that must hand the window to a library
// (the ImGui backend) get opaque handles.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/DeviceInput.h"
#include "engine/platform/PointerTracker.h"

namespace engine {

/// How Window::Create opens the window. Defaults give the portrait 540x960 game window. A size larger than
/// the screen's usable area is shrunk to fit, keeping its shape (a hidden window is left as asked); full
/// screen covers the whole display even where no window manager honours the request.
struct WindowSettings {
  std::string title = "Ink Derby";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  /// Not shown on screen (tests and benchmarks); the GL context works the same.
  bool hidden = false;
  /// Multisample anti-aliasing samples; 0 for none. If the driver refuses, the window opens without it.
  /// Negative: chosen from the driver, 4 on a hardware renderer and none on a software one, where it costs
  /// tens of megabytes and doubles the frame time.
  int msaaSamples = -1;
  /// Ask the driver to sync swaps to the display. Off by default: FrameLimiter paces every machine the same
  /// way (Mesa under Xvfb ignores the request anyway), and both at once would wait twice per frame.
  bool vsync = false;
};

/// Asks SDL for the game's GL context and framebuffer (3.3 core, RGBA8, 24-bit depth, double-buffered, with
/// `msaaSamples` samples, 0 for none) for the next window made; Window::Create calls it, and so does the bare
/// window that the game's memory is measured against, so both ask for the same.
void RequestGameFramebuffer(int msaaSamples);

/// Whether a GL renderer of this name draws on the CPU (Mesa's llvmpipe and softpipe, and the like).
bool IsSoftwareRenderer(const std::string& rendererName);

/// Drawable (framebuffer) size in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
};

/// Owned by the host (one per process). Creating it starts SDL's video system; destroying it closes the
/// window, deletes the context and stops the video system again. All calls on the main thread.
class Window {
 public:
  /// Opens the window and makes its GL context current. Throws std::runtime_error with the reason (no
  /// display, no OpenGL 3.3 core context) and a hint on what to set.
  static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads every pending device event into `input` (clearing its edges first). Each raw event goes to the
  /// event hook, if any, before it is interpreted. The first game controller plugged in is opened and read
  /// into `input.stick` and the "Pad ..." keys.
  void PollEvents(DeviceInput& input);
  /// Presents the back buffer.
  void SwapBuffers();

  PixelSize DrawableSize() const;
  /// Drawable width divided by height (0.5625 for the default portrait window).
  float Aspect() const;
  /// Multisample samples the context really got (0 when the driver refused them).
  int MsaaSamples() const { return msaaSamples_; }
  /// The GL renderer's name as the driver gives it ("llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string RendererName() const;
  void SetTitle(const std::string& title);
  /// Takes the window off the screen at once (quitting: what is left to tear down need not be watched).
  void Hide();
  void SetFullscreen(bool fullscreen);

  /// Installs the one hook that sees each raw SDL event (`sdlEvent` points to an SDL_Event) during
  /// PollEvents; the ImGui layer uses it. An empty function removes the hook.
  void SetEventHook(std::function<void(const void* sdlEvent)> hook);

  /// The SDL_Window* and SDL_GLContext, opaque, for libraries that need them (the ImGui backends).
  void* NativeWindow() const { return window_; }
  void* GlContext() const { return context_; }

 private:
  Window() = default;
  // Opens the SDL window and its context with `samples` (SDL window flags); false when either is refused.
  bool Open(const std::string& title, int x, int y, int width, int height, unsigned flags, int samples);
  void Close();

  void* window_ = nullptr;
  void* context_ = nullptr;
  int msaaSamples_ = 0;
  PixelSize reported_{};        // the drawable size last handed to a DeviceInput
  void* controller_ = nullptr;  // the game controller in use (SDL_GameController*), if one is plugged in
  bool controllers_ = false;    // the controller subsystem started
  void ReleasePad(DeviceInput& input);
  std::function<void(const void*)> eventHook_;
  PointerTracker pointer_;
};

}  // namespace engine

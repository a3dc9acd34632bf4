// The Dear ImGui overlay (developer console, config inspector): SDL and OpenGL backends on the game's window.
// ImGui's own calls (ImGui::Begin, ...) are made by whoever draws a panel, between NewFrame and Render; no
// ImGui type appears in this header.
#pragma once

#include <string>

#include "engine/platform/Window.h"

namespace engine {

/// Owned by the host; at most one per process (ImGui keeps one global context). Destroy it before the Window.
class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  /// Creates the ImGui context and its backends for `window`, and installs the window's event hook so ImGui
  /// sees every SDL event. `fontPath` (a .ttf) replaces ImGui's built-in font when given; an unreadable file
  /// throws std::runtime_error naming it.
  void Init(Window& window, const std::string& fontPath = {}, float fontPixelHeight = 16.0f);
  bool Initialized() const { return window_ != nullptr; }

  /// Starts an ImGui frame; call after Window::PollEvents.
  void NewFrame();
  /// Draws the frame's ImGui panels over whatever the renderer drew; call before Window::SwapBuffers.
  void Render();

  /// ImGui is using the pointer (it is over a panel) or the keyboard (a text field has focus) this frame; the
  /// host should then keep those inputs from the game.
  bool WantsPointer() const;
  bool WantsKeyboard() const;

 private:
  Window* window_ = nullptr;
  bool frameStarted_ = false;
};

}  // namespace engine

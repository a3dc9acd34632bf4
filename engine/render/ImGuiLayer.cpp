/*
 * Ties one ImGui context and its SDL and OpenGL backends to a window. Init sets window_ only once
 * everything has started, and the other methods test it, so they do nothing before then. Each
 * NewFrame opens a frame that Render closes, with frameStarted_ tracking whether one is open.
 */
#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <fstream>
#include <stdexcept>

namespace engine {

ImGuiLayer::~ImGuiLayer() {
  if (!window_) return;
  window_->SetEventHook({});
  // A frame begun but not rendered is closed before its context goes.
  if (frameStarted_) ImGui::EndFrame();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::Init(Window& window, const std::string& fontPath, float fontPixelHeight) {
  if (window_) throw std::logic_error("ImGuiLayer::Init called twice");
  // Tested before the context exists, so this throw leaves nothing to undo.
  if (!fontPath.empty() && !std::ifstream(fontPath)) {
    throw std::runtime_error("ImGuiLayer: cannot open font file '" + fontPath + "'");
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game: panel layout is not part of saved progress
  ImGui::StyleColorsDark();
  if (!fontPath.empty()) io.Fonts->AddFontFromFileTTF(fontPath.c_str(), fontPixelHeight);
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.GlContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    // window_ is still null, so the destructor would skip this context.
    ImGui::DestroyContext();
    throw std::runtime_error("ImGuiLayer: the SDL or OpenGL 3 backend failed to start");
  }
  window.SetEventHook([](const void* e) { ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e)); });
  window_ = &window;
}

void ImGuiLayer::NewFrame() {
  if (!window_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameStarted_ = true;
}

void ImGuiLayer::Render() {
  if (!window_ || !frameStarted_) return;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  frameStarted_ = false;
}

// The null test comes first because GetIO needs a context.
bool ImGuiLayer::WantsPointer() const { return window_ && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return window_ && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace engine

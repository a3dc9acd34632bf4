// bench_bare_window [--msaa N] [--draw 1] [--frames N] [--resolution WxH]: an SDL window with the game's
// OpenGL 3.3 core context and framebuffer (engine::RequestGameFramebuffer), cleared and swapped at 60 frames
// a second, nothing else; with --draw 1 it also draws one triangle with the smallest shader, which on a
// software renderer starts its shader compiler. What the window system and the GL driver cost a process, to
// hold the game's memory against.
#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

const char* Vertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); })";
const char* Fragment = R"(#version 330 core
out vec4 color;
void main() { color = vec4(1.0, 0.5, 0.2, 1.0); })";

GLuint Program() {
  GLuint program = glCreateProgram();
  for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, Vertex}, std::pair{GL_FRAGMENT_SHADER, Fragment}}) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  int msaa = 0, draw = 0, frames = -1, width = 540, height = 960;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--msaa"))
      msaa = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--draw"))
      draw = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--frames"))
      frames = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--resolution"))
      std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  engine::RequestGameFramebuffer(msaa);
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  GLuint program = 0, vao = 0;
  if (draw) {
    program = Program();
    glGenVertexArrays(1, &vao);
  }
  bool quit = false;
  for (int frame = 0; !quit && (frames < 0 || frame < frames); ++frame) {
    Uint32 start = SDL_GetTicks();
    for (SDL_Event e; SDL_PollEvent(&e);) quit |= e.type == SDL_QUIT;
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw) {
      glUseProgram(program);
      glBindVertexArray(vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
    Uint32 spent = SDL_GetTicks() - start;
    if (spent < 16) SDL_Delay(16 - spent);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

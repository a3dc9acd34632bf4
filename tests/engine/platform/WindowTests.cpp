// Runs against a real window: under X when DISPLAY is set, otherwise SDL's offscreen driver. Skips when
// neither can give an OpenGL 3.3 context.
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// gtest builds a new fixture for each test, so every TEST_F gets its own window and no events or
// held keys carry over through it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a driver already named in the environment.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.hidden = true;
    try {
      window = Window::Create(settings);
    } catch (const std::exception& e) {
      // The skip also returns from SetUp, so the poll below never touches a null window.
      GTEST_SKIP() << "no OpenGL window here: " << e.what();
    }
    // Drop whatever the window system queued on opening (exposure, focus).
    DeviceInput scratch;
    window->PollEvents(scratch);
  }

  // SDL_PushEvent copies the event, so passing a local by value is enough, and it returns 1 only
  // when the event was really queued. ASSERT_EQ needs a function returning void, and on failure it
  // leaves just this helper, not the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // which tells a real mouse (0 in these tests) from SDL_TOUCH_MOUSEID, the mark SDL puts on mouse
  // events it makes from touches.
  static SDL_Event Button(Uint32 type, int x, int y, Uint32 which, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // x and y are fractions of the window measured from the top left, not pixels. The default touch
  // id, 5, stands for an ordinary touch device, as opposed to SDL_MOUSE_TOUCHID.
  static SDL_Event FingerEvent(Uint32 type, float x, float y, SDL_FingerID finger, SDL_TouchID touch = 5) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensPortraitByDefault) {
  PixelSize size = window->DrawableSize();
  EXPECT_EQ(size.width, 540);
  EXPECT_EQ(size.height, 960);
  EXPECT_FLOAT_EQ(window->Aspect(), 540.0f / 960.0f);
  EXPECT_NE(window->NativeWindow(), nullptr);
  EXPECT_NE(window->GlContext(), nullptr);
}

// Window points count down from the top and the pointer counts up from the bottom: y 20 in a 960
// high window becomes 960 - 20 = 940. The touch copy is pushed last, so if it were let through the
// pointer would end up at its place instead.
TEST_F(WindowTest, MouseEventsBecomeBottomLeftPointerAndTouchCopiesAreDropped) {
  DeviceInput input;
  Push(Button(SDL_MOUSEBUTTONDOWN, 10, 20, 0));
  Push(Button(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  window->PollEvents(input);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_TRUE(input.pointerWentDown);
  EXPECT_EQ(input.pointer, (Vec2{10, 940}));
  EXPECT_EQ(input.width, 540);
  EXPECT_EQ(input.height, 960);

  Push(Button(SDL_MOUSEBUTTONUP, 12, 30, 0, SDL_BUTTON_RIGHT));
  // No BeginFrame is called here: PollEvents itself has to clear the old down edge. Letting go of
  // the right button must not end the left button's hold.
  window->PollEvents(input);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_FALSE(input.pointerWentDown);

  Push(Button(SDL_MOUSEBUTTONUP, 12, 30, 0));
  window->PollEvents(input);
  EXPECT_FALSE(input.pointerHeld);
  EXPECT_TRUE(input.pointerWentUp);
  EXPECT_EQ(input.pointer, (Vec2{12, 930}));
}

TEST_F(WindowTest, FingersPressThePointerAndMouseMadeTouchesAreDropped) {
  DeviceInput input;
  Push(FingerEvent(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID));  // a touch SDL made from the mouse
  window->PollEvents(input);
  EXPECT_FALSE(input.pointerHeld);

  Push(FingerEvent(SDL_FINGERDOWN, 0.25f, 0.75f, 1));
  window->PollEvents(input);
  EXPECT_TRUE(input.pointerWentDown);
  // 0.25 of 540 is 135 across, and 0.75 down leaves a quarter of 960, 240, above the bottom edge.
  EXPECT_EQ(input.pointer, (Vec2{135, 240}));

  // Motion and release arrive in one poll, so the pointer must show the last position together
  // with the up edge.
  Push(FingerEvent(SDL_FINGERMOTION, 0.5f, 0.25f, 1));
  Push(FingerEvent(SDL_FINGERUP, 0.5f, 0.25f, 1));
  window->PollEvents(input);
  EXPECT_TRUE(input.pointerWentUp);
  EXPECT_FALSE(input.pointerHeld);
  EXPECT_EQ(input.pointer, (Vec2{270, 720}));
}

TEST_F(WindowTest, KeysQuitAndTheEventHook) {
  int hooked = 0;
  // The hook receives the raw SDL_Event behind a const void pointer. It counts key-downs only, so
  // other events the window system may send do not disturb the count.
  window->SetEventHook([&](const void* e) {
    if (static_cast<const SDL_Event*>(e)->type == SDL_KEYDOWN) ++hooked;
  });
  DeviceInput input;
  Push(Key(SDL_KEYDOWN, SDLK_w));
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Push(Key(SDL_KEYDOWN, SDLK_F1));
  Push(Key(SDL_KEYDOWN, SDLK_SPACE));
  window->PollEvents(input);
  EXPECT_EQ(hooked, 4);
  for (const char* name : {"W", "Escape", "F1", "Space"}) {
    EXPECT_TRUE(input.KeyWentDown(name)) << name;
    EXPECT_TRUE(input.KeyHeld(name)) << name;
  }

  // An auto-repeat keeps W held without a new down edge.
  Push(Key(SDL_KEYDOWN, SDLK_w, true));
  Push(Key(SDL_KEYUP, SDLK_ESCAPE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // An empty hook switches the calls off. The W repeat queued above is also a key-down, so the
  // count staying at 4 proves that the hook no longer runs.
  window->SetEventHook({});
  window->PollEvents(input);
  EXPECT_EQ(hooked, 4);
  EXPECT_FALSE(input.KeyWentDown("W"));
  EXPECT_TRUE(input.KeyHeld("W"));
  EXPECT_TRUE(input.KeyWentUp("Escape"));
  EXPECT_FALSE(input.KeyHeld("Escape"));
  EXPECT_TRUE(input.quitRequested);
}

TEST_F(WindowTest, AGameControllerSteersWithItsLeftStickAndPressesPadKeys) {
  // A hidden test window never has the focus, and SDL drops controller input of unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full number of axes and buttons declared, the SDL_CONTROLLER constants can be used
  // below as indices into the virtual joystick.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0 || !SDL_IsGameController(index)) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
  DeviceInput input;
  window->PollEvents(input);  // the controller arrives and is opened
  SDL_Joystick* stick = SDL_JoystickFromPlayerIndex(0);
  // Falls back to opening the device directly when no open joystick has player index 0.
  if (!stick) stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // Virtual axis and button values take effect only when SDL updates its joysticks, so this comes
  // after the three setters.
  SDL_JoystickUpdate();
  window->PollEvents(input);
  EXPECT_NEAR(input.stick.x, 1.0f, 1e-3);
  EXPECT_NEAR(input.stick.y, 0.0f, 1e-3);
  EXPECT_TRUE(input.KeyWentDown("Pad A"));

  // The stick is still pushed fully right and the button still down when the pad goes away, so the
  // next poll has to clear both.
  SDL_JoystickDetachVirtual(index);
  window->PollEvents(input);
  EXPECT_EQ(input.stick, (Vec2{}));
  EXPECT_FALSE(input.KeyHeld("Pad A"));  // an unplugged controller lets go of everything
  SDL_JoystickClose(stick);
}

TEST_F(WindowTest, ASizeChangeIsSeenEvenWhenNoEventSaysSo) {
  DeviceInput input;
  SDL_SetWindowSize(static_cast<SDL_Window*>(window->NativeWindow()), 600, 400);
  SDL_PumpEvents();
  // The pump first brings any resize event into the queue, then the flush removes it. PollEvents
  // can then learn of the new size only by looking at the window itself.
  SDL_FlushEvent(SDL_WINDOWEVENT);  // as a full screen switch without a window manager: no event
  window->PollEvents(input);
  EXPECT_TRUE(input.resized);
  EXPECT_EQ(input.width, window->DrawableSize().width);
  EXPECT_EQ(input.height, window->DrawableSize().height);
  // Guards against a resize that never took effect, since the two checks above would also pass
  // with the old size.
  EXPECT_NE(input.width, 540);
  window->PollEvents(input);
  EXPECT_FALSE(input.resized);  // once, not every frame
}

// A plain TEST without the fixture: the size is refused with an error, so no working OpenGL window
// is needed. Height keeps its default of 960, which is why the message must contain 0x960.
TEST(WindowSettingsTest, RejectsNonsenseSizes) {
  WindowSettings settings;
  settings.width = 0;
  try {
    Window::Create(settings);
    FAIL() << "a zero-wide window opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("0x960"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Three requests are covered: the default settings used by the fixture, an explicit 0 and an
// explicit 4. What the default gives depends on the renderer, so the expected value is chosen from
// the renderer's name.
TEST_F(WindowTest, MultisamplingLeftToTheWindowFollowsTheDriverAndAskedForIsHonoured) {
  // The fixture's window chose for itself: none on a software renderer, some on a card.
  const std::string renderer = window->RendererName();
  ASSERT_FALSE(renderer.empty());
  if (IsSoftwareRenderer(renderer))
    EXPECT_EQ(window->MsaaSamples(), 0) << renderer;
  else
    EXPECT_GT(window->MsaaSamples(), 0) << renderer;
  // Closes the fixture's window before others are opened; nothing after this line may use it.
  window.reset();

  WindowSettings settings;
  settings.hidden = true;
  for (int asked : {0, 4}) {
    settings.msaaSamples = asked;
    auto w = Window::Create(settings);
    // Drivers may refuse multisampling (the window then opens without it), never give it unasked.
    if (asked == 0)
      EXPECT_EQ(w->MsaaSamples(), 0);
    else
      EXPECT_TRUE(w->MsaaSamples() == 0 || w->MsaaSamples() >= asked) << w->MsaaSamples();
  }
}

}  // namespace
}  // namespace engine

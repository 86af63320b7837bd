#include "platform/linux/CCEGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLStateCache.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "shaders/ccQuadBatch.h"
#include "platform/CCTime.h"
#include "touch_dispatcher/CCTouchTime.h"

// Last: the window system's headers define short macro names.
#include <SDL_syswm.h>

NS_CC_BEGIN

namespace {

CCEGLView* s_pSharedView = nullptr;

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

// The video system and the GL library stay up from the first view to the end
// of the process: views come and go (end(), tests), and unloading the GL
// driver each time would only cost its start-up again.
bool startVideo() {
  static bool started = false;
  if (started) {
    return true;
  }
  // Without a display there is nothing to show: draw into a pbuffer.
  if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // SDL's GLX path cannot make an ES context on X servers without the ES
  // extension (Xvfb); EGL can.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    CCLog("CCEGLView: cannot start the video system: %s", SDL_GetError());
    return false;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    CCLog("CCEGLView: cannot load the GL library: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // SDL starts with text input on; the keyboard opens on request only.
  SDL_StopTextInput();
  started = true;
  return true;
}

}  // namespace

CCEGLView* CCEGLView::sharedOpenGLView() {
  if (s_pSharedView == nullptr) {
    s_pSharedView = new CCEGLView();
    s_pSharedView->openSurface(kDefaultFrameWidth, kDefaultFrameHeight);
  }
  return s_pSharedView;
}

CCEGLView* CCEGLView::existingOpenGLView() { return s_pSharedView; }

CCEGLView::CCEGLView()
    : m_pWindow(nullptr),
      m_pContext(nullptr),
      m_bIMEOpen(false),
      m_bMouseDown(false),
      m_mouse{0, 0.0f, 0.0f} {
  std::strncpy(m_szViewName, "engine2d", sizeof(m_szViewName) - 1);
}

CCEGLView::~CCEGLView() {
  cancelOwnTouches();
  closeSurface();
  if (s_pSharedView == this) {
    s_pSharedView = nullptr;
  }
}

bool CCEGLView::openSurface(int width, int height) {
  if (!startVideo()) {
    return false;
  }

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  SDL_Window* window =
      SDL_CreateWindow(m_szViewName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    CCLog("CCEGLView: cannot open a %dx%d window: %s", width, height, SDL_GetError());
    return false;
  }

  if (m_pContext == nullptr) {
    m_pContext = SDL_GL_CreateContext(window);
    if (m_pContext == nullptr) {
      CCLog("CCEGLView: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
      SDL_DestroyWindow(window);
      return false;
    }
  }
  // A new window of another size keeps the context and with it every
  // texture, buffer and program made so far.
  if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_pContext)) != 0) {
    CCLog("CCEGLView: cannot use the GL context: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    return false;
  }
  // Frames are paced by the application's timer, not by the display.
  SDL_GL_SetSwapInterval(0);
  // The raw window-system events carry when the input happened.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

  if (m_pWindow != nullptr) {
    cancelOwnTouches();
    SDL_DestroyWindow(m_pWindow);
  }
  m_pWindow = window;

  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(m_pWindow, &drawableWidth, &drawableHeight);
  CCEGLViewProtocol::setFrameSize(static_cast<float>(drawableWidth),
                                  static_cast<float>(drawableHeight));
  ccQuadBatchFlush();
  glViewport(0, 0, drawableWidth, drawableHeight);
  return true;
}

void CCEGLView::closeSurface() {
  if (m_pContext != nullptr) {
    // What the engine keeps of this context goes while the context can still
    // delete it; a later view's context starts afresh.
    if (SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext)) == 0) {
      ccGLContextWillEnd();
    }
    SDL_GL_MakeCurrent(m_pWindow, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
    m_pContext = nullptr;
  }
  if (m_pWindow != nullptr) {
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
  }
  if (m_bIMEOpen) {
    SDL_StopTextInput();
    m_bIMEOpen = false;
  }
  m_bMouseDown = false;
  m_fingers.clear();
}

void CCEGLView::end() {
  if (s_pSharedView == this) {
    s_pSharedView = nullptr;
  }
  delete this;
}

bool CCEGLView::isOpenGLReady() { return m_pWindow != nullptr && m_pContext != nullptr; }

void CCEGLView::swapBuffers() {
  ccQuadBatchFlush();
  if (isOpenGLReady()) {
    SDL_GL_SwapWindow(m_pWindow);
  }
}

void CCEGLView::setIMEKeyboardState(bool bOpen) {
  if (bOpen == m_bIMEOpen) {
    return;
  }
  m_bIMEOpen = bOpen;
  // A desktop has no on-screen keyboard: the notices carry an empty
  // rectangle and no animation, but every delegate still hears the pair
  // (an edit box waits for them).
  CCIMEKeyboardNotificationInfo info;
  info.begin = CCRectZero;
  info.end = CCRectZero;
  info.duration = 0.0f;
  CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
  if (bOpen) {
    SDL_StartTextInput();
    ime->dispatchKeyboardWillShow(info);
    ime->dispatchKeyboardDidShow(info);
  } else {
    SDL_StopTextInput();
    ime->dispatchKeyboardWillHide(info);
    ime->dispatchKeyboardDidHide(info);
  }
}

void CCEGLView::setFrameSize(float width, float height) {
  const int w = static_cast<int>(std::lround(width));
  const int h = static_cast<int>(std::lround(height));
  if (w <= 0 || h <= 0) {
    return;
  }
  if (m_pWindow != nullptr) {
    int currentWidth = 0;
    int currentHeight = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &currentWidth, &currentHeight);
    if (currentWidth == w && currentHeight == h) {
      CCEGLViewProtocol::setFrameSize(static_cast<float>(w), static_cast<float>(h));
      return;
    }
  }
  if (!openSurface(w, h)) {
    // Without a surface the sizes still follow the request, so layout code
    // sees the size it asked for.
    CCEGLViewProtocol::setFrameSize(static_cast<float>(w), static_cast<float>(h));
  }
}

void CCEGLView::setViewName(const char* pszViewName) {
  CCEGLViewProtocol::setViewName(pszViewName);
  if (m_pWindow != nullptr) {
    SDL_SetWindowTitle(m_pWindow, m_szViewName);
  }
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor) {
  return contentScaleFactor == 1.0f;
}

bool CCEGLView::makeCurrent() {
  return isOpenGLReady() &&
         SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext)) == 0;
}

bool CCEGLView::isHeadless() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

void CCEGLView::windowWasResized() {
  if (m_pWindow == nullptr) return;
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
  if (w <= 0 || h <= 0) return;
  const CCSize& frame = getFrameSize();
  if (static_cast<int>(frame.width) == w && static_cast<int>(frame.height) == h) return;
  const CCSize design = getDesignResolutionSize();
  const ResolutionPolicy policy = getResolutionPolicy();
  CCEGLViewProtocol::setFrameSize(static_cast<float>(w), static_cast<float>(h));
  ccQuadBatchFlush();
  glViewport(0, 0, w, h);
  if (policy != kResolutionUnKnown && design.width > 0 && design.height > 0) {
    setDesignResolutionSize(design.width, design.height, policy);
  }
}

uint32_t CCEGLView::getWindowID() const {
  return m_pWindow != nullptr ? SDL_GetWindowID(m_pWindow) : 0;
}

void CCEGLView::cancelOwnTouches() {
  // Touches still down when their window goes are cancelled, so their
  // receivers hear of it and their slots are free for the next window.
  std::vector<HeldTouch> held;
  if (m_bMouseDown) {
    held.push_back(m_mouse);
  }
  for (const auto& entry : m_fingers) {
    held.push_back(entry.second);
  }
  m_bMouseDown = false;
  m_fingers.clear();
  if (held.empty()) {
    return;
  }
  std::vector<int> ids;
  std::vector<float> xs;
  std::vector<float> ys;
  for (const HeldTouch& t : held) {
    ids.push_back(t.id);
    xs.push_back(t.x);
    ys.push_back(t.y);
  }
  handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

CCEGLView::HeldTouch* CCEGLView::findFinger(int64_t touchId, int64_t fingerId, bool create) {
  const auto key = std::make_pair(touchId, fingerId);
  auto it = m_fingers.find(key);
  if (it != m_fingers.end()) {
    return &it->second;
  }
  if (!create) {
    return nullptr;
  }
  // Lowest id above the mouse's 0 that no finger holds.
  int id = 1;
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& entry : m_fingers) {
      if (entry.second.id == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  return &(m_fingers[key] = HeldTouch{id, 0.0f, 0.0f});
}

namespace {
CCEGLView::MouseWheelHandler s_mouseWheelHandler = nullptr;
}  // namespace

void CCEGLView::setMouseWheelHandler(MouseWheelHandler handler) { s_mouseWheelHandler = handler; }

namespace {
double engineNowMs() {
  cc_timeval now{};
  CCTime::gettimeofdayEngine2d(&now, nullptr);
  return static_cast<double>(now.tv_sec) * 1000.0 + now.tv_usec / 1000.0;
}

// The window system's own time of a pointer event (milliseconds of the X
// server's clock), read from the raw event SDL hands over just before the
// pointer event. Under a slow frame several events are read at once; their
// own times keep a flick's speed. Mapped onto the engine clock by the
// smallest delay seen so far, and never later than now.
bool g_inputTimeNoted = false;
unsigned long g_inputTime = 0;
bool g_serverOffsetKnown = false;
double g_serverOffsetMs = 0;  // server clock minus engine clock, largest seen

void noteInputTime(unsigned long serverMs) {
  g_inputTimeNoted = true;
  g_inputTime = serverMs;
}

// Hands the noted time (if any) to the touch report that follows.
void passInputTime() {
  if (!g_inputTimeNoted) {
    return;
  }
  g_inputTimeNoted = false;
  const double now = engineNowMs();
  const double offset = static_cast<double>(g_inputTime) - now;
  if (!g_serverOffsetKnown || offset > g_serverOffsetMs) {
    g_serverOffsetMs = offset;
    g_serverOffsetKnown = true;
  }
  double at = static_cast<double>(g_inputTime) - g_serverOffsetMs;
  // A stale or odd time (a clock that jumped) is no better than now.
  if (at > now || at < now - 10000.0) {
    at = now;
  }
  setNextTouchReportTimeMs(at);
}
}  // namespace

bool CCEGLView::handleEvent(const SDL_Event& event) {
  const uint32_t windowId = getWindowID();
  auto forThisWindow = [windowId](uint32_t id) { return id == 0 || id == windowId; };

  if (event.type != SDL_SYSWMEVENT && event.type != SDL_MOUSEBUTTONDOWN &&
      event.type != SDL_MOUSEBUTTONUP && event.type != SDL_MOUSEMOTION) {
    g_inputTimeNoted = false;  // the noted time belonged to no pointer event
  }
  switch (event.type) {
    case SDL_SYSWMEVENT: {
#if defined(SDL_VIDEO_DRIVER_X11)
      const SDL_SysWMmsg* msg = event.syswm.msg;
      if (msg != nullptr && msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = msg->msg.x11.event;
        if (x.type == ButtonPress || x.type == ButtonRelease) {
          noteInputTime(x.xbutton.time);
        } else if (x.type == MotionNotify) {
          noteInputTime(x.xmotion.time);
        }
      }
#endif
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // Touch screens also report as a mouse; their fingers are handled below.
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT ||
          !forThisWindow(b.windowID)) {
        return false;
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down == m_bMouseDown) {
        return true;  // a press while pressed, or a release without a press
      }
      m_bMouseDown = down;
      m_mouse = HeldTouch{0, static_cast<float>(b.x), static_cast<float>(b.y)};
      HeldTouch t = m_mouse;
      passInputTime();
      if (down) {
        handleTouchesBegin(1, &t.id, &t.x, &t.y);
      } else {
        handleTouchesEnd(1, &t.id, &t.x, &t.y);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !m_bMouseDown || !forThisWindow(m.windowID)) {
        return false;
      }
      m_mouse = HeldTouch{0, static_cast<float>(m.x), static_cast<float>(m.y)};
      HeldTouch t = m_mouse;
      passInputTime();
      handleTouchesMove(1, &t.id, &t.x, &t.y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      HeldTouch* held = findFinger(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
      if (held == nullptr) {
        return false;
      }
      // Finger positions come normalised to the window.
      held->x = f.x * getFrameSize().width;
      held->y = f.y * getFrameSize().height;
      HeldTouch t = *held;
      if (event.type == SDL_FINGERDOWN) {
        handleTouchesBegin(1, &t.id, &t.x, &t.y);
      } else if (event.type == SDL_FINGERMOTION) {
        handleTouchesMove(1, &t.id, &t.x, &t.y);
      } else {
        m_fingers.erase(
            std::make_pair(static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId)));
        handleTouchesEnd(1, &t.id, &t.x, &t.y);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = event.wheel;
      if (w.which == SDL_TOUCH_MOUSEID || !forThisWindow(w.windowID) ||
          s_mouseWheelHandler == nullptr) {
        return false;
      }
      const float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const CCRect& viewPort = getViewPortRect();
      s_mouseWheelHandler((static_cast<float>(w.mouseX) - viewPort.origin.x) / getScaleX(),
                          (static_cast<float>(w.mouseY) - viewPort.origin.y) / getScaleY(),
                          w.preciseX * flip, w.preciseY * flip);
      return true;
    }
    case SDL_TEXTEDITING: {
      if (!m_bIMEOpen || !forThisWindow(event.edit.windowID)) {
        return false;
      }
      CCIMEDispatcher::sharedDispatcher()->dispatchCompositionText(event.edit.text);
      return true;
    }
    case SDL_TEXTEDITING_EXT: {
      // Compositions longer than 32 bytes (a CJK phrase) arrive whole this
      // way when SDL_IME_SUPPORT_EXTENDED_TEXT=1 is set in the environment.
      // The view does not set that hint itself: with it set from the code,
      // LeakSanitizer's exit scan of the GL tests meets the garbage
      // dynamic-TLS entry described in test.sh. The text is the event's own,
      // freed here whoever takes it.
      char* text = event.editExt.text;
      const bool taken = m_bIMEOpen && forThisWindow(event.editExt.windowID) && text != nullptr;
      if (taken) {
        CCIMEDispatcher::sharedDispatcher()->dispatchCompositionText(text);
      }
      SDL_free(text);
      return taken;
    }
    case SDL_TEXTINPUT: {
      if (!m_bIMEOpen || !forThisWindow(event.text.windowID)) {
        return false;
      }
      const char* text = event.text.text;
      CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text,
                                                              static_cast<int>(std::strlen(text)));
      return true;
    }
    case SDL_KEYDOWN: {
      const SDL_KeyboardEvent& k = event.key;
      if (!forThisWindow(k.windowID)) {
        return false;
      }
      switch (k.keysym.sym) {
        case SDLK_BACKSPACE:
          if (!m_bIMEOpen) {
            return false;
          }
          CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
          return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (!m_bIMEOpen) {
            return false;
          }
          CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
          return true;
        case SDLK_ESCAPE:
          if (k.repeat == 0) {
            CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(
                kTypeBackClicked);
          }
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

NS_CC_END

#pragma once
// The GL view on Linux: an SDL window with an OpenGL ES 2.0 context, or the
// same on SDL's offscreen driver (an EGL pbuffer) when there is no display.

#include <cstdint>
#include <map>
#include <utility>

#include "platform/CCEGLViewProtocol.h"

struct SDL_Window;
union SDL_Event;

NS_CC_BEGIN

/// The one GL view of the process. Its frame size is the surface size; points
/// are pixels (content scale factor 1). Input arrives through handleEvent():
/// the left mouse button is touch id 0 and each finger of a touch screen gets
/// a further id; typed text, Backspace and Return go to the text-input
/// dispatcher while the keyboard is open; Escape is the back key of the
/// keypad dispatcher.
class CCEGLView : public CCEGLViewProtocol {
 public:
  /// Size of a view made before anyone sets a frame size.
  static constexpr int kDefaultFrameWidth = 960;
  static constexpr int kDefaultFrameHeight = 640;

  /// The view, made with its window and context on first use. When there is
  /// no display (neither DISPLAY nor WAYLAND_DISPLAY) and SDL_VIDEODRIVER is
  /// not set, SDL's offscreen driver is used. When the context cannot be made
  /// the view exists but isOpenGLReady() is false.
  static CCEGLView* sharedOpenGLView();
  /// The view when one is open; null otherwise. Never makes one.
  static CCEGLView* existingOpenGLView();

  /// Tears the view down and deletes it (also when the director deletes it).
  ~CCEGLView() override;

  /// Drops the context and the window and deletes the view; the frame timer
  /// of the application stops with it. A later sharedOpenGLView() makes a
  /// new view.
  void end() override;
  bool isOpenGLReady() override;
  void swapBuffers() override;
  /// Starts (true) or stops (false) text input; typed text reaches the
  /// text-input dispatcher only while it runs.
  void setIMEKeyboardState(bool bOpen) override;
  bool isIMEKeyboardOpen() const { return m_bIMEOpen; }

  /// Resizes the surface (a new window of that size sharing the context) and
  /// makes the frame and design sizes equal to it.
  void setFrameSize(float width, float height) override;
  /// Also titles the window.
  void setViewName(const char* pszViewName) override;

  /// Only 1 is supported: points are pixels. False for any other value.
  bool setContentScaleFactor(float contentScaleFactor);
  float getContentScaleFactor() const { return 1.0f; }

  /// Makes the view's context current on the calling thread.
  bool makeCurrent();
  /// True on SDL's offscreen driver (nothing is shown).
  bool isHeadless() const;
  /// The SDL id of the window (for synthetic events); 0 without a window.
  uint32_t getWindowID() const;
  /// Follows a window that something outside the game resized (a window
  /// manager, a tool): the frame takes the window's drawable size and the
  /// design resolution is laid into it again with its policy, so the whole
  /// scene stays in view (bordered where the shapes differ) and touches
  /// keep landing where they are drawn.
  void windowWasResized();

  /// Turns one SDL input event into touch reports, typed text and keys.
  /// Returns true when the event was input for this view.
  bool handleEvent(const SDL_Event& event);

  /// Receives the turns of the mouse wheel: the cursor in view points
  /// (origin top left, y down) and the turn in notches (x to the right, y
  /// away from the user).
  typedef void (*MouseWheelHandler)(float x, float y, float notchesX, float notchesY);
  /// One handler for the process (the scroll views install theirs); null
  /// turns the wheel off.
  static void setMouseWheelHandler(MouseWheelHandler handler);

 private:
  CCEGLView();
  bool openSurface(int width, int height);
  void closeSurface();
  /// A touch this view reported as begun and not yet as ended.
  struct HeldTouch {
    int id;
    float x, y;  ///< last reported position, frame points
  };
  void cancelOwnTouches();
  HeldTouch* findFinger(int64_t touchId, int64_t fingerId, bool create);

  SDL_Window* m_pWindow;
  void* m_pContext;
  bool m_bIMEOpen;
  bool m_bMouseDown;
  HeldTouch m_mouse;
  /// SDL (touch device, finger) -> engine touch id (1 and up; 0 is the mouse).
  std::map<std::pair<int64_t, int64_t>, HeldTouch> m_fingers;
};

NS_CC_END

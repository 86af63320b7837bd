#pragma once
// The application on Linux: the SDL event loop and the frame timer that
// drives the director.

#include "platform/CCApplicationProtocol.h"

union SDL_Event;

NS_CC_BEGIN

/// The game's AppDelegate derives from this class; constructing it makes it
/// the shared application. run() calls applicationDidFinishLaunching() and
/// then, until the window is closed or the director ends, handles the window
/// system's events and calls the director's main loop once per animation
/// interval. Minimising the window enters the background, restoring it
/// returns to the foreground.
class CCApplication : public CCApplicationProtocol {
 public:
  /// The frame interval before anyone sets one: 1/60 s.
  static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

  CCApplication();
  ~CCApplication() override;
  CCApplication(const CCApplication&) = delete;
  CCApplication& operator=(const CCApplication&) = delete;

  /// The application constructed last and still alive. When the program made
  /// none (tests, tools), a built-in one whose life-cycle hooks do nothing
  /// answers, so the director can always reach the frame timer.
  static CCApplication* sharedApplication();

  /// Runs the program; returns its exit code (0). Returns at once when
  /// applicationDidFinishLaunching() fails.
  virtual int run();

  /// Seconds between two calls of the director's main loop; takes effect
  /// from the next frame. Values of 0 or below run frames back to back.
  void setAnimationInterval(double interval) override;
  double getAnimationInterval() const { return m_dAnimationInterval; }

  /// Handles the events waiting in the window system's queue: window
  /// life-cycle events here, input through the GL view. Returns false once
  /// the user asked to quit (window closed).
  bool pumpEvents();

  /// Whether the window is minimised.
  bool isInBackground() const { return m_bInBackground; }
  /// Whether the user asked to quit.
  bool isQuitRequested() const { return m_bQuitRequested; }
  /// How many times run() called the director's main loop. While the
  /// animation is stopped it calls none: it blocks on the window system's
  /// events instead of waking every interval.
  unsigned long getFramesRun() const { return m_uFramesRun; }

 private:
  /// One event: window life-cycle events here, others to the GL view.
  void handleEvent(const SDL_Event& event);
  void enterBackground();
  void enterForeground();

  double m_dAnimationInterval;
  bool m_bInBackground;
  bool m_bQuitRequested;
  unsigned long m_uFramesRun;
};

NS_CC_END

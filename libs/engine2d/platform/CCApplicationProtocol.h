#pragma once
// What every platform's application offers the game and the engine.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// The game's application delegate derives from the platform CCApplication
/// and fills in the three life-cycle hooks.
class CCApplicationProtocol {
 public:
  virtual ~CCApplicationProtocol() {}

  /// Called once by run() before the first frame: set up the director, the
  /// view's design resolution and the first scene. Returning false ends run()
  /// at once.
  virtual bool applicationDidFinishLaunching() = 0;

  /// The window was minimised: the game is no longer visible.
  virtual void applicationDidEnterBackground() = 0;

  /// The window is about to become visible again.
  virtual void applicationWillEnterForeground() = 0;

  /// (Re)starts the frame timer that calls the director's main loop every
  /// `interval` seconds.
  virtual void setAnimationInterval(double interval) = 0;
};

NS_CC_END

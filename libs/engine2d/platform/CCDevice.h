#pragma once
// Facts about the screen the game runs on.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDevice {
 public:
  /// The DPI reported when none was configured.
  static constexpr int kDefaultDPI = 160;

  /// Screen dots per inch; never 0. Desktop monitors do not report a
  /// trustworthy value, so this is the configured one, by default 160.
  static int getDPI();

  /// Configures the reported DPI (tests, or a player with a dense screen).
  /// A value of 0 or below restores the default.
  static void setDPI(int dpi);

 private:
  CCDevice() = delete;
};

NS_CC_END

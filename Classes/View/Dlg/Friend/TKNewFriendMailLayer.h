#pragma once
// The friend mailbox: gifts, applications, followers and gears.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKNewFriendMailLayer : public engine2d::CCObject {
 public:
  static TKNewFriendMailLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// The content width of the dialog's panel; 0 without one.
  virtual float getPanelWidth();
  /// Closes the mailbox.
  void hide();
};

}  // namespace TillKeep

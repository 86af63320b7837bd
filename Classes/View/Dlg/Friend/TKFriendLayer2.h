#pragma once
// The friend bar at the bottom of the farm.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKFriendLayer2 : public engine2d::CCObject {
 public:
  static TKFriendLayer2* shared();

  /// Rebuilds the bar's list from the session's friend lists.
  void refresh();
  /// Hides the bar's loading layer.
  void hidloadLayer();
  /// Whether the friend bar is on screen.
  static bool getIsFriendShow();
  /// Closes the bar.
  void hide();
  /// Whether the bar's friend tab is the selected one.
  bool getIsFriendTab();
  /// Shows the list of `tab` and keeps the tab in the session.
  void showTabelView(int tab);
  /// Shows (with the text of `textKey`) or hides the label of an empty
  /// nearby list.
  void unFindNearPeopleLB(bool show, std::string textKey);
};

}  // namespace TillKeep

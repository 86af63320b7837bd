#pragma once
// The profile and settings dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKSettingLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKSettingLayer* shared();

  /// The tab the dialog opens on; returns the dialog.
  virtual TKSettingLayer* setTabIndex(int index);

  /// Whether the player connected the social network from the settings.
  bool getFbConnected() const { return fbConnected; }
  void setFbConnected(bool connected) { fbConnected = connected; }

 private:
  bool fbConnected = false;
};

}  // namespace TillKeep

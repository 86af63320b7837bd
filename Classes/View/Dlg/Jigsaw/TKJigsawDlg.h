#pragma once
// The jigsaw dialog.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKJigsawDlg : public engine2d::CCObject {
 public:
  static TKJigsawDlg* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep

#pragma once
// The animal book.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKAnimalBookLayer : public engine2d::CCObject {
 public:
  static TKAnimalBookLayer* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
  /// Whether an animal's own dialog may open from the book.
  virtual void setCanOpenAniDlg(bool can);
};

}  // namespace TillKeep

#pragma once
// Keeps one current popup and a queue of waiting ones.

#include "engine2d.h"

namespace TillKeep {

class TKPopupManager : public engine2d::CCObject {
 public:
  static TKPopupManager* shared();

  /// Shows `popup` (modal or not) in `container` (null: the default popup
  /// container), or queues it behind the current one (`append` at the back);
  /// `close` runs when it closes.
  void showPopup(engine2d::CCObject* popup, bool modal, engine2d::CCCallFunc* close,
                 engine2d::CCNode* container, bool append);
  /// Closes the current popup.
  void closeAll();
};

}  // namespace TillKeep

#pragma once
// The friend picker of gear requests: the player chooses friends to ask
// for gears.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKAllFriendSelectLayer : public GameUIFactory {
 public:
  /// The picker, made on first use; null while the picker is not built.
  static TKAllFriendSelectLayer* shared();
};

}  // namespace TillKeep

#pragma once
// Layout loader of "TKConfirmButton": a confirm button, read like a button.

#include "Ext/CCBLoaders/TKControlButtonLoader.h"

namespace TillKeep {

class TKConfirmButtonLoader : public TKControlButtonLoader {
 public:
  static TKConfirmButtonLoader* loader();

 protected:
  engine2d::CCNode* createCCNode(engine2d::CCNode* parent,
                                 engine2d::extension::CCBReader* reader) override;
};

}  // namespace TillKeep

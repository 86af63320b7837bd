#pragma once
// One entry of the circus hub: the game's picture, title, description and
// its button, or the level at which the game opens.

#include "View/Dlg/TKNewCircusLayer/TKNewCircusItemBase.h"

namespace TillKeep {

class TKNewCircusItem : public TKNewCircusItemBase {
 public:
  static TKNewCircusItem* create();

  bool init() override;
  void drawCell(int row) override;
  void onShowBtnClick(engine2d::CCObject* sender, unsigned int event) override;

  int getItemIndex() const { return itemIndex; }

 private:
  void updateItem();

  int itemIndex = -1;
};

}  // namespace TillKeep

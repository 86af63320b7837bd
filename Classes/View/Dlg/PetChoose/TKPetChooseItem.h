#pragma once
// One candidate of the breeding dialog's round list: the animal's picture,
// and for a friend's animal the friend's marker.

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"

namespace TillKeep {

class TKPetChooseItem : public TKCellBase {
 public:
  static TKPetChooseItem* create();
  ~TKPetChooseItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void drawCell(int row) override { update(row); }
  /// Shows row `row` of the dialog's candidates (nothing outside them).
  void update(int row);
  int getmIndex() const { return mIndex; }
  engine2d::CCSprite* getPicture() const { return m_picture; }

 private:
  TKPetChooseItem() = default;

  int mIndex = -1;
  engine2d::CCSprite* m_picture = nullptr;
  engine2d::CCSprite* m_pUserImg2 = nullptr;
  engine2d::CCSprite* m_pUser2 = nullptr;
};

}  // namespace TillKeep

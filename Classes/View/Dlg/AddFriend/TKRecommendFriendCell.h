#pragma once
// One recommended player of the add-friend dialog: name, level, the add
// mark, and the button that toggles the mark.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKRecommendFriendCell : public TKCellBase {
 public:
  static TKRecommendFriendCell* create();
  ~TKRecommendFriendCell() override;
  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;
  void onAddBtn1(engine2d::CCObject* sender, unsigned int event);

  /// The first entry of row `index` of the session's recommendation list, or
  /// null past its end.
  static engine2d::CCDictionary* entryOfRow(int index);

  int getRowIndex() const { return rowIndex; }
  engine2d::CCLabelTTF* getFriendName() const { return friendName1; }
  engine2d::CCLabelTTF* getLevelNum() const { return levelNum1; }
  engine2d::CCSprite* getChooseSprite() const { return m_pChooseSpr; }

 private:
  int rowIndex = -1;
  engine2d::CCLabelTTF* friendName1 = nullptr;
  engine2d::CCLabelTTF* levelNum1 = nullptr;
  engine2d::extension::CCControlButton* addBtn1 = nullptr;
  engine2d::CCSprite* m_pChooseSpr = nullptr;
};

}  // namespace TillKeep

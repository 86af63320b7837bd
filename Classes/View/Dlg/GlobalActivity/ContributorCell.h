#pragma once
// One cell of the event pages' top-contributor lists: a ranking row's score
// and name (its game id when the name is empty), and a button that visits
// that player's farm.

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class ContributorCell : public TKCellBase {
 public:
  static ContributorCell* create();
  ~ContributorCell() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;

  /// Shows row `index` of the global activity state's ranking.
  void mloadcell(int index);
  void onGoContributorHomeBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  int getIndex() const { return m_index; }
  engine2d::CCDictionary* getRow() const { return m_row; }
  engine2d::CCLabelTTF* getNumLabel() const { return m_contributeNum; }
  engine2d::CCLabelTTF* getNameLabel() const { return m_contributorName; }
  engine2d::extension::CCControlButton* getHomeButton() const { return m_goContributorHomeBtn; }

 private:
  ContributorCell() = default;

  int m_index = -1;
  engine2d::CCDictionary* m_row = nullptr;  // the controller's, not held
  engine2d::CCLabelTTF* m_contributeNum = nullptr;
  engine2d::CCLabelTTF* m_contributorName = nullptr;
  engine2d::extension::CCControlButton* m_goContributorHomeBtn = nullptr;
};

}  // namespace TillKeep

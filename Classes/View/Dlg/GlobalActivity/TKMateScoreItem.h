#pragma once
// One row of the animal-mate ranking: rank, avatar, name, level and score
// (the player's own row shows the score raised since the ranking came).
// Pressing another player's row opens its visit panel; pressing again arms
// the panel's button, which visits that player's farm.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKHeadImgNode;

class TKMateScoreItem : public TKCellBase {
 public:
  static TKMateScoreItem* create();
  TKMateScoreItem();
  ~TKMateScoreItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  void drawCell(int index) override;
  void onCellHighlight(int index) override;

  /// Fills the cell with the mate ranking row `index`.
  void mloadcell(int index);
  /// Hides the visit panel of every cell beside `cell` (its parent's
  /// children).
  static void removeAllVisitImg(engine2d::CCNode* cell);
  void onMateImageClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGoFriendHomeClick(engine2d::CCObject* sender, unsigned int controlEvent);

  int getIndex() const { return m_index; }
  int getUid() const { return m_uid; }
  engine2d::CCLabelTTF* getNameLabel() const { return m_nameTxt; }
  engine2d::CCLabelTTF* getScoreLabel() const { return m_scoreTxt; }
  engine2d::CCLabelTTF* getRankLabel() const { return m_numTxt; }
  engine2d::CCLayer* getVisitLayer() const { return m_visitLayer; }
  engine2d::extension::CCControlButton* getVisitButton() const { return m_visitBtn; }

 private:
  void visit();

  int m_index = -1;
  engine2d::CCDictionary* m_row = nullptr;  // retained
  int m_uid = 0;
  TKHeadImgNode* m_head = nullptr;  // retained
  engine2d::CCLabelTTF* m_numTxt = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCLabelTTF* m_scoreTxt = nullptr;
  engine2d::CCLabelTTF* m_isVisitTxt = nullptr;
  engine2d::CCSprite* m_bg2 = nullptr;
  engine2d::CCSprite* m_pPortraitImage = nullptr;
  engine2d::CCSprite* lifeFriendbg = nullptr;
  engine2d::CCLayer* m_visitLayer = nullptr;
  engine2d::extension::CCControlButton* m_visitBtn = nullptr;
  engine2d::extension::CCControlButton* m_goFriendHomeBtn = nullptr;
};

}  // namespace TillKeep

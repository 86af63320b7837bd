#pragma once
// One row of the charm ranking: place, portrait, name, level and the week's
// charm of a player, the distance on the nearby tab or a friend badge on
// the friends' tab; the player's own row is highlighted, every other row
// offers a visit to that farm.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKHeadImgNode;

class TKCharmRankItem : public TKCellBase {
 public:
  static TKCharmRankItem* create();
  TKCharmRankItem();
  ~TKCharmRankItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int index) override;

  void mloadcell(int index);
  void onVisitFriend(engine2d::CCObject* sender, unsigned int event);

  int getGameuid() const { return m_gameuid; }
  engine2d::CCLabelTTF* getRankTxt() const { return m_rankTxt; }
  engine2d::CCLabelTTF* getNameTxt() const { return m_nameTxt; }
  engine2d::CCLabelTTF* getLevelTxt() const { return m_levelTxt; }
  engine2d::CCLabelTTF* getCharmTxt() const { return m_charmTxt; }
  engine2d::CCSprite* getPortraitImage() const { return m_pPortraitImage; }
  engine2d::CCSprite* getLifeFriendbg() const { return lifeFriendbg; }
  engine2d::extension::CCControlButton* getVisitBtn() const { return visitBtn; }
  engine2d::CCSprite* getPngSprite() const { return m_pngSprite; }
  engine2d::extension::CCScale9Sprite* getBgSprite() const { return m_bgSprite; }
  TKHeadImgNode* getHeadImgNode() const { return m_headImgNode; }

 private:
  engine2d::CCLabelTTF* m_rankTxt = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCLabelTTF* m_charmTxt = nullptr;
  engine2d::CCSprite* m_pPortraitImage = nullptr;
  engine2d::CCSprite* lifeFriendbg = nullptr;
  engine2d::extension::CCControlButton* visitBtn = nullptr;
  engine2d::CCSprite* m_pngSprite = nullptr;
  engine2d::extension::CCScale9Sprite* m_bgSprite = nullptr;
  TKHeadImgNode* m_headImgNode = nullptr;
  int m_gameuid = 0;
};

}  // namespace TillKeep

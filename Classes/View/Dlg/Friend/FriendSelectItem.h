#pragma once
// A candidate row of the friend picker: portrait, name, the mark of a life
// friend (tag 3) or a social-network friend (tag 4), and the button that
// chooses it. A social friend's picture is loaded from the network.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKHeadImgNode;

class FriendSelectItem : public TKCellBase {
 public:
  static FriendSelectItem* create();
  FriendSelectItem();
  ~FriendSelectItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int row) override;
  void onCellHighlight(int row) override;
  using TKCellBase::update;
  void update(int row);

  void onSelectBtn(engine2d::CCObject* sender, unsigned int event);
  /// The picture of a social friend arrived (its local file, as text).
  void onUserImageLoaded(engine2d::CCObject* result);

  /// The public picture address of a social-network id (the id escaped).
  static std::string pictureUrl(const std::string& uid);

  engine2d::CCObject* getItem() const { return m_item; }
  int getIdx() const { return m_idx; }
  bool isWaitingImg() const { return m_waitingImg; }
  const std::string& getImgUrl() const { return m_imgUrl; }
  engine2d::CCLabelTTF* getFriendName() const { return m_friendName; }
  engine2d::CCLayer* getSpLayer() const { return m_spLayer; }
  engine2d::CCSprite* getFriendbg() const { return m_friendbg; }
  engine2d::CCSprite* getFacebookFd() const { return m_facebookFd; }

 private:
  engine2d::CCLabelTTF* m_friendName = nullptr;
  engine2d::extension::CCControlButton* m_selectBtn = nullptr;
  engine2d::CCSprite* m_facebookFd = nullptr;
  engine2d::CCSprite* m_friendbg = nullptr;
  engine2d::CCLayer* m_spLayer = nullptr;
  engine2d::CCObject* m_item = nullptr;
  int m_idx = 0;
  TKHeadImgNode* m_headImgNode = nullptr;
  std::string m_imgUrl;
  bool m_waitingImg = false;
};

}  // namespace TillKeep

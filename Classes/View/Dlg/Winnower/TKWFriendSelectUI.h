#pragma once
// The windmill's friend-choosing dialog. Mode 0 (ask for help): one game
// friend is chosen and asked with "BigPinwheel" "help"; a granted help flies
// two axes and two saws from the windmill. Mode 1 (invite): up to 50
// social-network friends who do not play are marked and invited.

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Winnower/TKWFriendSelect4Item.h"
#include "View/Dlg/Winnower/TKWFriendSelectUIBase.h"

namespace TillKeep {

class TKIsoEntity;

class TKWFriendSelectUI : public TKWFriendSelectUIBase {
 public:
  /// The dialog, made on first use.
  static TKWFriendSelectUI* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  TKWFriendSelectUI();
  ~TKWFriendSelectUI() override;

  void close() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  void onAcceptBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  void onCloseBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  void onHelpBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  virtual int getType() { return m_type; }
  virtual void setType(int type) { m_type = type; }
  virtual TKIsoEntity* getBuilding() { return m_building; }
  /// Retains the new windmill, releases the old one.
  virtual void setBuilding(TKIsoEntity* building);

  /// The friends shown, in grid order.
  engine2d::CCArray* getTableViewData() { return m_listData; }
  /// Recomputes the confirm button.
  void refreshTableView();
  void onFriendListLoadedNotified(engine2d::CCObject* object);
  /// The help's reply: code 3 "Received", 2 "rainbowHorseAct8", 0 granted.
  void sucCallBack(engine2d::CCObject* result);
  void rewardBack(engine2d::CCNode* node, void* reward);

  TKTableViewExt<TKWFriendSelect4Item>* getListAdapter() const { return m_list; }

 private:
  void initText();
  void initTableView();
  void initRewardLayer();
  void refreshBtnState();
  void dropList();

  static TKWFriendSelectUI* s_instance;
  int m_type = -1;
  TKIsoEntity* m_building = nullptr;
  engine2d::CCArray* m_listData = nullptr;
  TKTableViewExt<TKWFriendSelect4Item>* m_list = nullptr;
};

}  // namespace TillKeep

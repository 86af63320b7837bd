#pragma once
// The friend bar: a strip that slides up over the lower edge of the farm and
// lists the player's friends side by side, in three tabs (friends, social
// network friends, nearby players with a sex filter); a cell's visit button
// travels to that farm, the add-friend button opens the add-friend dialog.
// Not modal: the farm stays usable around it. The lists are the session's;
// the bar chooses the tab (kept in the session) and lays the list out.

#include <string>
#include <vector>

#include "View/Dlg/Friend/TKFriendCell2.h"
#include "View/Dlg/Friend/TKFriendLayer2Base.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

class TKFriendLayer2 : public TKFriendLayer2Base {
 public:
  static constexpr int kPopupTag = 2401;
  static constexpr int kContainerTag = 2400;
  static constexpr int kLoadingLabelTag = 10001;
  static constexpr int kGpsTag = 999;

  /// The bar, made on the first call and kept; never null.
  static TKFriendLayer2* shared();
  /// Releases the bar and forgets it.
  void purgePopup() override;

  void initialize() override;
  void onActive() override;
  void onReloadCCB() override;
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  virtual void onAddFriendClick(engine2d::CCObject* sender, unsigned int event);
  virtual void onEmptyClick(engine2d::CCObject* sender, unsigned int event);
  virtual void onNearbyClick(engine2d::CCObject* sender, unsigned int event);
  virtual void onSelectSexClick(engine2d::CCObject* sender, unsigned int event);
  virtual void ontabBtn1Click(engine2d::CCObject* sender, unsigned int event);
  virtual void ontabBtn2Click(engine2d::CCObject* sender, unsigned int event);
  virtual void ontabBtn3Click(engine2d::CCObject* sender, unsigned int event);
  virtual bool getIsFriendShow() { return isFriendShow; }
  virtual void setIsFriendShow(bool shown) { isFriendShow = shown; }
  virtual bool getIsFriendTab() { return isFriendTab; }
  virtual void setIsFriendTab(bool value) { isFriendTab = value; }

  /// Rebuilds the list when the friend list is loaded; nothing otherwise.
  void refresh();
  /// Closes the bar with its slide (the close button's path).
  void hide();
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int event);
  /// Stores `tab` in the session, repaints the tabs and rebuilds the list.
  void showTabelView(int tab);
  /// Hides the nearby tab's searching indicator.
  void hidloadLayer();
  /// Shows (with the text of `key`) or hides the empty-nearby-list label.
  void unFindNearPeopleLB(bool show, std::string key);

  // For tests and diagnostics.
  TKTableViewExt<TKFriendCell2>* getFriendTable() const { return friendTable; }
  int getListWidth() const { return listWidth; }
  int getListHeight() const { return listHeight; }
  int getLastTab() const { return lastTab; }
  const engine2d::CCPoint& getSavedOffset() const { return savedOffset; }
  /// How many times refresh() was called.
  int getRefreshCount() const { return m_refreshCount; }
  /// The last calls the session and the cells made of the bar, oldest first
  /// ("showTabelView(2)", "hidloadLayer", "unFindNearPeopleLB(1,unNeartip)",
  /// "hide"); at most kCallsKept.
  static constexpr std::size_t kCallsKept = 32;
  const std::vector<std::string>& getRecentCalls() const { return m_calls; }
  void forgetRecentCalls() { m_calls.clear(); }
  engine2d::CCNode* member(const std::string& name);

 private:
  TKFriendLayer2();
  ~TKFriendLayer2() override;

  void initFriendList();
  void resetTabBtnState();
  void initSelectBtn();
  void closeCallBack();
  void onFriendListLoaded(engine2d::CCObject* object);
  void onRelogin(engine2d::CCObject* object);
  void onGetLocationByIos(engine2d::CCObject* object);
  void layoutNearTable();
  void note(const std::string& call);

  TKTableViewExt<TKFriendCell2>* friendTable = nullptr;
  int listWidth = 820;
  int listHeight = 140;
  bool isFriendShow = false;
  bool isFriendTab = true;
  engine2d::CCPoint openPosition;
  engine2d::CCPoint savedOffset;
  int lastTab = 1;
  int m_refreshCount = 0;
  std::vector<std::string> m_calls;
};

}  // namespace TillKeep

#pragma once
// The animal book: one tab per zoo kind (pig, rabbit, alpaca, horse), each
// a book of two-page spreads. The first page of a tab shows the kind's two
// statues, the others two animals each: every zoo animal of the
// configuration, by grade, its own picture when the player owns one or has
// collected it, a placeholder otherwise. A horizontal swipe turns a page;
// past the last page the next tab opens, before the first the previous one.
//
//   TKAnimalBookLayer::shared()->setCanOpenAniDlg(true);   // closing reopens the house dialog
//   TKPopupManager::shared()->showPopup(TKAnimalBookLayer::shared()->getPopup(), ...);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKAnimalBookCell2;
class TKAnimalDefault;

class TKAnimalBookLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2457;
  static constexpr int kSwipe = 30;

  static TKAnimalBookLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }

  TKAnimalBookLayer();
  ~TKAnimalBookLayer() override;

  /// The dialog as a popup to show.
  virtual TKPopup* getPopup();
  /// Whether closing the book opens the zoo-animal house dialog again.
  virtual void setCanOpenAniDlg(bool can) { m_canOpenAniDlg = can; }
  bool getCanOpenAniDlg() const { return m_canOpenAniDlg; }
  void setNewAnimalid(const std::string& id) { m_newAnimalId = id; }
  const std::string& getNewAnimalid() const { return m_newAnimalId; }

  /// Opens the next showing at spread `spread` of the tab of `breed`.
  void setCurpage(int spread, const std::string& breed);
  /// For an animal not collected yet: tells the album building, opens the
  /// next showing at its page, marks it new and answers true; else false.
  bool flipToNeedPage(const std::string& animalId);
  /// True while the animal's album piece is not collected (false for an
  /// unknown animal).
  bool hasGetByAnimalId(int animalId);
  /// True when the player owns the animal now or has collected it.
  bool isAnimalLit(int animalId);

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch*, engine2d::CCEvent*) override {}

  /// The animals of the current tab in book order.
  void refreshAnimalData();
  void initAnimalDataLeft();
  void initAnimalDataRight();
  void initTabState();
  /// A new touch at `start`: it may turn one page.
  void startTouch(const engine2d::CCPoint& start);
  /// A swipe from `startX` to `x` (window width `width`).
  void swipe(float startX, float x, float width);
  /// The page-turn animation has ended.
  void changePageCallBack(engine2d::CCObject* sender);

  void onTabBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onBookCloseClick(engine2d::CCObject* sender, unsigned int event);

  // -- what the book holds (tests read it)
  int getCurrentTab() const { return m_tab; }
  int getCurrentSpread() const { return m_spread; }
  int getSpreadCount() const { return m_spreadCount; }
  bool isFlipping() const { return m_flipping; }
  engine2d::CCArray* getAnimalList() const { return m_animals; }
  TKAnimalBookCell2* getLeftPage() const { return m_left; }
  TKAnimalBookCell2* getRightPage() const { return m_right; }
  engine2d::extension::CCControlButton* getTab(int index) const;

  static int tabOf(const std::string& breed);

 private:
  static TKAnimalBookLayer* s_shared;

  void flipWithin(bool forward);
  void flipTab(bool forward);
  void startFlipAnimation(int state);

  bool m_canOpenAniDlg = false;
  std::string m_newAnimalId;
  engine2d::CCArray* m_animals = nullptr;  // retained
  int m_spread = 1;
  int m_spreadCount = 1;
  engine2d::CCPoint m_touchStart;
  int m_flippedThisTouch = 0;
  bool m_flipping = false;
  bool m_forward = true;
  int m_requestedSpread = 0;
  int m_tab = 0;
  int m_achievementId = 0;

  engine2d::CCLayer* bookCell1 = nullptr;
  engine2d::CCLayer* bookCell2 = nullptr;
  engine2d::CCLayer* pageFlipLayer = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn[4] = {};
  TKAnimalBookCell2* m_left = nullptr;   // retained
  TKAnimalBookCell2* m_right = nullptr;  // retained
};

}  // namespace TillKeep

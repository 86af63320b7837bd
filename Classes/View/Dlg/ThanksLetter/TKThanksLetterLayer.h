#pragma once
// The thank-you letter book: a small book whose pages offer four gift boxes
// for letters. The player turns its pages with a finger; a turning page is
// an overlay rotated about the spine by moving its camera on a sphere. A
// tap on a gift page hands the exchange to that page's item.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKThanksLetterItem;

class TKThanksLetterLayer : public GameUIFactory {
 public:
  static TKThanksLetterLayer* shared();

  TKThanksLetterLayer();
  ~TKThanksLetterLayer() override;

  bool init() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onActive() override;
  void onClose() override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void purgePopup() override;

  void onCloseButtonClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  /// The "ThankLetterBox" observer (nothing to do while the book is open).
  void updateMsgLayer(engine2d::CCObject* object);

  /// Fill the left / right page of the spread (`mainPage`) or of a turning
  /// page (any other node) for the current page number.
  void initTradeDataLeft(engine2d::CCNode* node);
  void initTradeDataRight(engine2d::CCNode* node);

  /// Lifts the turning page to progress t (0..0.7) between the given angles.
  void dragPage(float t, float startAngleZ, float deltaAngleZ);
  /// Lays a lifted page back from progress t.
  void dragPageEnd(float t);
  /// Completes a turn: x < 0 forward, x > 0 backward (|x| above 20).
  void changePage(float x);
  void continueChangePageRight();
  void continueChangePageLeft();
  /// Restores the spread after any page animation.
  void changePageCallBack();

  int getPageNumber() const { return m_pageNumber; }
  int getPageCount() const { return m_pageCount; }
  bool isLocked() const { return m_locked; }
  bool isTurning() const { return m_turning; }
  engine2d::CCDictionary* getGiftTable() const { return m_giftTable; }
  /// The items: 0 spread left, 1 spread right, 2 turning left, 3 turning right.
  TKThanksLetterItem* getItem(int index) const;
  engine2d::CCNode* member(const char* name) const;

  /// The gift table from the four definition texts (keys 0..3).
  static engine2d::CCDictionary* buildGiftTable();
  /// The camera eye of a turning page at the given progress of an orbit of
  /// radius 1 from the start angles by the changes (degrees).
  static void orbitEye(float t, float startZ, float deltaZ, float startX, float deltaX,
                       float* x, float* y, float* z);

 private:
  void fillPage(bool left, engine2d::CCNode* node, int page);
  void runOrbit(engine2d::CCNode* page, float duration, float startZ, float deltaZ,
                engine2d::SEL_CallFunc then);
  bool isShown();
  bool inCell(engine2d::CCNode* cell, const engine2d::CCPoint& at);
  void releasePress();
  void takeRadiansFromCamera(engine2d::CCNode* page);

  static TKThanksLetterLayer* s_instance;

  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCNode* mainPage = nullptr;
  engine2d::CCNode* pageLeft = nullptr;
  engine2d::CCNode* pageRight = nullptr;
  engine2d::CCLayer* newspaperCell1 = nullptr;
  engine2d::CCLayer* newspaperCell2 = nullptr;
  engine2d::CCLabelTTF* pageNumL = nullptr;
  engine2d::CCLabelTTF* pageNumR = nullptr;
  engine2d::CCNode* assistPageLeft = nullptr;
  engine2d::CCNode* assistPageRight = nullptr;
  engine2d::CCLayer* newspaperCell1_2 = nullptr;
  engine2d::CCLayer* newspaperCell2_2 = nullptr;
  engine2d::CCLabelTTF* assistPageNumL = nullptr;
  engine2d::CCLabelTTF* assistPageNumR = nullptr;

  int m_pageNumber = 0;
  int m_pageCount = 0;
  engine2d::CCNode* m_draggedPage = nullptr;
  // The orbit values: radius, radius change, start angle Z, angle change Z,
  // start angle X, angle change X (degrees), then the four angles in radians.
  float m_radius = 1, m_deltaRadius = 0, m_angleZ = 0, m_deltaAngleZ = 0, m_angleX = 0,
        m_deltaAngleX = 0, m_radZ = 0, m_radDeltaZ = 0, m_radX = 0, m_radDeltaX = 0;
  float m_touchStartX = 0, m_touchStartY = 0;
  bool m_direction = false;
  bool m_turning = false;
  bool m_locked = false;
  bool m_prepared = false;
  bool m_moved = false;
  bool m_soundPending = false;
  engine2d::CCDictionary* m_giftTable = nullptr;
  TKThanksLetterItem* m_items[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace TillKeep

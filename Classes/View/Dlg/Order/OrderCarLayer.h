#pragma once
// The truck-order dialog of the order board: nine order slots, the selected
// order's rewards, asked items (held / needed) and its visitor, and the
// buttons to deliver, delete, speed up a waiting slot and close. A deleted
// slot waits for its next order on the server's clock; the one-second tick
// (driven by the order board, shown or not) asks for it when the wait is
// over, and cash ends the wait early. Every change shows at once and is
// undone exactly when the server refuses its command.

#include <string>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoEntity;
class TKNetResult;
class TKUserOrder;

class OrderCarLayer : public GameUIFactory {
 public:
  static constexpr int kSlots = 9;
  static constexpr int kSlotTag = 888;
  static constexpr int kRefillWait = 900;
  static constexpr int kSpeedUpStep = 300;

  /// The view of one slot.
  struct OrderType {
    int index = 0;
    bool touched = false;
    bool pressedInside = false;
    engine2d::CCSprite* slot = nullptr;  // on the root node (which owns it)
    engine2d::CCLabelTTF* coin = nullptr;
    engine2d::CCLabelTTF* exp = nullptr;
    engine2d::CCLabelTTF* extra = nullptr;
    engine2d::CCSprite* check = nullptr;
  };

  static OrderCarLayer* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }

  OrderCarLayer();
  ~OrderCarLayer() override;

  virtual TKIsoEntity* getbuilding() { return building; }
  virtual void setbuilding(TKIsoEntity* entity) { building = entity; }
  virtual engine2d::CCDictionary* getAddNewSuc() { return m_addNewSuc; }
  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  void onGameTick() override;
  void onEnterFrame() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// Enables or disables the deliver button (the truck is away or back).
  void updateSendBtnEnable(bool enable);

  // Layout callbacks.
  void onCarClick(engine2d::CCObject* sender, unsigned int event);
  void onTrashClick(engine2d::CCObject* sender, unsigned int event);
  void onEnergyClick(engine2d::CCObject* sender, unsigned int event);
  void onClosedClick(engine2d::CCObject* sender, unsigned int event);
  void onFootballClick(engine2d::CCObject* sender, unsigned int event);

  /// An item of the list was tapped (tag: its place + 1): its tip shows, or
  /// goes when it was showing.
  void onInputBtn(engine2d::CCNode* sender);
  int getTooltipTag() const { return m_tipTag; }

  /// Pays the speed-up of the selected slot and asks for its order.
  void _onConfirmCashLayer();
  /// Asks the server for the next order of the slot.
  void addNewOrder(int dataId);
  void addSuccess(engine2d::CCObject* reply);
  void buySuccess(engine2d::CCObject* reply);

  /// Drawing.
  void orderOutput();
  void orderInput();
  void mShowWaitPanel();
  void mHideWaitPanel();
  void selectSlot(int index);
  /// The wait of an emptied slot: its time left and speed-up price now, and
  /// the tick's count-down that asks for the next order when it is over.
  void showWait(TKUserOrder* order);
  /// The slot's wobble when it is chosen.
  void mpublicAction(engine2d::CCNode* node);

  /// The selected order (null when the list has none at that index).
  TKUserOrder* selectedOrder();
  /// True when the package covers the order (the missing items, id ->
  /// count, go into `missing` when given); with `showShortage` a shortage
  /// closes the dialog and shows the shortage dialog.
  bool itemEnough(int index, bool showShortage);

  /// The wait after a delete (VIP function 5 takes 60 s a step off).
  static int getNeedTime();
  /// The cash that ends a wait with `rest` seconds left (at least 1).
  static int speedUpPrice(int rest);

  /// Slot touches of this run of the game; while 0, every opening shows the
  /// first-opening hint instead of the item list.
  static int& orderTapCount();

  int getSelectedIndex() const { return m_selected; }
  int getSlotCount() const { return m_slotCount; }
  const std::vector<OrderType>& getSlotViews() const { return m_views; }
  engine2d::CCNode* member(const std::string& name);
  engine2d::CCNode* getInputLayer() const { return m_inputLayer; }
  bool isOpenedOnce() const { return m_openedOnce; }

 protected:
  static OrderCarLayer* m_pObjManager;

 private:
  TKUserOrder* orderAt(int index);
  void drawSlot(int index, TKUserOrder* order);
  void showRewards(TKUserOrder* order);
  void onAddAnimation(int kind);
  void updateSendBtnTwink();
  int slotAt(const engine2d::CCPoint& world);
  engine2d::CCNode* itemAt(const engine2d::CCPoint& world);
  void hideTip();
  void applyArrival(TKUserOrder* order, engine2d::CCDictionary* data, bool withVisitor);

  TKIsoEntity* building = nullptr;  // not owned
  engine2d::CCDictionary* m_addNewSuc = nullptr;
  int m_selected = 0;
  int m_slotCount = 0;
  int m_pressed = -1;
  int m_tipTag = -1;
  engine2d::CCNode* m_touchedItem = nullptr;  // an item button under the touch
  std::vector<OrderType> m_views;
  engine2d::CCLayer* m_inputLayer = nullptr;  // retained
  engine2d::CCSprite* m_vipBadge = nullptr;   // retained
  bool m_openedOnce = false;
  float m_carScaleX = 1.0f;
  float m_carScaleY = 1.0f;
  std::vector<int> m_speedUpQueue;
  int m_arrived = -1;
  bool m_arrival = false;

  engine2d::extension::CCControlButton* carbtn = nullptr;
  engine2d::extension::CCControlButton* trashbtn = nullptr;
  engine2d::CCNode* energybtn = nullptr;
  TKConfirmButton* m_updateOrderBtn = nullptr;
  engine2d::extension::CCControlButton* closedbtn = nullptr;
  engine2d::extension::CCControlButton* m_footballBtn = nullptr;
  engine2d::CCSprite* goldsprite = nullptr;
  engine2d::CCLabelTTF* goldLabel = nullptr;
  engine2d::CCSprite* starsprite = nullptr;
  engine2d::CCLabelTTF* starLabel = nullptr;
  engine2d::CCSprite* m_cashSp = nullptr;
  engine2d::CCLabelTTF* m_cashLb = nullptr;
  engine2d::CCLabelTTF* waitLabel = nullptr;
  engine2d::CCLabelTTF* timeLabel = nullptr;
  engine2d::CCLabelTTF* diamondLabel = nullptr;
  engine2d::CCLabelTTF* waitDetailsLabel = nullptr;
  engine2d::CCLabelTTF* titleOrderLabel = nullptr;
  engine2d::CCLayer* animationLayer = nullptr;
  engine2d::CCLabelTTF* formLb = nullptr;
  engine2d::CCNode* formbg = nullptr;
  engine2d::CCNode* inputBg = nullptr;
};

}  // namespace TillKeep

#pragma once
// The ticket stall: four kinds of ticket for cash, one piece per tap of a
// two-tap confirm button. A purchase shows at once (cash, package, owned
// count) and goes to the server as "BuyItemCommand"; a refusal undoes
// exactly that purchase, and the answer's price is the one charged.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;

class TKTicketLayer : public GameUIFactory {
 public:
  static constexpr int kSlots = 4;

  static TKTicketLayer* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }

  TKTicketLayer();
  ~TKTicketLayer() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// A buy button's handler: buys its slot once the button is confirmed.
  void onBuyClick(engine2d::CCObject* sender, unsigned int event);
  /// Buys one piece of the sender's slot (its tag minus 1), or opens the
  /// recharge dialog when the cash is short.
  void _onConfirmCashLayer(engine2d::CCObject* sender, unsigned int event);

  /// The slot's item id and cash price.
  static int itemOf(int slot);
  static int priceOf(int slot);
  /// The cash an answer to "BuyItemCommand" charged ("cost" "points", or
  /// "cost" as a number); false when the reply names none.
  static bool readCost(engine2d::CCDictionary* data, int& cash);

  /// The owned-count labels read again from the package.
  void showOwnedCounts();
  TKConfirmButton* getBuyButton(int slot) const;
  engine2d::CCNode* member(const std::string& name);

 protected:
  static TKTicketLayer* m_pObjManager;

 private:
  engine2d::CCSprite* bgImg = nullptr;
  engine2d::CCLabelTTF* title = nullptr;
  engine2d::CCLabelTTF* info = nullptr;
  engine2d::CCLabelTTF* generic_tf[kSlots] = {};
  engine2d::CCLabelTTF* num[kSlots] = {};
  TKConfirmButton* buyBtn[kSlots] = {};
};

}  // namespace TillKeep

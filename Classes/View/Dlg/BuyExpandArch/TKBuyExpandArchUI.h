#pragma once
// The purchase dialog of an expansion arch (240005 to 240007), opened by a
// tap on a locked arch of the own farm: the arch's picture (its skeleton
// for a spinning one), its cash price and a buy button that needs a second
// tap while cash confirmations are on. Buying pays at once, opens the arch
// on the map and sends "building/Buy"; short of cash, the recharge dialog
// opens instead.

#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUIBase.h"

namespace TillKeep {

class TKEntity;

class TKBuyExpandArchUI : public TKBuyExpandArchUIBase {
 public:
  static constexpr int kPopupTag = 2484;
  /// Tag of the skeleton picture on the dialog's node.
  static constexpr int kSkeletonTag = 666;

  static TKBuyExpandArchUI* shared();

  TKBuyExpandArchUI();
  ~TKBuyExpandArchUI() override;

  /// The arch offered (0: none).
  virtual int getItemID() { return m_itemId; }
  virtual void setItemID(int itemId) { m_itemId = itemId; }

  void initialize() override {}
  void purgePopup() override;
  void onActive() override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onConfirmClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  /// The answer to the purchase of the arch whose model is `arch`, which
  /// took `cashTaken`: its "dataid" becomes the model's, its "cash_cost"
  /// (the cash charged) replaces the screen's price.
  static void takeBuyReply(TKEntity* arch, engine2d::CCDictionary* data, int cashTaken);

 private:
  int m_itemId = 0;
};

}  // namespace TillKeep

#pragma once
// Service days for the peddler, bought with cash when his service time is
// over: three offers (1, 5 and 10 days), with sale prices while the
// peddler's sale runs and VIP prices for VIP players.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class PeddlersBuyTimesUI : public GameUIFactory {
 public:
  static PeddlersBuyTimesUI* shared();

  PeddlersBuyTimesUI();
  ~PeddlersBuyTimesUI() override;

  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Reads the feature list and the sale's time left.
  void initData();
  void loadFont();
  /// What offer k (1 to 3) with base price `base` costs this player now.
  int priceOf(int offer, int base);
  /// Buys offer k (1 to 3): the cash is taken and the service extended.
  void gotoBuyTime(int offer);

  void onClosedClick(engine2d::CCObject* sender, unsigned int event);
  void onOneClick(engine2d::CCObject* sender, unsigned int event);
  void onTwoClick(engine2d::CCObject* sender, unsigned int event);
  void onThreeClick(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getLabel(const std::string& name);
  engine2d::CCLayer* getLayer(const std::string& name);
  int getSpecialPrice(int offer) const {
    return offer == 1 ? m_price1 : offer == 2 ? m_price2 : m_price3;
  }
  int getSaleLeft() const { return m_saleLeft; }

 private:
  static PeddlersBuyTimesUI* s_shared;
  bool saleRuns() const;

  engine2d::CCDictionary* m_dayOffers = nullptr;
  int m_saleLeft = 0;
  int m_price2 = 0;
  int m_price3 = 0;
  int m_price1 = 0;
  engine2d::CCDictionary* m_features = nullptr;
  engine2d::CCDictionary* m_labels = nullptr;  // bound labels and layers by name
};

}  // namespace TillKeep

#pragma once
// The speech-bubble panel the breeding dialog opens over a candidate: the
// animal's name, its mate level as five stars, a word for its breeding rate
// and a button that raises the rate one step for a holy stone (item 100042)
// or, with no stone left, for the stone's cash price.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;

class TKPetChooseTipNode : public engine2d::CCNode {
 public:
  /// The holy stone.
  static constexpr int kStoneItemId = 100042;
  /// The highest rate step.
  static constexpr int kTopRate = 8;

  static TKPetChooseTipNode* create();
  bool init() override;
  void initBackGround();

  /// Fills the panel for a candidate.
  void setItemId(int rateSlot, int itemId, int rate);
  void setRateLabel(int rate);
  void setUseItem();
  void initCClalbeTTFStr();
  engine2d::CCSize getTipContentSize();
  void onGoBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  int getItemId() const { return m_itemId; }
  int getRateSlot() const { return m_rateSlot; }
  int getRate() const { return m_rate; }
  bool isGreyed() const { return m_greyed; }
  bool isPaysCash() const { return m_paysCash; }
  engine2d::CCLabelTTF* getTitleLabel() const { return m_titleLabel; }
  engine2d::CCLabelTTF* getRateLabel() const { return m_rateLabel; }
  engine2d::CCLabelTTF* getCostLabel() const { return m_costLabel; }
  engine2d::CCSprite* getCostIcon() const { return m_costIcon; }
  engine2d::CCSprite* getStar(int i) const { return i >= 0 && i < 5 ? m_stars[i] : nullptr; }
  TKConfirmButton* getRaiseButton() const { return m_raiseButton; }

 private:
  void setButtonBackground(const char* frame);
  void setRequiredTaps();
  static int stonePrice();

  int m_itemId = 0;
  int m_rateSlot = 0;
  int m_rate = 0;
  engine2d::CCLabelTTF* m_titleLabel = nullptr;
  engine2d::CCLabelTTF* m_rateLabel = nullptr;
  engine2d::CCSprite* m_stars[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  TKConfirmButton* m_raiseButton = nullptr;
  engine2d::CCSprite* m_costIcon = nullptr;
  engine2d::CCLabelTTF* m_costLabel = nullptr;
  engine2d::CCLabelTTF* m_raiseLabel = nullptr;
  bool m_greyed = false;
  bool m_paysCash = false;
};

}  // namespace TillKeep

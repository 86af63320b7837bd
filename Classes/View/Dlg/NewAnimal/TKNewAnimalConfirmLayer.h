#pragma once
// The mating confirmation: a friend's dirty animal cannot mate unbathed;
// this dialog shows the pair and the bath's price (5 cash) and on OK pays
// the breeding dialog's costs and the bath and starts the mating with the
// bath. The player's own dirty animal is refused; short of cash the
// recharge dialog opens and nothing is paid.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKIsoNewAnimal;
class TKNewAnimal;

class TKNewAnimalConfirmLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2445;
  static constexpr int kBathCash = 5;

  static TKNewAnimalConfirmLayer* shared();
  ~TKNewAnimalConfirmLayer() override;

  void initialize() override;
  /// The pair and the breeding dialog's choices (after it showed this).
  void initData2(TKIsoNewAnimal* animal, TKNewAnimal* partner, int getTwin,
                 const std::string& addRate, int endTime, int sPoints, int usedItemCount,
                 bool friendPartner, int takeBathe);
  void close() override;
  /// The end of the paid bath's cash flight: the icon that flew goes.
  void aniBack(engine2d::CCNode* icon, void* data);
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onConfirmButtonClick(engine2d::CCObject* sender, unsigned int event);

  bool isAskingDirty() const { return m_askingDirty; }
  engine2d::CCNode* getGumLayer() const { return gumLayer; }

 private:
  TKNewAnimalConfirmLayer();

  TKIsoNewAnimal* m_animal = nullptr;  // retained
  TKNewAnimal* m_partner = nullptr;    // retained
  bool m_askingDirty = false;
  int m_getTwin = 0;
  std::string m_addRate;
  int m_endTime = 0;
  int m_sPoints = 0;
  int m_usedItemCount = 0;
  bool m_friendPartner = false;
  int m_takeBathe = 0;

  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLayer* leftLayer = nullptr;
  engine2d::CCLayer* rightLayer = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  engine2d::extension::CCControlButton* cancelBtn = nullptr;
  engine2d::CCLayer* gumLayer = nullptr;
  engine2d::CCLabelTTF* gumTF = nullptr;
};

}  // namespace TillKeep

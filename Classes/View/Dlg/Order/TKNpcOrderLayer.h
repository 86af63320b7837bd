#pragma once
// The order visitor's buy request: how many of one item she wants, how many
// the package holds and the coins she pays. "Yes" hands the goods over
// through the visitor (or first offers the missing goods for cash, or warns
// about a last seed), "no" sends her away, "wait" or a tap beside the panel
// closes the dialog and she stays.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKIsoPlayerNpc;
class TKUserOrder;

class TKNpcOrderLayer : public GameUIFactory {
 public:
  static TKNpcOrderLayer* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }

  TKNpcOrderLayer();
  ~TKNpcOrderLayer() override;

  virtual TKIsoEntity* getbuilding() { return building; }
  virtual void setbuilding(TKIsoEntity* npc) { building = npc; }

  /// Opens the dialog for the visitor (modal, at the back of the queue).
  virtual void show(TKIsoPlayerNpc* npc);

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  /// A touch beside the panel closes the dialog; every touch is taken.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// Fills the dialog from the visitor's order and the package.
  void loading();
  void onYesClick(engine2d::CCObject* sender, unsigned int event);
  void onNoClick(engine2d::CCObject* sender, unsigned int event);
  void onWaitClick(engine2d::CCObject* sender, unsigned int event);
  /// The visitor takes the goods (no cash).
  void buySuccessAction();

  /// The shown coin reward.
  const std::string& getCoinReward() const { return m_coinReward; }
  engine2d::CCNode* member(const std::string& name);

 protected:
  static TKNpcOrderLayer* m_pObjManager;

 private:
  TKUserOrder* order();

  TKIsoEntity* building = nullptr;  // not owned
  std::string m_coinReward;
  engine2d::extension::CCControlButton* controlbtn1 = nullptr;
  engine2d::extension::CCControlButton* controlbtn2 = nullptr;
  engine2d::extension::CCControlButton* controlbtn3 = nullptr;
  engine2d::CCLabelTTF* buylable = nullptr;
  engine2d::CCLabelTTF* myownlabel = nullptr;
  engine2d::CCLabelTTF* goodsnumlabel = nullptr;
  engine2d::CCLabelTTF* goldnumlabel = nullptr;
  engine2d::CCLabelTTF* mygoodsnumlabel = nullptr;
  engine2d::CCSprite* goodsSpr = nullptr;
  engine2d::CCSprite* mygoodsSpr = nullptr;
  engine2d::CCLayer* npcLayer = nullptr;
};

}  // namespace TillKeep

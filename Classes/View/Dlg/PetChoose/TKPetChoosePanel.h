#pragma once
// The breeding dialog: the zoo animal that asks to mate on the right, its
// candidates in a round list; dragging one to the right picks it up and
// lifting the finger makes it the partner. The pair's rate row then shows
// up to six possible young with their chances (rings the rate items raise
// one step each: from the package, or bought for cash at once), the twins'
// price and the mate button. A dirty animal is refused; a friend's dirty
// animal may be bathed for cash through the mating confirmation; otherwise
// the mating starts and the dialog closes. The game server decides the
// mating; the animal manager undoes a refused one.
//
//   TKPetChoosePanel* panel = TKPetChoosePanel::shared();
//   panel->setPetData(animal, PetManger::shared()->getMatablePetArray(breed, id), scale, at);
//   panel->setUserType("Home");
//   TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoNewAnimal;
class TKNewAnimal;
class TKPetChooseItem;
class TKPetChooseProgressNode;
class TKPetChooseTipNode;
template <class T>
class TKRoundTableViewExt;

class TKPetChoosePanel : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2444;
  static constexpr int kSlots = 6;
  static constexpr int kRateItem = 100042;
  static constexpr int kRateSteps = 12;
  static constexpr int kTipTag = 888;
  static constexpr int kDeadZone = 10;

  /// What the mate button does with the pair.
  enum class Decision { Refuse, Confirm, Mate };

  static TKPetChoosePanel* shared();
  static bool hasShared() { return s_shared != nullptr; }

  TKPetChoosePanel();
  ~TKPetChoosePanel() override;

  /// The asking animal and its own candidates (models), the viewport's
  /// scale and the stage point at opening.
  void setPetData(TKIsoNewAnimal* animal, engine2d::CCArray* candidates, float viewScale,
                  const engine2d::CCPoint& stagePos);
  /// "Home" on the own farm, "Friend" on a friend's.
  void setUserType(const std::string& type) { m_userType = type; }
  const std::string& getUserType() const { return m_userType; }

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  void close() override;
  void purgePopup() override;
  void onReloadCCB() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchCancelled(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  // -- the candidates
  /// The own candidates, then the friends' animals of `friendRecords`
  /// (dictionaries of the friends' answer) of the asking animal's breed.
  void setItemData(engine2d::CCArray* friendRecords = nullptr);
  /// The friends' answer: their animals join the list.
  void onActiveCallBack(engine2d::CCObject* result);
  /// The game ids of the friends to ask about: the life friends, then the
  /// social-network friends, 20 at most.
  static engine2d::CCArray* friendIds();
  void initTableView();
  engine2d::CCArray* getCurData() { return m_curData; }
  /// The model of list row `row`, or null.
  TKNewAnimal* getDateByIndex(int row);
  /// A move of (dx, dy) from the touch's start picks a candidate up: past
  /// the dead zone of 10 points, to the right within 45 degrees.
  static bool isPickUp(int dx, int dy);
  /// Makes `model` the partner (what a drop does).
  void choosePartner(TKNewAnimal* model);
  TKNewAnimal* getPartner() const { return m_partner; }

  // -- the rates
  void initRateView();
  void setAnimalRate(int slot, const std::string& entry);
  /// One step more on slot `tag` (101..106); with `buy` the rate item is
  /// bought for cash first.
  virtual void onDoAddRate(int tag, bool buy);
  virtual int getusedItemCount() { return m_usedItemCount; }
  /// "id:steps|id:steps" of the rings with steps added, in slot order.
  std::string rateBonusText();
  /// The rate row key of two animal ids: the smaller first.
  static std::string rateKey(int a, int b);
  TKPetChooseProgressNode* getRing(int slot) const;
  void disableItemTip();
  void addItemTip(engine2d::CCNode* picture, int tag, int animalId, int nowPercent);

  // -- choosing and mating
  static Decision decide(bool ownFarm, bool friendPartner, bool askingDirty, bool partnerDirty);
  void onfreePushHanderClick(engine2d::CCObject* sender, unsigned int event);
  void onAnimalRateButtonClick(engine2d::CCObject* sender, unsigned int event);
  void onChooseOneClick(engine2d::CCObject* sender, unsigned int event);
  void onChooseTwoClick(engine2d::CCObject* sender, unsigned int event);
  void onIconClickdd(engine2d::CCObject* sender, unsigned int event);
  void onCloseButtonClickd(engine2d::CCObject* sender, unsigned int event);

  bool getWantTwin() const { return m_wantTwin; }
  bool isFriendPartner() const { return m_friendPartner; }
  bool isMateStarted() const { return m_mateStarted; }
  TKIsoNewAnimal* getAskingAnimal() const { return m_askingAnimal; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  static TKPetChoosePanel* s_shared;

  bool ownFarm() const;
  /// The newbie guide runs and the farm is the player's own.
  bool newbieGuideOnOwnFarm() const;
  void setUseItemLabel(const std::string& text);

  TKIsoNewAnimal* m_askingAnimal = nullptr;  // retained
  TKNewAnimal* m_partner = nullptr;          // retained
  TKRoundTableViewExt<TKPetChooseItem>* m_roundList = nullptr;
  engine2d::CCArray* m_curData = nullptr;        // retained
  engine2d::CCArray* m_ownCandidates = nullptr;  // retained
  TKPetChooseItem* m_touchedItem = nullptr;
  engine2d::CCPoint m_touchStart;
  float m_viewScale = 1.0f;
  int m_stagePosX = 0;
  int m_stagePosY = 0;
  int m_usedItemCount = 0;
  bool m_rateTipShown = false;
  bool m_dragging = false;
  TKPetChooseProgressNode* m_rateNodes[kSlots] = {};  // retained
  TKPetChooseTipNode* m_rateTip = nullptr;            // retained
  bool m_wantTwin = false;
  std::string m_userType = "Home";
  bool m_friendPartner = false;
  bool m_mateStarted = false;

  engine2d::extension::CCControlButton* m_animalButton[kSlots] = {};
  engine2d::extension::CCControlButton* m_chooseOneButton = nullptr;
  TKConfirmButton* m_chooseTwoButton = nullptr;
  engine2d::extension::CCControlButton* m_iconBtn = nullptr;
  engine2d::CCLayer* m_chooseTwinLayer = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLayer* m_leftAnimalLayer = nullptr;
  engine2d::CCLayer* m_rightAnimalLayer = nullptr;
  engine2d::CCLabelTTF* m_chooseMsg = nullptr;
  engine2d::CCLabelTTF* m_chooseTitle = nullptr;
  engine2d::CCLabelTTF* m_oklabel = nullptr;
  engine2d::CCLabelTTF* m_oneCountLabel = nullptr;
  engine2d::CCLabelTTF* m_pointLabel = nullptr;
  engine2d::CCLabelTTF* m_timeLabel = nullptr;
  engine2d::CCLabelTTF* m_tiplabel = nullptr;
  engine2d::CCLabelTTF* m_twoCountLabel = nullptr;
  engine2d::CCLabelTTF* m_useItemLabel = nullptr;
  engine2d::CCSprite* m_animal[kSlots] = {};
  engine2d::CCSprite* m_checkOneImg = nullptr;
  engine2d::CCSprite* m_checkTwoImg = nullptr;
  engine2d::CCSprite* m_imgBottom[kSlots] = {};
  engine2d::CCSprite* m_point = nullptr;
  engine2d::CCSprite* m_timeImg = nullptr;
  engine2d::CCSprite* m_useItemImg = nullptr;
};

}  // namespace TillKeep

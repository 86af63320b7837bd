#pragma once
// The circus's animal boxes: the player pages between four boxes, buys one
// for cash (every sixth free, and the first one while at level 6), watches
// it burst open and sees the young zoo animal the server drew, which joins
// the zoo-animal house; the animal book turns to its page and brings this
// dialog back when it closes. Five lights count the boxes of the cycle.
//
// The price leaves the player's cash at once; the server's "cost" replaces
// it, and a refused buy gives it back and returns to the boxes.

#include <map>
#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKNetResult;

class TKCircusLayer : public GameUIFactory {
 public:
  // Its own tag: the special-tree intro keeps 2455, and a non-modal popup is
  // taken off its container by its tag.
  static constexpr int kPopupTag = 2458;
  static constexpr int kBoxTypes = 4;
  static constexpr int kLights = 5;
  /// The idle state of a won animal's skeleton.
  static constexpr int kAnimalIdle = 5;

  static TKCircusLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKCircusLayer();
  ~TKCircusLayer() override;

  bool init() override { return true; }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  virtual bool getshouldReOpenCircus() { return shouldReOpenCircus; }
  virtual void setshouldReOpenCircus(bool value) { shouldReOpenCircus = value; }

  /// Puts animal `itemId` with temperament `propertyType` into the
  /// zoo-animal house (nothing without one).
  void updateNewAnimal(std::string itemId, int propertyType);
  /// The next box is free: "TK_ISFREE" set below level 7, or the fifth box
  /// of the cycle opened.
  static bool canFreeOpen();
  /// The cash price of box type `type` (0 outside 1-4).
  static int costOf(int type);

  // -- callbacks
  void onBuyClick(engine2d::CCObject* sender, unsigned int event);
  void onBuyDownBtn(engine2d::CCObject* sender, unsigned int event);
  void onCircusBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onCircusPopClose(engine2d::CCObject* sender, unsigned int event);
  void onLiftClick(engine2d::CCObject* sender, unsigned int event);
  void onRightClick(engine2d::CCObject* sender, unsigned int event);
  /// The answer to the buy command.
  void onSuccessCallback(engine2d::CCObject* result);
  /// The box has burst open.
  void destroyAni();

  int getBoxType() const { return boxType; }
  void setBoxType(int type) { boxType = type; }
  bool isShowingAnimal() const { return showingAnimal; }
  int getNewAnimalItemId() const { return newAnimalItemId; }
  engine2d::CCLabelTTF* getPriceLabel() const { return buyNumLT; }
  engine2d::CCLayer* getPlayLayer() const { return circusPlayLayer; }
  engine2d::extension::CCControlButton* getBuyButton() const { return buyBtn; }
  engine2d::extension::CCControlButton* getCloseButton() const { return closeBtn; }
  engine2d::extension::CCControlButton* getLeftButton() const { return liftbtn; }
  engine2d::extension::CCControlButton* getRightButton() const { return rightbtn; }
  engine2d::CCSprite* getLight(int i) const;
  engine2d::CCSprite* getFreeSprite() const { return freeSpr; }
  engine2d::CCSprite* getBoxSprite() const { return boxSpr; }
  engine2d::CCSprite* getCoinSprite() const { return coinSp; }
  engine2d::CCSprite* getRainbow() const { return _rainbow; }

 private:
  void setMultiBtnVisible(bool visible);
  void initDefaultFourAni();
  void changeLeftRightBtn();
  void initAniDataShow();
  void refreshDate();
  void setRainBow(bool shown);
  void setBuyControlsEnabled(bool enabled);
  // A refused or unreadable buy: the price back, the boxes again.
  void undoBuy(int charged);

  static TKCircusLayer* s_shared;

  engine2d::CCLayer* openLayer = nullptr;
  engine2d::CCLabelTTF* titleLT = nullptr;
  engine2d::CCLabelTTF* buyNumLT = nullptr;
  engine2d::CCLayer* circusPlayLayer = nullptr;
  engine2d::extension::CCControlButton* circusBtn = nullptr;
  engine2d::extension::CCControlButton* buyBtn = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* liftbtn = nullptr;
  engine2d::extension::CCControlButton* rightbtn = nullptr;
  engine2d::CCSprite* _rainbow = nullptr;
  engine2d::CCSprite* coinSp = nullptr;
  engine2d::CCSprite* lights[kLights] = {};
  engine2d::CCSprite* boxSpr = nullptr;
  engine2d::CCSprite* freeSpr = nullptr;
  engine2d::CCSprite* anniuSpr = nullptr;

  bool shouldReOpenCircus = false;
  std::map<int, engine2d::CCSprite*> lightMap;
  int boxType = 1;
  int newAnimalItemId = 0;
  bool showingAnimal = false;
  // The temperament sent with the buy; the animal keeps it in the house.
  int sentCharacter = 1;
  // The server's count of the cycle after the buy, -1 before an answer.
  int answeredBuyNum = -1;
};

}  // namespace TillKeep

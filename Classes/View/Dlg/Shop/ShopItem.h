#pragma once
// One cell of the shop's strip: the object at the cell's position of the
// selected tab, with its picture, name, description, price in coins or cash
// or its material needs, how many the player owns against the limit, why it
// is locked, sale and hot badges and the marks of a package offer.
//
// Lifting the cell upward takes the object: the take checks the unlock,
// the purchase limit and the house an animal needs, then hands a new map
// object to the farm stage, which follows the finger and is paid for where
// it is put down. A package offer is bought at once with cash. Goods (seeds,
// tools, materials) go into the package, by lift or by tap.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKDBBaseDefault;

class ShopItem : public TKCellBase {
 public:
  static constexpr int kBounceTag = 100010;

  static ShopItem* create();
  ShopItem() = default;
  ~ShopItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int index) override;
  void onCellHighlight(int index) override;

  // -- the take
  void onClickBtn(engine2d::CCObject* sender, unsigned int event);
  /// A touch begins on the cell's button: it may take once.
  void onTouchDownBtn(engine2d::CCObject* sender, unsigned int event);
  void onSpeIntroBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// Whether the object may be taken at the player's level and charm.
  bool isUnlock();
  /// 1: the object with that id may be taken now; 0: not now.
  int checkCanBuy(int id);
  /// Hands the chosen object to the stage.
  void doBuyAct();
  /// The copy of the object that follows the finger out of the shop: a
  /// pasture animal, a walking animal (a pet or a zoo animal) or a building
  /// view. Null for an unknown id.
  static engine2d::CCNode* dragCopyOf(int itemId);
  /// The concrete tree a special-tree offer gives.
  int randSpecialTreeId(int offerId);
  /// Buys the package offer of the cell at once, with cash.
  void dobuySpecialItem();
  /// Marks the package offer as bought / whether it is.
  static void changeBuyState(int id);
  static bool isBuyAlready(int id);
  /// The ordinal of the next package purchase: bought offers plus 1.
  static int calBuyNum();
  /// Buys one unit of the good of the cell into the package.
  void buyGoods();
  /// A flown package reward landed on the HUD: the icon goes and the HUD's
  /// target (`data`, a retained text) bumps. The reward itself was credited
  /// with the purchase.
  void packageBuyFunc(engine2d::CCNode* icon, void* data);

  /// Takes the row at `index` of the selected tab, as a lift would.
  void takeAt(int index);

  // -- what the cell shows (tests read it)
  int getItemId() const { return m_itemId; }
  int getChosenId() const { return m_chosenId; }
  int getLimit() const { return m_limit; }
  const std::string& getPictureName() const { return m_pictureName; }
  engine2d::CCNode* member(const std::string& name) const;

  /// The package price as a share of the cash price: "60%" for 60 of 100.
  static std::string discountText(int packagePrice, int cashPrice);

 private:
  void updateByStepby();
  void fillMaterialBar();
  void writeFixedTexts();
  void writePriceTexts();
  bool isAnimalRow() const;
  void setShown(engine2d::CCNode* node, bool shown);
  void setSaleShown(bool shown);
  void priceHidden();
  TKDBBaseDefault* rowAt(int index) const;

  int m_index = -1;
  int m_itemId = 0;
  std::string m_kind;
  std::string m_nameKey;
  int m_cashPrice = 0;
  int m_coinPrice = 0;
  int m_unlockLevel = 0;
  int m_unlockCharmLevel = 0;
  std::string m_needs;
  std::string m_interaction;
  int m_packagePrice = 0;
  std::string m_packagePicture;
  int m_hotMark = -1;
  int m_limit = 1;
  int m_nextLevel = 0;
  int m_nextCount = 0;
  int m_packageItem = 0;
  int m_packageCount = 0;
  int m_packageCoins = 0;
  int m_chosenId = 0;
  bool m_tookThisTouch = false;
  std::string m_pictureName;
  std::string m_specialUid;

  engine2d::CCSprite* testImg = nullptr;
  engine2d::CCLabelTTF* num = nullptr;
  engine2d::CCLabelTTF* nameText = nullptr;
  engine2d::CCLabelTTF* infoText = nullptr;
  engine2d::CCLayer* ticket2_bar = nullptr;
  engine2d::CCLabelTTF* txt2[4] = {};
  engine2d::CCSprite* icon2[4] = {};
  engine2d::CCSprite* coinImg = nullptr;
  engine2d::CCLabelTTF* priceText = nullptr;
  engine2d::CCSprite* speIntroSp = nullptr;
  engine2d::extension::CCControlButton* speIntroBtn = nullptr;
  engine2d::CCLabelTTF* unlockText = nullptr;
  engine2d::extension::CCControlButton* m_clickBtn = nullptr;
  engine2d::CCSprite* saleImg = nullptr;
  engine2d::CCSprite* saleOffImg = nullptr;
  engine2d::CCSprite* hotItem = nullptr;
  engine2d::CCLabelTTF* saleText = nullptr;
  engine2d::CCLabelTTF* disCountText = nullptr;
  engine2d::CCLayer* m_shopItemDisBgLayer = nullptr;
  engine2d::CCLabelTTF* m_unlockInfoLb = nullptr;
  engine2d::CCSprite* m_lockSp = nullptr;
  engine2d::CCSprite* m_discountTipSp = nullptr;
  engine2d::CCLabelTTF* m_speSellLb = nullptr;
  engine2d::CCSprite* m_sendGiftTipSp = nullptr;
};

}  // namespace TillKeep

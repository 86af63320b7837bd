#pragma once
// One stall of the market dialog, drawn by its kind: free, on sale, sold,
// a locked stall bought with cash or one that opens with friends. A tap
// sells, shows the offer, collects the coins, buys the locked stall, or, on
// a friend's farm, buys the offer. Each command changes the screen at once
// and undoes exactly its own change when the server refuses it.

#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKNetResult;
class TKUserTrade;

class TradePopupItem : public TKCellBase {
 public:
  /// Kinds of a stall entry.
  static constexpr int kNone = -1;
  static constexpr int kFree = 0;
  static constexpr int kOnSale = 1;
  static constexpr int kSold = 2;
  static constexpr int kBuyLock = 3;
  static constexpr int kFriendLock = 4;
  static constexpr int kNpcBuyer = 3006;

  /// A cell with its layout loaded (autoreleased); null on failure.
  static TradePopupItem* create();
  TradePopupItem() = default;
  ~TradePopupItem() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int index) override;
  void onCellHighlight(int index) override;

  /// Draws the entry at `index` of the dialog's entries.
  void update(int index);
  /// The kind of a stall entry (the record of a stall bought by the
  /// non-player buyer on the own farm gets its buyer 3006).
  static int getType(engine2d::CCObject* entry);
  void onClickBtn(engine2d::CCObject* sender, unsigned int event);
  /// The reply of a friend's offer bought: the coins paid and the goods.
  static void buyCallback(engine2d::CCObject* result);
  /// Buys the offered locked stall for the price its face shows.
  void _onConfirmCashLayer();
  void harvestBack(engine2d::CCNode* node, void* data);
  void rewardBack(engine2d::CCNode* node, void* data);
  /// A floating message in red.
  static void fontAction(const std::string& text);

  int getIndex() const { return m_index; }
  TKUserTrade* getDrawnTrade() const { return m_drawnTrade; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  void buyFromFriend(TKUserTrade* trade);
  void collect(TKUserTrade* trade);
  void buyLocked();
  void openFriendLock();
  void drawOnSale(TKUserTrade* trade);
  void drawSold(TKUserTrade* trade);

  int m_index = -1;
  TKUserTrade* m_drawnTrade = nullptr;   // retained
  TKUserTrade* m_tappedTrade = nullptr;  // retained

  engine2d::CCLayer* m_emptyBoxLayer = nullptr;
  engine2d::CCLabelTTF* m_emptyBoxTxT = nullptr;
  engine2d::CCLayer* m_sellingBoxLayer = nullptr;
  engine2d::CCSprite* m_paperSp = nullptr;
  engine2d::CCSprite* m_sellingItemSp = nullptr;
  engine2d::CCLayer* m_sellingBoxUnLvLayer = nullptr;
  engine2d::CCLabelTTF* m_sellingBoxInfoTxT = nullptr;
  engine2d::CCLayer* m_sellingBoxCanBuyLayer = nullptr;
  engine2d::CCLabelTTF* m_sellingBoxPriceTxT = nullptr;
  engine2d::CCLabelTTF* m_sellingBoxNumTxT = nullptr;
  engine2d::CCSprite* m_discountTipSp = nullptr;
  engine2d::CCLayer* m_selledBoxLayer = nullptr;
  engine2d::CCSprite* m_selledBoxImg = nullptr;
  engine2d::CCLabelTTF* m_selledBoxPriceTxT = nullptr;
  engine2d::CCLabelTTF* m_selledBoxNumTxT = nullptr;
  engine2d::CCLabelTTF* m_UidBoxNumTxT = nullptr;
  engine2d::CCLayer* m_buyBoxLayer = nullptr;
  engine2d::CCLabelTTF* m_buyBoxPriceTxT = nullptr;
  engine2d::CCLayer* m_addFriendBuyBoxLayer = nullptr;
  engine2d::CCLabelTTF* m_fbTxT = nullptr;
  engine2d::extension::CCControlButton* m_clickBtn = nullptr;
};

}  // namespace TillKeep

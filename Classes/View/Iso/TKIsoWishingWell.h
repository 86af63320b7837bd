#pragma once
// The wishing well: one fixed building (240004) on every farm. Locked, it is
// a construction sprite whose tap opens the unlock dialog; open, a looping
// well skeleton with a unicorn beside it. The player drops up to four items
// into wish slots; each wish runs for a time set by the well's star level,
// then waits in the well until a tap collects it. Every change shows at
// once; a refused command puts the screen back.

#include <utility>
#include <vector>

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKWishWell;
class TKPetNode;

class TKIsoWishingWell : public TKIsoWorkshop {
 public:
  static TKIsoWishingWell* create();
  ~TKIsoWishingWell() override;

  static constexpr int kGridX = -59;
  static constexpr int kGridY = 43;
  static constexpr int kArrowTag = 100;
  /// Products that fill the well.
  static constexpr int kRipeLimit = 12;
  /// The well skeleton's states (TKWorkshopNode's numbering).
  static constexpr int kClosed = 6;
  static constexpr int kWorking = 7;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  void onClick() override;
  void onFingerOver() override {}
  void onGameTick() override;
  bool canMove() override { return false; }
  void checkCollect() override;

  /// Opens the well right away: level 1, the built look, the effect.
  virtual void doConstructCompleteAction();
  /// "WishWell_Working" while a wish runs, else "WishWell_Close".
  virtual void playBuildAnimation();

  // -- what the dialogs call --------------------------------------------------
  /// Opens the well after the unlock dialog took its materials and `points`
  /// cash.
  void openWishWell(int points);
  /// As above; `taken` (item id, count) is what the dialog took from the
  /// package, which a refusal gives back (the one-argument form gives back
  /// every material's full count).
  void openWishWell(int points, const std::vector<std::pair<int, int>>& taken);
  void openCallBack(engine2d::CCObject* result);
  /// Starts a wish per entry of `slots` (slot index -> item id); the dialog
  /// took `coin` coins.
  void addToWishAct(engine2d::CCDictionary* slots, int coin);
  void startCallBack(engine2d::CCObject* result);
  /// Finishes the wish in `slot` now for `cash`.
  void doSpeedAct(int slot, int cash);
  /// One more wish slot; the caller took `cash`.
  void dobuyGridAct(int cash);
  /// Buys the next star for `cash` (taken here): the coins spent become
  /// `needCoin`, the level rises by one; the server's figures replace them.
  void doLevelUpAct(int cash, int needCoin);
  void onLevelUpAnswered(engine2d::CCObject* response);
  void onLevelUpRefused(engine2d::CCObject* response);
  /// Seconds of a wish at the well's star level.
  int getItemWishTime();
  int getItemCostCoin(int itemId);
  int getItemCount(int itemId);
  int getUnlockItemCntById(int itemId);
  bool isRipeFull();
  TKWishWell* getModel();
  bool canHarvest();

  void havestCallBack(engine2d::CCObject* result);
  void finishPlayConstruct(engine2d::CCObject* sender);
  /// The wish in `slot` moves to the finished ones.
  void oneProductMature(int slot);
  void onFriendClick();
  void addArrow(engine2d::CCObject* sender);

  /// Refusals: the screen goes back to what the server kept.
  void onOpenRefused(engine2d::CCObject* response);
  void onStartRefused(engine2d::CCObject* response);
  void onWellSpeedUpRefused(engine2d::CCObject* response);
  void onWellHarvestRefused(engine2d::CCObject* response);
  void onBuyGridRefused(engine2d::CCObject* response);
  void onSpeedAnswered(engine2d::CCObject* response);
  void onGridAnswered(engine2d::CCObject* response);

  TKPetNode* getUnicorn() const { return m_unicorn; }

 private:
  TKPetNode* m_unicorn = nullptr;
  // One record per command on its way, in send order; a refusal undoes the
  // oldest of its kind.
  struct Undo {
    enum Kind { kOpen, kStart, kSpeed, kHarvest, kGrid, kLevel } kind = kOpen;
    int cash = 0;
    int coins = 0;
    int costCoin = 0;
    int level = 0;  // the level before a star was bought
    bool vipUse = false;  // a free speed-up of the VIP card was claimed
    std::vector<TKEntity::ProducingInfo> wishes;  // started, or the product taken
    std::vector<std::pair<int, int>> taken;       // materials an opening took
    TKEntity::ProducingList producing;
    TKEntity::ProducingList ripe;
  };
  std::vector<Undo> m_undo;
  bool takeUndo(Undo::Kind kind, Undo* out);
  void sendWell(class TKNetCommand* command, engine2d::SEL_CallFuncO success,
                engine2d::SEL_CallFuncO fail, const Undo& undo);
};

}  // namespace TillKeep

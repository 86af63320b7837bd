#pragma once
// The event board's ranking page of the animal-mate event: the player's own
// row, the reward rules, the "Receive" button that claims the rank reward
// (inside the claim window, unclaimed, ranks 1 to 100) and the ranking list.
// The claim is credited at once; when the server refuses it, exactly that
// credit and the claimed state are undone; when it pays, its figures
// replace the screen's.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKHeadImgNode;
class TKMateScoreItem;
template <class T>
class TKTableViewExt;

class TKMateScoreLayer : public GameUIFactory {
 public:
  static TKMateScoreLayer* create();
  ~TKMateScoreLayer() override;
  bool init() override;

  /// Shows the page inside `layer` (the kind is not used).
  void newTrainOrderActivity(engine2d::CCLayer* layer, std::string kind);

  void onEnter() override;
  void onExit() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Creates or refreshes the ranking list.
  void renderContributorCell();
  /// Claims the rank reward ("onBuyClick").
  void onRewardBtn(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  /// Whether the claim button may be on now.
  static bool canClaim();

  TKTableViewExt<TKMateScoreItem>* getList() const { return m_list; }
  engine2d::extension::CCControlButton* getReceiveButton() const { return warnConfirmBtn; }
  engine2d::CCLabelTTF* getOwnRank() const { return m_numTxt; }
  engine2d::CCLabelTTF* getOwnName() const { return m_nameTxt; }
  engine2d::CCLabelTTF* getOwnScore() const { return m_scoreTxt; }
  /// The two lines on the rewards above the list.
  engine2d::CCLabelTTF* getTimeText() const { return m_timeTxt; }
  engine2d::CCLabelTTF* getHintText() const { return m_hintTxt; }

 private:
  TKMateScoreLayer() = default;

  TKTableViewExt<TKMateScoreItem>* m_list = nullptr;  // retained
  TKHeadImgNode* m_head = nullptr;                    // retained
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLabelTTF* m_timeTxt = nullptr;
  engine2d::CCLabelTTF* m_hintTxt = nullptr;
  engine2d::CCLabelTTF* m_loadingTxt = nullptr;
  engine2d::CCLabelTTF* m_numTxt = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCLabelTTF* m_scoreTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCSprite* m_pPortraitImage = nullptr;
  engine2d::CCSprite* lifeFriendbg = nullptr;
  engine2d::extension::CCControlButton* warnConfirmBtn = nullptr;
};

}  // namespace TillKeep

#pragma once
// The event board's page of an ended train-order or contribution event: the
// all-players reward and its amount, and the top contributors. Asks for the
// ranking only while none has arrived.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class ContributorCell;
template <class T>
class TKTableViewExt;

class LastGlobalActivityLayer : public GameUIFactory {
 public:
  static LastGlobalActivityLayer* create();
  ~LastGlobalActivityLayer() override;
  bool init() override;

  /// Shows the page inside `layer` for the activity kind `kind`.
  void newLastGlobalActivity(engine2d::CCLayer* layer, std::string kind);

  void onEnter() override;
  void onExit() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Creates or refreshes the contributor list from the held ranking.
  void renderContributorCell(engine2d::CCObject* object);

  const std::string& getKind() const { return m_kind; }
  TKTableViewExt<ContributorCell>* getContributorList() const { return m_list; }
  engine2d::CCLabelTTF* getRewardNumLabel() const { return m_rewardNumTF; }
  engine2d::CCLabelTTF* getTopLabel() const { return m_topContributorTF; }

 private:
  LastGlobalActivityLayer() = default;

  std::string m_kind;
  TKTableViewExt<ContributorCell>* m_list = nullptr;  // retained
  engine2d::CCLabelTTF* m_activityTitleTF = nullptr;
  engine2d::CCLabelTTF* m_activityDetailTF = nullptr;
  engine2d::CCLabelTTF* m_globalRewardTF = nullptr;
  engine2d::CCLabelTTF* m_rewardNumTF = nullptr;
  engine2d::CCLabelTTF* m_topContributorTF = nullptr;
  engine2d::CCLayer* m_contributorLayer = nullptr;
};

}  // namespace TillKeep

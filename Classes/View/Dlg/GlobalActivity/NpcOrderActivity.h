#pragma once
// The event board's page of the double rewards on orders: the title, the
// description and the time left of the visitors' order event, or the truck
// order event's picture, texts and end time while that one runs.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class NpcOrderActivity : public GameUIFactory {
 public:
  /// The game's fan page on the social network.
  static const char* const kFanPageUrl;

  /// A new page (autoreleased), null when it cannot be set up.
  static NpcOrderActivity* create();
  ~NpcOrderActivity() override;
  bool init() override;

  /// Shows the page inside `layer` (not modal, other popups left open).
  void newNpcOrderActivity(engine2d::CCLayer* layer);

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onLinkBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  engine2d::CCLabelTTF* getTitleLabel() const { return m_activityTitleTF; }
  engine2d::CCLabelTTF* getDetailLabel() const { return m_activityDetailTF; }
  engine2d::CCLabelTTF* getDetailLabel2() const { return m_activityDetailTF2; }
  engine2d::CCLabelTTF* getLeftTimeLabel() const { return m_leftTimeTF; }
  engine2d::CCLabelTTF* getTimeLabel() const { return m_activityTimeTF; }
  engine2d::CCSprite* getActivityImage() const { return m_activityImg; }
  engine2d::extension::CCControlButton* getLinkButton() const { return m_linkBtn; }

 private:
  NpcOrderActivity() = default;

  engine2d::CCLabelTTF* m_activityTitleTF = nullptr;
  engine2d::CCLabelTTF* m_activityDetailTF = nullptr;
  engine2d::CCLabelTTF* m_activityDetailTF2 = nullptr;
  engine2d::CCLabelTTF* m_leftTimeTF = nullptr;
  engine2d::CCLabelTTF* m_activityTimeTF = nullptr;
  engine2d::CCSprite* m_activityImg = nullptr;
  engine2d::extension::CCControlButton* m_linkBtn = nullptr;
};

}  // namespace TillKeep

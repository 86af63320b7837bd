/*
 * Declares the animal-mate information page. Pages are made through create and placed on the board
 * by newMateActivity. Both selector resolvers return null, so no control in its layout calls back
 * into the page.
 */
#pragma once
// The event board's information page of the animal-mate event: title,
// description and the time left until the mate end time.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class MateActivityLayer : public GameUIFactory {
 public:
  static MateActivityLayer* create();
  ~MateActivityLayer() override;
  bool init() override;

  /// Shows the page inside `layer`.
  void newMateActivity(engine2d::CCLayer* layer);

  void initialize() override;
  // Frees nothing when the popup is purged; the nodes are released only in the destructor.
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine2d::CCObject*,
                                                                          const char*) override {
    return nullptr;
  }

  engine2d::CCLabelTTF* getTitleLabel() const { return m_activityTitleTF; }
  engine2d::CCLabelTTF* getDetailLabel() const { return m_activityDetailTF; }
  engine2d::CCLabelTTF* getTimeLabel() const { return m_activityTimeTF; }

 private:
  // Private, so pages can only be made through create, which checks init and autoreleases.
  MateActivityLayer() = default;
  engine2d::CCLabelTTF* m_activityTitleTF = nullptr;
  engine2d::CCLabelTTF* m_activityDetailTF = nullptr;
  engine2d::CCLabelTTF* m_leftTimeTF = nullptr;
  engine2d::CCLabelTTF* m_activityTimeTF = nullptr;
  // Bound from the layout and released in the destructor; initialize leaves it unchanged.
  engine2d::CCSprite* m_activityImg = nullptr;
};

}  // namespace TillKeep

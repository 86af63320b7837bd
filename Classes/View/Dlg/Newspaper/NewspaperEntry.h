#pragma once
// What the newspaper's entries share: each is a dialog object that is never
// shown as a dialog; it loads its own small layout into a slot layer of the
// newspaper under a tag and is driven by the newspaper, which also hands it
// the taps on its slot. The entry's "cellButton" stays disabled with touch
// priority 32; the newspaper marks it pressed by setting the priority to 1.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class NewspaperEntry : public GameUIFactory {
 public:
  static constexpr int kButtonTag = 999;
  static constexpr int kIdlePriority = 32;
  static constexpr int kPressedPriority = 1;

  ~NewspaperEntry() override;

  bool init() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void initialize() override;
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The tap on the entry's slot (the newspaper's touch handling).
  virtual void onCellClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::extension::CCControlButton* getCellButton() const { return m_cellButton; }
  /// The pressed marker of the newspaper's touch handling.
  void markPressed();
  void releaseMark();
  bool isMarked() const;

 protected:
  /// Loads `layout` into `slot` under `tag` and sets its root's scale to 1.
  void embed(const char* layout, const char* className, engine2d::CCNode* slot, int tag);
  /// Binds a member of the entry's own layout; false for an unknown name.
  virtual bool bindMember(const std::string& name, engine2d::CCNode* node) = 0;

  engine2d::extension::CCControlButton* m_cellButton = nullptr;
};

}  // namespace TillKeep

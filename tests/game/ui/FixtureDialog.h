/*
 * Test doubles for the game's dialog and list-cell bases. FixtureDialog::create names a layout, a
 * tag and a modality and returns the object autoreleased. When the popup base loads that layout,
 * it calls onAssignCCBMemberVariable for each named node and onResolveCCBCCControlSelector for
 * button handlers, and each lifecycle hook only bumps a public counter. FixtureCell reads its own
 * layout inside init() and binds two members. Both keep a static count of live instances, raised
 * in the constructor and lowered in the destructor, so a test can compare alive() before and after
 * a release.
 */
#pragma once
// A hand-written dialog over the generated layout "ui_test_dialog.ccbi": it
// binds the layout's members, resolves its close button and counts its
// hooks; FixtureCell is a list row over "ui_test_cell.ccbi". Both count the
// objects alive, for leak checks after open and close cycles.
#include <string>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace uitest {

class FixtureDialog : public TillKeep::GameUIFactory {
 public:
  // The defaults are the tag and modality most popup tests use. The result is autoreleased, so a
  // caller that needs it across frames must retain it, as the popup tests' keep() does.
  static FixtureDialog* create(int tag = 2450, bool modal = true) {
    FixtureDialog* dialog = new FixtureDialog();
    dialog->setCCBFileName("ui_test_dialog.ccbi");
    dialog->setPopupTag(tag);
    dialog->setModal(modal);
    dialog->autorelease();
    return dialog;
  }
  // The count is shared by every instance. Reading alive() as 3 before a release and 2 after it
  // shows that the release destroyed one object.
  FixtureDialog() { ++s_alive; }
  ~FixtureDialog() override { --s_alive; }

  bool onAssignCCBMemberVariable(engine2d::CCObject*, const char* name,
                                 engine2d::CCNode* node) override {
    const std::string member = name;
    // An unlisted name returns false, so the loader sees that the member was not bound.
    // dynamic_cast leaves a field null if the layout supplies a node of another class, and the
    // tests catch that with ASSERT_NE.
    if (member == "m_panel")
      panel = node;
    else if (member == "m_title")
      title = dynamic_cast<engine2d::CCLabelTTF*>(node);
    else if (member == "m_note")
      note = dynamic_cast<engine2d::CCLabelTTF*>(node);
    else if (member == "m_icon")
      icon = dynamic_cast<engine2d::CCSprite*>(node);
    else if (member == "m_close")
      closeButton = dynamic_cast<engine2d::extension::CCControlButton*>(node);
    else
      return false;
    return true;
  }
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject*, const char* name) override {
    // Only this name resolves, to the base's own close handler. Any other name yields null, which
    // leaves that button without an action.
    if (std::string(name) == "onCloseButtonClick") {
      return cccontrol_selector(TillKeep::GameUIFactory::onCloseButtonClick);
    }
    return nullptr;
  }
  // Each hook only counts, so tests can check how often the base calls it, for example initialize
  // once per layout load and onActive once per show.
  void initialize() override { ++initializeCalls; }
  void onActive() override { ++activeCalls; }
  void onClose() override { ++closeCalls; }
  void onShowCompleted() override { ++showCompletedCalls; }
  void dispose() override { ++disposeCalls; }
  void purgePopup() override { ++purgeCalls; }

  static int alive() { return s_alive; }

  engine2d::CCNode* panel = nullptr;
  engine2d::CCLabelTTF* title = nullptr;
  engine2d::CCLabelTTF* note = nullptr;
  engine2d::CCSprite* icon = nullptr;
  engine2d::extension::CCControlButton* closeButton = nullptr;
  int initializeCalls = 0;
  int activeCalls = 0;
  int closeCalls = 0;
  int showCompletedCalls = 0;
  int disposeCalls = 0;
  int purgeCalls = 0;

 private:
  static inline int s_alive = 0;
};

class FixtureCell : public TillKeep::TKCellBase {
 public:
  static FixtureCell* create() {
    FixtureCell* cell = new FixtureCell();
    // If the base init or the layout read fails, the cell is deleted and null is returned rather
    // than a half-built autoreleased cell.
    if (!cell->init()) {
      delete cell;
      return nullptr;
    }
    cell->autorelease();
    return cell;
  }
  FixtureCell() { ++s_alive; }
  ~FixtureCell() override { --s_alive; }
  // Because && short-circuits, the layout is read only after the base cell has initialised.
  bool init() override { return TKCellBase::init() && readCcbiFile("ui_test_cell.ccbi"); }
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* name,
                                 engine2d::CCNode* node) override {
    const std::string member = name;
    // Members addressed to another target are refused, so only nodes meant for this cell are
    // bound.
    if (target != this) return false;
    if (member == "m_icon")
      icon = dynamic_cast<engine2d::CCSprite*>(node);
    else if (member == "m_name")
      label = dynamic_cast<engine2d::CCLabelTTF*>(node);
    else
      return false;
    return true;
  }
  void drawCell(int index) override {
    // Without a bound label nothing changes; with one, index 7 sets the text to "Row 7".
    if (label != nullptr) label->setString(("Row " + std::to_string(index)).c_str());
  }
  static int alive() { return s_alive; }

  engine2d::CCSprite* icon = nullptr;
  engine2d::CCLabelTTF* label = nullptr;

 private:
  static inline int s_alive = 0;
};

}  // namespace uitest

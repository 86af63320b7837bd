/*
 * Implements the behaviour that every newspaper entry shares. Layout binding sends "cellButton" to
 * the common button and every other member name to the subclass's bindMember. The only control
 * selector resolved is "onCellClick". initialize needs the bound button, so it must run after the
 * layout is loaded; it tags the button, disables it and gives it the idle priority. From then on
 * the touch priority doubles as the pressed flag that markPressed, releaseMark and isMarked write
 * and read.
 */
#include "View/Dlg/Newspaper/NewspaperEntry.h"

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The button was retained when it was bound, so the entry releases it here.
NewspaperEntry::~NewspaperEntry() { CC_SAFE_RELEASE(m_cellButton); }

bool NewspaperEntry::init() { return true; }

SEL_MenuHandler NewspaperEntry::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler NewspaperEntry::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onCellClick") return cccontrol_selector(NewspaperEntry::onCellClick);
  return nullptr;
}

void NewspaperEntry::onNodeLoaded(CCNode*, CCNodeLoader*) {}

void NewspaperEntry::initialize() {
  // A layout without "cellButton" leaves the entry with no button. Every marker method checks for
  // that case.
  if (m_cellButton == nullptr) return;
  m_cellButton->setTag(kButtonTag);
  m_cellButton->setTouchPriority(kIdlePriority);
  m_cellButton->setEnabled(false);
}

bool NewspaperEntry::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "cellButton") return bindTypedMember(m_cellButton, node);
  return bindMember(name, node);
}

void NewspaperEntry::markPressed() {
  if (m_cellButton != nullptr) m_cellButton->setTouchPriority(kPressedPriority);
}

void NewspaperEntry::releaseMark() {
  if (m_cellButton != nullptr) m_cellButton->setTouchPriority(kIdlePriority);
}

bool NewspaperEntry::isMarked() const {
  // An entry without a button never counts as marked.
  return m_cellButton != nullptr && m_cellButton->getTouchPriority() == kPressedPriority;
}

void NewspaperEntry::embed(const char* layout, const char* className, CCNode* slot, int tag) {
  readCcbiFile(layout, className, slot, tag, 0, false);
  // The loaded root's scale is reset to 1, whatever scale the layout gave it.
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

}  // namespace TillKeep

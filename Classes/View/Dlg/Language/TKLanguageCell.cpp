/*
 * Fills one row of the language table from data kept on the shared holder cell: a code-to-name
 * dictionary per row and one flat list of codes, three codes per row. Each shown cell binds three
 * buttons, labels and marks from "languagecell.ccbi" and retains them. update fills those slots
 * for a row and tags each button with its index in the code list. A click reads that tag to switch
 * the language, reload the texts and close the popup. The holder's rows and codes must be set
 * before cells draw.
 */
#include "View/Dlg/Language/TKLanguageCell.h"

#include <algorithm>
#include <string>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const int kPerRow = 3;
}  // namespace

TKLanguageCell* TKLanguageCell::create() {
  auto* cell = new TKLanguageCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKLanguageCell* TKLanguageCell::shared() {
  // The holder never loads a layout: plain construction.
  static TKLanguageCell* s_holder = [] {
    // The holder is never autoreleased or released, so it lasts for the whole run.
    auto* holder = new TKLanguageCell();
    holder->TKCellBase::init();
    return holder;
  }();
  return s_holder;
}

TKLanguageCell::~TKLanguageCell() {
  CC_SAFE_RELEASE(m_rows);
  for (int k = 0; k < kPerRow; ++k) {
    CC_SAFE_RELEASE(m_buttons[k]);
    CC_SAFE_RELEASE(m_labels[k]);
    CC_SAFE_RELEASE(m_marks[k]);
  }
}

bool TKLanguageCell::init() {
  if (!TKCellBase::init()) return false;
  return readCcbiFile("languagecell.ccbi");
}

void TKLanguageCell::setRows(CCArray* rows) {
  // Retaining before releasing keeps the array alive when the same array is set again.
  CC_SAFE_RETAIN(rows);
  CC_SAFE_RELEASE(m_rows);
  m_rows = rows;
}

bool TKLanguageCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // "languageBtn1" to "languageBtn3" fill slots 0 to 2, and likewise for labels and marks. Any
  // other name returns false.
  for (int k = 0; k < kPerRow; ++k) {
    const std::string n = std::to_string(k + 1);
    if (name == "languageBtn" + n) return bindRetainedMember(m_buttons[k], node), true;
    if (name == "languageTTF" + n) return bindRetainedMember(m_labels[k], node), true;
    if (name == "choose" + n) return bindRetainedMember(m_marks[k], node), true;
  }
  return false;
}

SEL_CCControlHandler TKLanguageCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onLanguageIconClick") {
    return cccontrol_selector(TKLanguageCell::onLanguageIconClick);
  }
  return nullptr;
}

void TKLanguageCell::drawCell(int row) { update(row); }

void TKLanguageCell::onCellHighlight(int) {}

void TKLanguageCell::update(int row) {
  // Marks are hidden first so that a reused cell does not keep the mark of a row it showed before.
  for (CCSprite* mark : m_marks) {
    if (mark != nullptr) mark->setVisible(false);
  }
  TKLanguageCell* holder = shared();
  CCArray* rows = holder->getRows();
  if (rows == nullptr || row < 0 || row >= static_cast<int>(rows->count())) return;
  auto* names = dynamic_cast<CCDictionary*>(rows->objectAtIndex(row));
  const std::vector<std::string>& codes = holder->getCodes();
  const int first = row * kPerRow;
  // With 7 codes, row 2 starts at 6 and gets 1 slot; row 3 gets 7 - 9 = -2, which is clamped to 0.
  const int count = std::max(0, std::min(kPerRow, static_cast<int>(codes.size()) - first));
  const std::string inUse = TKLocalization::sharedLocalization()->getLanguge();
  for (int k = 0; k < count; ++k) {
    const std::string& code = codes[first + k];
    if (code == inUse && m_marks[k] != nullptr) m_marks[k]->setVisible(true);
    if (m_labels[k] != nullptr) {
      // Without the row's dictionary, the code itself is shown.
      m_labels[k]->setString(names != nullptr ? names->valueForKey(code)->getCString() : code.c_str());
    }
    if (CCControlButton* button = m_buttons[k]) {
      const std::string image = code + ".png";
      // The same image is used for all three states, with a new sprite for each state.
      for (CCControlState state :
           {CCControlStateNormal, CCControlStateHighlighted, CCControlStateDisabled}) {
        if (CCScale9Sprite* bg = TKTextureController::shared()->createScale9Sprite(image.c_str())) {
          button->setBackgroundSpriteForState(bg, state);
        }
      }
      button->setTag(first + k);
    }
  }
  // Slot 0 is never hidden here. Unused slots are hidden and disabled so that a tag left from an
  // earlier row cannot be clicked.
  for (int k = 1; k < kPerRow; ++k) {
    const bool used = k < count;
    if (m_labels[k] != nullptr) m_labels[k]->setVisible(used);
    if (m_buttons[k] != nullptr) {
      m_buttons[k]->setVisible(used);
      m_buttons[k]->setEnabled(used);
    }
  }
}

void TKLanguageCell::onLanguageIconClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A press with dragFarY set is ignored.
  if (button == nullptr || button->dragFarY) return;
  const std::vector<std::string>& codes = shared()->getCodes();
  const int tag = button->getTag();
  if (tag < 0 || tag >= static_cast<int>(codes.size())) return;
  const std::string& code = codes[tag];
  // The check is against TKStaticData's language, while the marks use TKLocalization's. Picking
  // the language already in use only closes the popup.
  if (code != TKStaticData::shared()->getLanguage()) {
    TKStaticData::shared()->setLanguage(code);
    TKLocalization* texts = TKLocalization::sharedLocalization();
    texts->setLanguage(code);
    texts->Read_localizationxml();
    // The texts are reread before this notice, so popups that reload their layouts get the new
    // language, and the HUD then refreshes its text.
    CCNotificationQueueTS::shared()->postNotification("MPopupReloadCCBI", this);
    Gui::shared()->refreshTxt();
  }
  TKPopupManager::shared()->closePopup();
}

}  // namespace TillKeep

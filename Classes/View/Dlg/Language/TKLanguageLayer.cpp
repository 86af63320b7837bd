/*
 * Shows a singleton popup that lists the languages in a vertical table, three to a row. initialize
 * splits the code list and the name list, groups each three codes into a dictionary that maps code
 * to display name, and gives the codes and rows to TKLanguageCell's shared holder. renderItemList
 * then sizes the table from the holder's rows. The table is built once under languageLayer and
 * kept. onReloadCCB removes it together with the layer's other children and rebuilds it from the
 * same shared rows, so initialize must have run before for any rows to appear.
 */
#include "View/Dlg/Language/TKLanguageLayer.h"

#include <string>
#include <vector>

#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Fifteen codes, so initialize builds five rows of three.
const char* const TKLanguageLayer::sm_lanArr = "en,zh_tw,zh_cn,de,it,ja,ko,nl,pl,pt,tr,ru,th,es,fr";
// The Russian name is written in Cyrillic throughout.
const char* const TKLanguageLayer::sm_lanText =
    "English,繁體中文,简体中文,Deutsch,Italiano,日本語,한국어,Nederlands,Polski,Português,"
    "Türkçe,Русский,ภาษาไทย,Español,Français";

namespace {
// The one shared dialog; the destructor and purgePopup null it so that shared() never returns a
// freed object.
TKLanguageLayer* s_dialog = nullptr;
// The cell is as wide as the view, so each row fills the table's width.
const int kCellWidth = 830;
const int kCellHeight = 100;
// A 350-high view over 100-high rows shows three and a half rows, so the five rows scroll
// vertically.
const int kViewHeight = 350;
}  // namespace

TKLanguageLayer* TKLanguageLayer::shared() {
  // Built lazily on first use and then reused.
  if (s_dialog == nullptr) s_dialog = new TKLanguageLayer();
  return s_dialog;
}

TKLanguageLayer::TKLanguageLayer() {
  setCCBFileName("languagedlg.ccbi");
  setClassName("TKLanguageLayer");
}

TKLanguageLayer::~TKLanguageLayer() {
  CC_SAFE_RELEASE(titleTTF);
  CC_SAFE_RELEASE(languageLayer);
  CC_SAFE_RELEASE(m_list);
  // Clears the pointer only if this object is the singleton, so destroying another instance leaves
  // the shared one in place.
  if (s_dialog == this) s_dialog = nullptr;
}

void TKLanguageLayer::purgePopup() {
  // Only the singleton releases itself here; the pointer is nulled first, so the destructor's own
  // check then finds nothing to clear.
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

bool TKLanguageLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  // Returning false means this layer did not bind the member.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Both members are retained while bound; the destructor releases them.
  if (name == "titleTTF") return bindRetainedMember(titleTTF, node), true;
  if (name == "languageLayer") return bindRetainedMember(languageLayer, node), true;
  return false;
}

SEL_CCControlHandler TKLanguageLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // The close button is the only control this layout wires up.
  if (std::string(name) == "onCloseBtnClick") {
    return cccontrol_selector(TKLanguageLayer::onCloseBtnClick);
  }
  return nullptr;
}

void TKLanguageLayer::onCloseBtnClick(CCObject* sender, unsigned int controlEvent) {
  onCloseButtonClick(sender, controlEvent);
}

void TKLanguageLayer::initialize() {
  if (titleTTF != nullptr) {
    UIUtil::fitLabelText(titleTTF, TKLocalization::sharedLocalization()->getRawText("Language"),
                         false);
  }
  std::vector<std::string> codes;
  std::vector<std::string> names;
  CommUtil::splitStr(sm_lanArr, ",", codes);
  CommUtil::splitStr(sm_lanText, ",", names);
  TKLanguageCell* holder = TKLanguageCell::shared();
  holder->setCodes(codes);
  CCArray* rows = CCArray::create();
  // The outer loop steps i through 0, 3, 6, 9 and 12, and the inner bound i + d < codes.size()
  // lets a last row hold fewer than three codes.
  for (size_t i = 0; i < codes.size(); i += 3) {
    CCDictionary* row = CCDictionary::create();
    for (size_t d = 0; d < 3 && i + d < codes.size(); ++d) {
      // When there are fewer names than codes, the code itself is shown as the name.
      const std::string name = i + d < names.size() ? names[i + d] : codes[i + d];
      row->setObject(CCString::create(name), codes[i + d]);
    }
    rows->addObject(row);
  }
  holder->setRows(rows);
  // The table is built or resized only after the holder has its rows.
  renderItemList();
}

void TKLanguageLayer::renderItemList() {
  // When the layout has no languageLayer, nothing is drawn.
  if (languageLayer == nullptr) return;
  // The table is created only once and retained, because the layer's children can be cleared; the
  // destructor or onReloadCCB drops that reference.
  if (m_list == nullptr) {
    m_list = TKTableViewExt<TKLanguageCell>::create();
    if (m_list == nullptr) return;
    m_list->retain();
    m_list->setPosition(CCPointZero);
    languageLayer->addChild(m_list);
  }
  CCArray* rows = TKLanguageCell::shared()->getRows();
  // With fifteen codes this passes 5 rows, each 830 by 100, in an 830 by 350 view; with no rows it
  // passes 0.
  m_list->setProperty(rows != nullptr ? static_cast<int>(rows->count()) : 0,
                      kCCScrollViewDirectionVertical, kCellWidth, kViewHeight, kCellWidth,
                      kCellHeight);
}

void TKLanguageLayer::onReloadCCB() {
  // Removing the children takes the old table off the layer.
  if (languageLayer != nullptr && languageLayer->getChildrenCount() > 0) {
    languageLayer->removeAllChildrenWithCleanup(true);
  }
  // Nulling the pointer makes renderItemList build a new table instead of reusing the one just
  // detached.
  CC_SAFE_RELEASE_NULL(m_list);
  if (titleTTF != nullptr) {
    UIUtil::fitLabelText(titleTTF, TKLocalization::sharedLocalization()->getRawText("Language"),
                         false);
  }
  renderItemList();
}

}  // namespace TillKeep

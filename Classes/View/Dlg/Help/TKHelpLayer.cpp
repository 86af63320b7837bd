/*
 * Runs the help and feedback dialog as a lazily created singleton with a problem tab and a FAQ
 * tab. On store channels the problem tab holds four kind check boxes and two edit boxes built on
 * each activation. Submitting checks the email against a POSIX pattern and the description against
 * empty and its placeholder, then opens a customer-service ticket and closes. Other channels show
 * fixed contact lines on that tab. The FAQ tab creates one web view on its first open, retained
 * until dropFaqView, which the destructor and a layout reload call; closing hides it and
 * onShowCompleted shows it again.
 */
#include "View/Dlg/Help/TKHelpLayer.h"

#include <regex.h>

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webview/CCWebView.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCustomerService.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Cleared only by purgePopup on the current instance.
TKHelpLayer* s_dialog = nullptr;

// Asks for a name, an at sign, a domain and a dot with a two to four letter ending; regexec is
// unanchored, so a match anywhere in the text passes.
const char kEmailPattern[] = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}";
// Localization keys of the four problem kinds; a check box's tag indexes this order in m_kinds and
// m_checkMarks.
const char* const kKindKeys[4] = {"payment", "report", "comment", "issues"};
// The support contacts.
const char kStoreSupportEmail[] = "support@tillkeep-farm.example";
const char kOtherSupportEmail[] = "kefu@tillkeep-farm.example";
const char kSupportQQ[] = "客服QQ：800012345";
const char kSupportTel[] = "客服电话：400-012-3456";

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Google or iOS channels get the feedback form; every other channel gets the contact lines.
bool storeChannel() { return SNSPlatform::shared()->isGoogleOrIosChannal(); }

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

}  // namespace

TKHelpLayer* TKHelpLayer::shared() {
  if (s_dialog == nullptr) {
    s_dialog = new TKHelpLayer();
    s_dialog->init();
  }
  return s_dialog;
}

void TKHelpLayer::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

// m_checkMarks is retained here and released in the destructor; initialize fills it with the bound
// check marks.
TKHelpLayer::TKHelpLayer() {
  setPopupTag(2467);
  setCCBFileName("help.ccbi");
  setClassName("TKHelpLayer");
  m_checkMarks = CCArray::create();
  m_checkMarks->retain();
}

// The web view is taken off its parent and released before the bound members.
TKHelpLayer::~TKHelpLayer() {
  dropFaqView();
  CC_SAFE_RELEASE(m_checkMarks);
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(proBtn);
  CC_SAFE_RELEASE(faqBtn);
  CC_SAFE_RELEASE(problemLayer);
  CC_SAFE_RELEASE(faqLayer);
  CC_SAFE_RELEASE(cnInfoLayer);
  CC_SAFE_RELEASE(mailTxt);
  for (int i = 0; i < 4; ++i) {
    CC_SAFE_RELEASE(quetionTxt[i]);
    CC_SAFE_RELEASE(checkBoxBtn[i]);
    CC_SAFE_RELEASE(checkMarkSp[i]);
  }
  CC_SAFE_RELEASE(emailSp);
  CC_SAFE_RELEASE(sbg);
  CC_SAFE_RELEASE(emailTF);
  CC_SAFE_RELEASE(okBtn);
  CC_SAFE_RELEASE(cnInfoTxt);
  CC_SAFE_RELEASE(cnQQTxt);
  CC_SAFE_RELEASE(cnTelTxt);
}

bool TKHelpLayer::init() {
  GameUIFactory::init();
  return true;
}

// TK_BIND returns true from this function on the first matching name; the indexed names run from
// "quetionTxt0" to "checkMarkSp3".
bool TKHelpLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
#define TK_BIND(field, label)        \
  if (name == label) {               \
    bindRetainedMember(field, node); \
    return true;                     \
  }
  TK_BIND(titleTF, "titleTF")
  TK_BIND(proBtn, "proBtn")
  TK_BIND(faqBtn, "faqBtn")
  TK_BIND(problemLayer, "problemLayer")
  TK_BIND(faqLayer, "faqLayer")
  TK_BIND(cnInfoLayer, "cnInfoLayer")
  TK_BIND(mailTxt, "mailTxt")
  TK_BIND(emailSp, "emailSp")
  TK_BIND(sbg, "sbg")
  TK_BIND(emailTF, "emailTF")
  TK_BIND(okBtn, "okBtn")
  TK_BIND(cnInfoTxt, "cnInfoTxt")
  TK_BIND(cnQQTxt, "cnQQTxt")
  TK_BIND(cnTelTxt, "cnTelTxt")
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    TK_BIND(quetionTxt[i], "quetionTxt" + n)
    TK_BIND(checkBoxBtn[i], "checkBoxBtn" + n)
    TK_BIND(checkMarkSp[i], "checkMarkSp" + n)
  }
#undef TK_BIND
  return false;
}

// Finds a bound node by the same names onAssignCCBMemberVariable uses; null for an unknown name or
// an unbound member.
CCNode* TKHelpLayer::member(const std::string& name) {
  const std::pair<const char*, CCNode*> named[] = {
      {"titleTF", titleTF},     {"proBtn", proBtn},     {"faqBtn", faqBtn},
      {"problemLayer", problemLayer}, {"faqLayer", faqLayer}, {"cnInfoLayer", cnInfoLayer},
      {"mailTxt", mailTxt},     {"emailSp", emailSp},   {"sbg", sbg},
      {"emailTF", emailTF},     {"okBtn", okBtn},       {"cnInfoTxt", cnInfoTxt},
      {"cnQQTxt", cnQQTxt},     {"cnTelTxt", cnTelTxt}};
  for (const auto& entry : named) {
    if (name == entry.first) return entry.second;
  }
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    if (name == "quetionTxt" + n) return quetionTxt[i];
    if (name == "checkBoxBtn" + n) return checkBoxBtn[i];
    if (name == "checkMarkSp" + n) return checkMarkSp[i];
  }
  return nullptr;
}

SEL_CCControlHandler TKHelpLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                               const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onProBtnClick") return cccontrol_selector(TKHelpLayer::onProBtnClick);
  if (selector == "onfaqBtnClick") return cccontrol_selector(TKHelpLayer::onFaqBtnClick);
  if (selector == "onClosedClick") return cccontrol_selector(TKHelpLayer::onCloseBtn);
  if (selector == "onOkBtn") return cccontrol_selector(TKHelpLayer::onAgreeClick);
  if (selector == "onCheckBoxClicked") return cccontrol_selector(TKHelpLayer::onCheckBoxClicked);
  return nullptr;
}

void TKHelpLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {}

void TKHelpLayer::editBoxReturn(CCEditBox*) {}

// Resets to the problem tab and the first kind, refills m_checkMarks with the bound marks (only
// the first visible) and reads the four kind texts, so m_selectedKindText starts as the first
// kind.
void TKHelpLayer::initialize() {
  m_currentTab = 0;
  m_selectedKind = 0;
  m_checkMarks->removeAllObjects();
  for (int i = 0; i < 4; ++i) {
    if (checkMarkSp[i] != nullptr) {
      checkMarkSp[i]->setVisible(i == 0);
      m_checkMarks->addObject(checkMarkSp[i]);
    }
    m_kinds[i] = text(kKindKeys[i]);
  }
  m_selectedKindText = m_kinds[0];
  if (faqLayer) faqLayer->setVisible(false);
}

void TKHelpLayer::setTabBackgrounds(bool problemSelected) {
  setTabLook(proBtn, problemSelected);
  setTabLook(faqBtn, !problemSelected);
}

// Removes the edit boxes of an earlier activation by tag, so setEditBox does not add a second
// pair.
void TKHelpLayer::onActive() {
  if (emailSp) emailSp->removeChildByTag(kEmailBoxTag, true);
  if (sbg) sbg->removeChildByTag(kDescriptionBoxTag, true);
  fit(titleTF, text("HELP AND FEEDBACK"));
  if (faqBtn) UIUtil::setButtonTitle(faqBtn, "FAQ", 0.9f, 0.75f, false, true);
  if (proBtn) UIUtil::setButtonTitle(proBtn, text("callus"), 0.9f, 0.75f, false, true);
  if (storeChannel()) {
    setQueText();
    setEditBox();
    if (cnInfoLayer) cnInfoLayer->setVisible(false);
    if (emailTF) fit(emailTF, std::string("email:") + kStoreSupportEmail);
  } else {
    setCnInfo();
    if (emailTF) fit(emailTF, std::string("email:") + kOtherSupportEmail);
  }
}

void TKHelpLayer::setQueText() {
  if (mailTxt) {
    mailTxt->setFontSize(25);
    fit(mailTxt, text("subtext05"));
  }
  for (int i = 0; i < 4; ++i) {
    if (quetionTxt[i]) UIUtil::fitlabelForHeight(quetionTxt[i], text(kKindKeys[i]));
  }
  if (okBtn) okBtn->setTitleForState(CCString::create(text("subtext06")), CCControlStateNormal);
  setTabBackgrounds(true);
}

// Replaces the form with the contact lines, retitles the problem tab and shows the contact layer
// instead of the problem layer.
void TKHelpLayer::setCnInfo() {
  if (proBtn) UIUtil::setButtonTitle(proBtn, "联系客服", 0.9f, 0.75f, false, true);
  fit(cnInfoTxt, "亲爱的玩家~如果您在游戏中遇到问题，欢迎您随时和我们联系，联系方式：");
  fit(cnQQTxt, kSupportQQ);
  fit(cnTelTxt, kSupportTel);
  setTabBackgrounds(true);
  if (problemLayer) problemLayer->setVisible(false);
  if (cnInfoLayer) cnInfoLayer->setVisible(true);
}

// Both boxes are tagged so getEmailBox, getDescriptionBox and the next onActive can find them, and
// this dialog is the delegate of both.
void TKHelpLayer::setEditBox() {
  if (emailSp != nullptr) {
    CCEditBox* email = CCEditBox::create(CCSize(285, 44), CCScale9Sprite::create("empty.png"));
    if (email != nullptr) {
      email->setFontName("SecOrigBB.ttf");
      email->setFontSize(20);
      email->setPlaceholderFontSize(20);
      email->setPlaceHolder(kEmailPlaceholder);
      email->setMaxLength(50);
      email->setFontColor(ccc3(0, 0, 0));
      email->setAnchorPoint(CCPointZero);
      email->setTag(kEmailBoxTag);
      email->setReturnType(kKeyboardReturnTypeDone);
      email->setDelegate(this);
      emailSp->addChild(email);
    }
  }
  if (sbg != nullptr) {
    CCEditBox* description =
        CCEditBox::create(CCSize(762, 87), CCScale9Sprite::create("empty.png"));
    if (description != nullptr) {
      description->setFontName("SecOrigBB.ttf");
      description->setFontSize(20);
      description->setPlaceholderFontSize(20);
      description->setPlaceHolder(text("subtext07"));
      description->setFontColor(ccc3(0, 0, 0));  // dark on the white field
      description->setAnchorPoint(CCPointZero);
      description->setPosition(CCPoint(0, 30));
      description->setMaxLength(200);
      description->setTag(kDescriptionBoxTag);
      description->setReturnType(kKeyboardReturnTypeDone);
      description->setDelegate(this);
      sbg->addChild(description);
    }
  }
}

CCEditBox* TKHelpLayer::getEmailBox() {
  return emailSp != nullptr ? dynamic_cast<CCEditBox*>(emailSp->getChildByTag(kEmailBoxTag))
                            : nullptr;
}

CCEditBox* TKHelpLayer::getDescriptionBox() {
  return sbg != nullptr ? dynamic_cast<CCEditBox*>(sbg->getChildByTag(kDescriptionBoxTag))
                        : nullptr;
}

// A tap on the current tab does nothing. The web view is hidden with the FAQ layer, and off store
// channels the contact layer takes the problem layer's place.
void TKHelpLayer::onProBtnClick(CCObject*, unsigned int) {
  if (m_currentTab == 0) return;
  m_currentTab = 0;
  setTabBackgrounds(true);
  if (problemLayer) problemLayer->setVisible(true);
  if (faqLayer) faqLayer->setVisible(false);
  if (m_faqView) m_faqView->setVisible(false);
  if (!storeChannel()) {
    if (problemLayer) problemLayer->setVisible(false);
    if (cnInfoLayer) cnInfoLayer->setVisible(true);
  }
}

// A tap on the current tab does nothing. The web view is made once, sized by the popup scale, and
// only shown again on later taps.
void TKHelpLayer::onFaqBtnClick(CCObject*, unsigned int) {
  if (m_currentTab == 1) return;
  m_currentTab = 1;
  setTabBackgrounds(false);
  if (problemLayer) problemLayer->setVisible(false);
  if (cnInfoLayer) cnInfoLayer->setVisible(false);
  if (faqLayer) faqLayer->setVisible(true);
  if (m_faqView != nullptr) {
    m_faqView->setVisible(true);
    return;
  }
  if (faqLayer == nullptr) return;
  const float scale = getPopupScale();
  const CCSize content = faqLayer->getContentSize();
  const CCSize size(content.width * scale, content.height * scale);
  m_faqView = CCWebView::create(CCPoint(0, 0), size, faqLayer, CCPoint(0, content.height));
  if (m_faqView == nullptr) return;
  m_faqView->retain();
  // The URL is the static base with the current language appended, or with a fixed "zh_cn" for one
  // channel.
  std::string url = TKStaticData::shared()->stringFromKey("faq_url_base");
  if (TKUtilies::getMetaDataValue("SNS_CHANNEL") == "mabbit") {
    url += "zh_cn";
  } else {
    url += TKStaticData::shared()->getLanguage();
  }
  m_faqView->loadUrl(url.c_str());
}

// Ignores a tap on the kind already selected or a tag outside the check marks; otherwise the tag
// selects both the kind text and the visible mark.
void TKHelpLayer::onCheckBoxClicked(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCNode*>(sender);
  if (button == nullptr) return;
  const int index = button->getTag();
  if (index == m_selectedKind || index < 0 || index >= static_cast<int>(m_checkMarks->count())) {
    return;
  }
  m_selectedKind = index;
  m_selectedKindText = m_kinds[index];
  setCheckMarkVisible(index);
}

void TKHelpLayer::setCheckMarkVisible(int index) {
  for (unsigned int i = 0; i < m_checkMarks->count(); ++i) {
    auto* mark = dynamic_cast<CCNode*>(m_checkMarks->objectAtIndex(i));
    if (mark != nullptr) mark->setVisible(static_cast<int>(i) == index);
  }
}

// Rejects empty text and the placeholder before compiling; a pattern that fails to compile also
// counts as invalid. The pattern is compiled and freed on every call.
bool TKHelpLayer::isValidEmail(const std::string& email) {
  if (email.empty() || email == kEmailPlaceholder) return false;
  regex_t pattern;
  if (regcomp(&pattern, kEmailPattern, REG_EXTENDED | REG_NOSUB) != 0) return false;
  const bool found = regexec(&pattern, email.c_str(), 0, nullptr, 0) == 0;
  regfree(&pattern);
  return found;
}

void TKHelpLayer::fontAction(CCNode* node) {
  if (node == nullptr) return;
  node->runAction(CCSequence::create(CCMoveBy::create(1.0f, CCPoint(0, 30)),
                                     CCFadeOut::create(1.0f), nullptr));
}

// Each hint is a new label that rises 30 points over one second, then fades over another;
// m_lastHint keeps only the newest.
void TKHelpLayer::hint(const char* key) {
  if (problemLayer == nullptr) return;
  CCLabelTTF* label = CCLabelTTF::create(text(key), "CCBackBeatRegular.ttf", 20);
  label->setPosition(CCPoint(512, 168));
  label->setColor(ccc3(92, 64, 23));
  problemLayer->addChild(label);
  m_lastHint = label;
  fontAction(label);
}

// Checks the email first, then the description; each failure shows its own hint and keeps the
// dialog open. The selected kind's text goes into the ticket twice.
void TKHelpLayer::onAgreeClick(CCObject*, unsigned int) {
  CCEditBox* emailBox = getEmailBox();
  CCEditBox* descriptionBox = getDescriptionBox();
  const std::string email = emailBox != nullptr ? emailBox->getText() : "";
  if (!isValidEmail(email)) {
    hint("subtext09");
    return;
  }
  const std::string description = descriptionBox != nullptr ? descriptionBox->getText() : "";
  if (description.empty() || description == text("subtext07")) {
    hint("subtext10");
    return;
  }
  TKCustomerService* service = TKCustomerService::create();
  service->newTicket(m_selectedKindText, description, email, m_selectedKindText);
  TKShowScrollingText::create("A successful submission, Thanks for your support!", CCPoint(0, 0),
                              3, ccc3(0, 0, 0), 32);
  onCloseButtonClick(nullptr, 0);
}

// The web view is hidden here as well as the dialog being closed.
void TKHelpLayer::onCloseBtn(CCObject*, unsigned int) {
  close();
  if (m_faqView) m_faqView->setVisible(false);
}

// The web view comes back only when the FAQ layer was left visible.
void TKHelpLayer::onShowCompleted() {
  if (faqLayer != nullptr && faqLayer->isVisible() && m_faqView != nullptr) {
    m_faqView->setVisible(true);
  }
  GameUIFactory::onShowCompleted();
}

// Does nothing when no web view exists, so the destructor and onReloadCCB may both call it.
void TKHelpLayer::dropFaqView() {
  if (m_faqView == nullptr) return;
  m_faqView->removeFromParent();
  m_faqView->release();
  m_faqView = nullptr;
}

// The old web view is dropped before the layout it sits in is reloaded.
void TKHelpLayer::onReloadCCB() {
  dropFaqView();
  GameUIFactory::onReloadCCB();
}

}  // namespace TillKeep

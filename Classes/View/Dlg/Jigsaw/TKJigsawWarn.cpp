/*
 * Runs the confirm popup shown before the board spends cash. onShow sets one of three modes: mode
 * 1 buys every locked square of the current page, mode 2 buys one square, and mode 3 comes back to
 * the board for a step on m_piece. onShow fills the texts and stores the cost, square and mode.
 * onOkClick then records the move on the shared board and the jigsaw model, sending modes 1 and 2
 * through the board's sendPlay so that a refusal can be undone. Modes 2 and 3 offer a tick that
 * stores a "don't remind" flag in TKStaticData. One instance is kept in s_shared until it is
 * purged.
 */
#include "View/Dlg/Jigsaw/TKJigsawWarn.h"

#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// A missing key gives an empty string, so a null pointer never reaches std::string.
std::string raw(const std::string& key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key.c_str());
  return text != nullptr ? text : "";
}

// `key`'s text with {0} (and {1}) put in.
std::string filled(const std::string& key, const std::string& first,
                   const std::string& second = "") {
  std::string text = raw(key);
  for (const auto& [mark, value] : {std::make_pair(std::string("{0}"), first),
                                    std::make_pair(std::string("{1}"), second)}) {
    // The search resumes after the inserted value, so a value that itself holds {0} is not
    // expanded again. For example, "{0} of {0}" with first "3" gives "3 of 3". When second is left
    // unset, {1} is removed.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// Returns null when there is no session; callers then do nothing, or show texts without the
// animal.
TKGameJigsaw* model() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr ? s->jigsaw : nullptr;
}

// Passes amount straight to updateCashAndCoin with a coin change of 0. With no active player,
// nothing changes.
void takeCash(int amount) {
  if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
    p->updateCashAndCoin(amount, 0);
  }
}

}  // namespace

TKJigsawWarn* TKJigsawWarn::s_shared = nullptr;

// The popup is created and init()ed on first use. Later calls return the same popup until
// purgePopup or the destructor clears s_shared.
TKJigsawWarn* TKJigsawWarn::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKJigsawWarn();
    s_shared->init();
  }
  return s_shared;
}

TKJigsawWarn::TKJigsawWarn() {
  setCCBFileName("jiasawWarn.ccbi");
  setPopupTag(2479);
  setClassName("TKJigsawWarn");
}

TKJigsawWarn::~TKJigsawWarn() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(oKSprite);
  CC_SAFE_RELEASE(forbidBtn);
  CC_SAFE_RELEASE(dontTipLb);
  CC_SAFE_RELEASE(tipInfoLb);
  CC_SAFE_RELEASE(okbtn);
}

// Only the shared instance releases itself, and it clears s_shared first so that shared() builds a
// fresh one next time.
void TKJigsawWarn::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

SEL_CCControlHandler TKJigsawWarn::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseClick") return cccontrol_selector(TKJigsawWarn::onCloseClick);
  if (n == "onforbidClick") return cccontrol_selector(TKJigsawWarn::forbidClicked);
  if (n == "onOkClick") return cccontrol_selector(TKJigsawWarn::okClicked);
  return nullptr;
}

bool TKJigsawWarn::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                             CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "oKSprite") return bindTypedMember(oKSprite, node);
  if (n == "forbidBtn") return bindTypedMember(forbidBtn, node);
  if (n == "dontTipLb") return bindTypedMember(dontTipLb, node);
  if (n == "tipInfoLb") return bindTypedMember(tipInfoLb, node);
  if (n == "okbtn") return bindTypedMember(okbtn, node);
  return false;
}

void TKJigsawWarn::onShow(int cost, int piece, int mode, bool replace) {
  TKPopupManager* popups = TKPopupManager::shared();
  // With replace set, this popup takes the place of the current one; otherwise it is pushed above
  // it.
  if (replace) {
    popups->showPopup(this, true, nullptr, nullptr, true);
  } else {
    popups->pushAndShowPopup(this, true, nullptr, nullptr);
  }
  m_mode = mode;
  m_piece = piece;
  m_cost = cost;
  // The tick starts cleared on every show, so an earlier choice does not carry over to the next
  // confirm.
  m_dontRemind = false;
  if (okbtn != nullptr) okbtn->setTitleForState(CCString::create(raw("ok")), CCControlStateNormal);
  TKGameJigsaw* jigsaw = model();
  TKAnimalDefault* row = nullptr;
  if (jigsaw != nullptr) {
    // The animal row is looked up from the page index. An empty id, or a row of another type,
    // leaves row null, and mode 1's animal text is then empty.
    const std::string animalId = jigsaw->getAnimalId(jigsaw->getAniIndex());
    if (!animalId.empty()) {
      row = dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(animalId));
    }
  }
  // Mode 1 hides the reminder tick and shows the cost together with the animal's nature text and
  // name.
  if (mode == 1) {
    for (CCNode* node : std::initializer_list<CCNode*>{forbidBtn, oKSprite, dontTipLb}) {
      if (node != nullptr) node->setVisible(false);
    }
    std::string animal;
    if (row != nullptr && jigsaw != nullptr) {
      animal = filled("animalWithNature",
                      raw("animalNature_" + std::to_string(jigsaw->getAnimalCharacter())),
                      raw(row->name));
    }
    if (tipInfoLb != nullptr) {
      tipInfoLb->setFontSize(30);
      UIUtil::fitLabelText(tipInfoLb, filled("pintubook2", std::to_string(cost), animal), false);
    }
  } else if (mode == 2 || mode == 3) {
    // Modes 2 and 3 show the don't-remind control; the tick sprite follows m_dontRemind, which is
    // false at this point.
    if (dontTipLb != nullptr) dontTipLb->setVisible(true);
    if (forbidBtn != nullptr) forbidBtn->setVisible(true);
    if (oKSprite != nullptr) oKSprite->setVisible(m_dontRemind);
    if (dontTipLb != nullptr) {
      dontTipLb->setFontSize(25);
      UIUtil::fitlabelForHeight(dontTipLb, raw("FBbindforbid"));
    }
    if (tipInfoLb != nullptr) {
      // Modes 2 and 3 differ only in their text key. Any other mode leaves these texts as they
      // were.
      tipInfoLb->setString(
          filled(mode == 2 ? "pintubook1" : "pintutips1", std::to_string(cost)).c_str());
    }
  }
}

void TKJigsawWarn::onforbidClick() {
  // Each tap flips the choice, and it is stored only when OK is pressed in mode 2 or 3.
  m_dontRemind = !m_dontRemind;
  if (oKSprite != nullptr) oKSprite->setVisible(m_dontRemind);
}

// Entries are compared as numbers and empty ones are skipped; for example, {"1","","5"} with 5
// gives true.
bool TKJigsawWarn::isContainWarn(std::vector<std::string> list, int number) {
  for (const std::string& part : list) {
    if (!part.empty() && atoi(part.c_str()) == number) return true;
  }
  return false;
}

void TKJigsawWarn::onOkClick() {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  const std::string lockList = jigsaw->getLockList();
  const std::string animalId = jigsaw->getAnimalId(jigsaw->getAniIndex());
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("JigsawPuzzle");
  command->add("itemid", animalId);
  TKJigsawDlg* board = TKJigsawDlg::shared();
  // Mode 1 takes the cost, then sends the lock list before the page's unlock list changes.
  if (m_mode == 1) {
    takeCash(m_cost);
    command->add("action", "buyAllPieceByMoney");
    command->add("ids", lockList);
    command->add("needpoints", m_cost);
    // Sent first, so that a refusal puts back the page as it was.
    board->sendPlay(command, m_cost);
    std::vector<std::string> parts;
    if (!jigsaw->getUnLockStepList().empty()) {
      CommUtil::splitStr(jigsaw->getUnLockStepList(), ",", parts);
    }
    // Every square from 1 to 36 that is not yet unlocked is added; with unlock list "1,5", squares
    // 2-4 and 6-36 are added.
    for (int square = 1; square <= TKJigsawDlg::kSquares; ++square) {
      if (!isContainWarn(parts, square)) jigsaw->addUnLockStepList(square);
    }
    close();
    return;
  }
  if (m_mode == 2) {
    // A ticked box stores jigsawTip = 1 before the buy is sent.
    if (m_dontRemind) TKStaticData::shared()->setJigSawInt("jigsawTip", 1);
    command->add("action", "buyPieceByMoney");
    command->add("pieceid", m_piece);
    board->sendPlay(command, m_cost);
    jigsaw->addUnLockStepList(m_piece);
    takeCash(m_cost);
    close();
    return;
  }
  // Mode 3 sends nothing here. It takes a cash amount of 1, puts the board back on screen, and
  // leaves the step for m_piece to onMoveStep.
  if (m_mode == 3) {
    if (m_dontRemind) TKStaticData::shared()->setJigSawInt_3(1);
    takeCash(1);
    TKPopupManager::shared()->showPopup(board, true, nullptr, nullptr, true);
    board->onMoveStep(m_piece);
  }
}

void TKJigsawWarn::onCloseClick(CCObject*, unsigned int) {
  // In mode 3, closing puts the board back on screen instead of just closing this popup.
  if (m_mode == 3) {
    TKPopupManager::shared()->showPopup(TKJigsawDlg::shared(), true, nullptr, nullptr, true);
    return;
  }
  close();
}

}  // namespace TillKeep

/*
 * Drives the jigsaw popup: one page per animal, each a board of squares that a marker walks across
 * to unlock squares and draw rewards, plus an empty last page. onActive fetches the current page
 * with startGame. The answer fills the TKGameJigsaw model kept in the session, and
 * onLoadPuzzleData redraws texts, squares, marker and tutorial pointer from it. Moves, square
 * purchases, resets and claiming the animal change the model and the screen at once, then go
 * through sendPlay. sendPlay snapshots the model as it was before the change, so a refusal can
 * restore it and refund cash. onGameTick keeps the step counter and its refill clock current while
 * the dialog is queued for ticks.
 */
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "Controller/TKCircusManager.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawWarn.h"
#include "View/Dlg/Jigsaw/mod/TKCanPlayData.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/Jigsaw/mod/TKJigsawUserData.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Tag of each square button, one more than its index: the square's number. onTouchDonw compares it
// with the marker's tag.
const int buttons[36] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                         13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                         25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// Shape of each square. 1 picks the 110x97 images ending in 1, 2 the 120x68 ones ending in 2 (see
// shapeSize and setLook).
const int buttonImage[36] = {1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 2,
                             2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1};

namespace {

const char* const kCommand = "JigsawPuzzle";
// The dialog is queued for game ticks under this name: added in onActive, removed on close and in
// purgePopup.
const char* const kTickName = "refNeedTime";
// The page of this animal id gives free steps while tutorialStepFree holds.
const char* const kTutorialAnimal = "10049";
const char* const kExpItem = "100022";
// With at most this many squares unlocked, steps on the tutorial animal's page cost nothing.
const int kTutorialFreeSquares = 3;
// Tutorial stage that counts as done, both for the model's counter and for the stored
// "jigsawTutorials" setting.
const int kTutorialDone = 3;

// A missing text gives an empty string, so the concatenations below never build from a null
// pointer.
std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}
std::string raw(const std::string& key) { return raw(key.c_str()); }

void fit(CCLabelTTF* label, float font, const std::string& text) {
  if (label == nullptr) return;
  label->setFontSize(font);
  UIUtil::fitLabelText(label, text, false);
}

void fitHeight(CCLabelTTF* label, float font, const std::string& text) {
  if (label == nullptr) return;
  label->setFontSize(font);
  UIUtil::fitlabelForHeight(label, text);
}

void shown(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void enabled(CCControlButton* button, bool on) {
  if (button != nullptr) button->setEnabled(on);
}

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// False without an active player, so purchases then lead to the recharge popup.
bool hasCash(int amount) {
  TKPlayer* p = player();
  return p != nullptr && p->playerPointIsEnough(amount);
}

void takeCash(int amount) {
  if (TKPlayer* p = player()) p->updateCashAndCoin(amount, 0);
}

void recharge() {
  TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr,
                                      true);
}

CCSize shapeSize(int index) {
  return buttonImage[index] == 1 ? CCSize(110, 97) : CCSize(120, 68);
}

// A square button of square index `index` with the look `image` for its
// normal and highlighted states, at its shape's size.
CCControlButton* makeSquare(const std::string& image, int index) {
  TKTextureController* textures = TKTextureController::shared();
  CCControlButton* button = CCControlButton::create(textures->createScale9Sprite(image.c_str()));
  for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted}) {
    if (CCScale9Sprite* look = textures->createScale9Sprite(image.c_str())) {
      button->setBackgroundSpriteForState(look, state);
    }
  }
  button->setPreferredSize(shapeSize(index));
  return button;
}

// Null for an empty id, or when the database entry is not a TKAnimalDefault.
TKAnimalDefault* animalRow(const std::string& animalId) {
  if (animalId.empty()) return nullptr;
  return dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(animalId));
}

// An empty text gives no parts, so callers see an empty list rather than one empty part.
std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> parts;
  if (!text.empty()) CommUtil::splitStr(text, separator, parts);
  return parts;
}

// What a move changed of the model, to put back when the server refuses it.
struct KeptPage {
  // The user-data fields a move can change. marks holds each page's completeMark in list order.
  int nowstep, getaward, int_a, rewardnumber, havetimes;
  std::string unlockstep, nexttime;
  std::vector<std::string> marks;
};

// restore writes these back. If the page list has changed length since, only the pages both have
// in common get their marks back.
KeptPage keep(TKGameJigsaw* jigsaw) {
  TKJigsawUserData* u = jigsaw->getUserData();
  KeptPage kept{u->nowstep, u->getaward, u->int_a, u->rewardnumber, u->havetimes,
                u->unlockstep, u->nexttime, {}};
  CCArray* pages = jigsaw->getCanPlayDataList();
  for (unsigned i = 0; i < pages->count(); ++i) {
    kept.marks.push_back(static_cast<TKCanPlayData*>(pages->objectAtIndex(i))->completeMark);
  }
  return kept;
}

void restore(TKGameJigsaw* jigsaw, const KeptPage& kept) {
  TKJigsawUserData* u = jigsaw->getUserData();
  u->nowstep = kept.nowstep;
  u->getaward = kept.getaward;
  u->int_a = kept.int_a;
  u->rewardnumber = kept.rewardnumber;
  u->havetimes = kept.havetimes;
  u->unlockstep = kept.unlockstep;
  u->nexttime = kept.nexttime;
  CCArray* pages = jigsaw->getCanPlayDataList();
  for (unsigned i = 0; i < pages->count() && i < kept.marks.size(); ++i) {
    static_cast<TKCanPlayData*>(pages->objectAtIndex(i))->completeMark = kept.marks[i];
  }
}

// The player's figure `key` of a reply replaces the shown one.
void takeFigure(CCDictionary* data, const char* key) {
  TKPlayer* p = player();
  if (p == nullptr || data == nullptr || data->objectForKey(key) == nullptr) return;
  // The difference is applied, not the value: a server 120 with 100 shown adds 20. Any key other
  // than "points" or "coin" is compared with exp.
  const int server = data->valueForKey(key)->intValue();
  const int shown = std::string(key) == "points" ? p->points
                    : std::string(key) == "coin" ? p->coin
                                                 : p->exp;
  if (server != shown) p->updatePlayerData(key, server - shown);
}

}  // namespace

TKJigsawDlg* TKJigsawDlg::s_shared = nullptr;

// Built lazily. purgePopup and the destructor clear the pointer, so the next call builds a fresh
// dialog.
TKJigsawDlg* TKJigsawDlg::shared() {
  if (s_shared == nullptr) s_shared = new TKJigsawDlg();
  return s_shared;
}

TKJigsawDlg::TKJigsawDlg() {
  setCCBFileName("jigsawDlg.ccbi");
  setPopupTag(2478);
  setClassName("TKJigsawDlg");
  isHelpShown = false;
  isReplayMode = false;
  // Retained for the dialog's life. It holds each reward dictionary while its flight runs.
  m_flights = CCArray::create();
  m_flights->retain();
}

// Also unschedules showAnimalBook, so a call still pending from onReceiveClick never reaches a
// destroyed dialog.
TKJigsawDlg::~TKJigsawDlg() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_flights);
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKJigsawDlg::showAnimalBook), this);
}

void TKJigsawDlg::purgePopup() {
  // Only the shared instance is torn down here: it leaves the tick queue, clears the pointer and
  // drops its own reference.
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTickName);
  s_shared = nullptr;
  release();
}

// The model lives in the session and may be null; every caller returns early then.
TKGameJigsaw* TKJigsawDlg::model() {
  TKGameSession* s = session();
  return s != nullptr ? s->jigsaw : nullptr;
}

CCPoint TKJigsawDlg::squarePosition(int square) {
  // Squares are numbered from 1. Square 1 sits at (65, 392); each further column adds 100 to x and
  // each further row takes 68 off y.
  const int i = square - 1;
  return CCPoint(65 + 100 * (i % kColumns), 392 - 68 * (i / kColumns));
}

// -- the shell -------------------------------------------------------------------

void TKJigsawDlg::initialize() {
  // starSprites is refilled from the five star outlets, so onLoadPuzzleData can show a page's
  // stars by index.
  starSprites.clear();
  for (int i = 0; i < 5; ++i) starSprites[i] = start[i];
  fit(titleLb, 30, raw("pintu002"));
  fit(tipLb5, 25, raw("pintuinfo3"));
  fit(tipLb6, 25, raw("pintuinfo1"));
  fit(tipLb7, 25, raw("pintuinfo2"));
  fit(tipLb8, 25, raw("pintuinfo4"));
  fit(tipComLb, 18, raw("pintu001"));
  if (rightbtn != nullptr) rightbtn->setTouchPriority(0);
  if (liftbtn != nullptr) liftbtn->setTouchPriority(0);
  shown(stepNumberLb, true);
  fitHeight(stepNumberLb, 25, getStepStr());
}

void TKJigsawDlg::onReloadCCB() { initialize(); }

// An animation index of -1 means no page is chosen yet: page 0 is selected and fetched from the
// server. Otherwise the model's current data is drawn at once.
void TKJigsawDlg::onActive() {
  TKGameController::shared()->addGameTickQueue(kTickName, this);
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (jigsaw->getAniIndex() == -1) {
    jigsaw->setAniIndex(0);
    onReloadCurrentData();
  } else {
    onLoadPuzzleData();
  }
}

void TKJigsawDlg::onCloseBtnClick(CCObject*, unsigned int) {
  TKGameController::shared()->removeGameTickQueue(kTickName);
  close();
}

// Direction 0 pages back, 1 pages forward.
void TKJigsawDlg::onLiftClick(CCObject*, unsigned int) { onChangeClick(0); }
void TKJigsawDlg::onRightClick(CCObject*, unsigned int) { onChangeClick(1); }

// -- the page --------------------------------------------------------------------

void TKJigsawDlg::onReloadCurrentData() {
  // Indexes below getPageCnt are animal pages and are fetched with startGame; the next index is
  // the empty last page, drawn locally. With getPageCnt 3, indexes 0 to 2 are fetched and index 3
  // shows "4/4".
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (jigsaw->getAniIndex() < jigsaw->getPageCnt()) {
    shown(animMessageLayer, true);
    TKNetCommand* command = TKNetCommand::create();
    if (command == nullptr) return;
    command->setCommand(kCommand);
    command->add("action", "startGame");
    command->add("itemid", jigsaw->getAnimalId(jigsaw->getAniIndex()));
    TKCommandUndo* answer = TKCommandUndo::create();
    // The callbacks capture this, so the dialog is kept for the answer.
    answer->keep(this);
    answer->onReply = [this](TKNetResult* reply) { onNetCmdSucc(reply); };
    answer->onRefused = [this](TKNetResult* reply) { onNetCmdFail(reply); };
    answer->attachTo(command);
    command->doSend();
    return;
  }
  onNullPuzzle(true);
  shown(tutorialsLayer, false);
}

// setDataTwo runs only when both "config" and "user" came back, while takeReply always runs. The
// board is redrawn only when the dialog's CCB is loaded.
void TKJigsawDlg::onNetCmdSucc(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) return;
  auto* config = dynamic_cast<CCDictionary*>(data->objectForKey("config"));
  auto* user = dynamic_cast<CCDictionary*>(data->objectForKey("user"));
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (config != nullptr && user != nullptr) jigsaw->setDataTwo(config, user);
  jigsaw->takeReply(data);
  if (getCCBLoaded()) onLoadPuzzleData();
}

void TKJigsawDlg::onNetCmdFail(CCObject*) {
  // A page that could not be fetched leaves the board usable: paging and
  // closing come back (the page stays as it was).
  if (getCCBLoaded()) refreshBtnState();
}

// Rebuilds the page in order: picture, stars, texts, buttons, counters, squares, then the marker
// and tutorial pointer. Index getPageCnt or beyond goes to the empty page instead.
void TKJigsawDlg::onLoadPuzzleData() {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || itemLayer == nullptr) return;
  if (jigsaw->getAniIndex() >= jigsaw->getPageCnt()) {
    onNullPuzzle(false);
    return;
  }
  shown(animMessageLayer, true);
  if (pageLb != nullptr) {
    pageLb->setString((std::to_string(jigsaw->getAniIndex() + 1) + "/" +
                       std::to_string(jigsaw->getPageCnt() + 1)).c_str());
  }
  itemLayer->removeAllChildrenWithCleanup(true);
  // The buttons were just removed with the layer's children. Nulling the pointers keeps setLook
  // off them until createKeyPuzzle makes new ones.
  for (auto*& button : pieceButtons) button = nullptr;
  const std::string animalId = jigsaw->getAnimalId(jigsaw->getAniIndex());
  if (CCSprite* picture = TKTextureController::shared()->createSpriteTryFromSheet(
          CCString::createWithFormat("%spuzzle.png", animalId.c_str())->getCString())) {
    const CCSize size = itemLayer->getContentSize();
    picture->setPosition(CCPoint(size.width / 2, size.height / 2));
    picture->setScale(1.6f);
    itemLayer->addChild(picture);
  }
  if (TKAnimalDefault* row = animalRow(animalId)) {
    fit(tipLb4, 18, raw("pintutitle5") + ":");
    for (int i = 0; i < row->mate_level && i < 5; ++i) shown(starSprites[i], true);
  }
  xunyangzhiText(jigsaw->getTrainingCultureCnt());
  fit(tipLb3, 18, raw("pintutitle4") + ":" + jigsaw->getXiYou());
  refreshBtnState();
  updateDate();
  createKeyPuzzle();
  refreshKeyBtn();
  if (m_nodeLayer == nullptr) return;
  m_nodeLayer->removeAllChildrenWithCleanup(true);
  petNode = TKPetNode::create();
  petNode->setState("Little_", "HuaPig", 5, true, nullptr);
  petNode->setScale(0.6f);
  const int now = jigsaw->getNowStep();
  const CCPoint at = squarePosition(now);
  petNode->setPosition(CCPoint(at.x, at.y - 15));
  // The marker's tag is its square number, which onTouchDonw compares with button tags and
  // onMobile steps from. It sits 15 below the square's centre, the same offset onMobile uses.
  petNode->setTag(now);
  m_nodeLayer->addChild(petNode);
  loadTutorials(at);
}

// Draws the empty page: plain squares with no action, a notice and no marker. fromPaging true
// (reached by paging forward) enables the back arrow; false disables the forward one.
void TKJigsawDlg::onNullPuzzle(bool fromPaging) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || itemLayer == nullptr) return;
  itemLayer->removeAllChildrenWithCleanup(true);
  if (m_nodeLayer != nullptr) m_nodeLayer->removeAllChildrenWithCleanup(true);
  petNode = nullptr;
  for (int i = 0; i < kSquares; ++i) {
    const std::string image = buttonImage[i] == 1 ? "puzzle1.png" : "puzzle2.png";
    CCControlButton* button = makeSquare(image, i);
    button->setPosition(squarePosition(i + 1));
    pieceButtons[i] = button;
    itemLayer->addChild(button);
  }
  if (fromPaging) {
    enabled(liftbtn, true);
  } else {
    enabled(rightbtn, false);
  }
  if (pageLb != nullptr) {
    pageLb->setString((std::to_string(jigsaw->getAniIndex() + 1) + "/" +
                       std::to_string(jigsaw->getPageCnt() + 1)).c_str());
  }
  if (m_nodeLayer != nullptr) {
    CCLabelTTF* notice = CCLabelTTF::create(raw("pintu005").c_str(), "CCBackBeatRegular.ttf", 35);
    notice->setColor(ccc3(111, 80, 29));
    const CCSize size = m_nodeLayer->getContentSize();
    notice->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_nodeLayer->addChild(notice);
  }
  enabled(closedbtn, true);
  shown(restbtn, false);
  shown(receivebtn, false);
  shown(animMessageLayer, false);
  shown(restTextLayer, false);
  updateDate();
}

// All three buttons stay disabled until the new page loads, fails or shows empty, so no second
// page change or close starts while a fetch is out. Nulling petNode meanwhile makes touches and
// moves return early.
void TKJigsawDlg::onChangeClick(int direction) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  enabled(rightbtn, false);
  enabled(liftbtn, false);
  enabled(closedbtn, false);
  if (m_nodeLayer != nullptr) m_nodeLayer->removeAllChildren();
  if (itemLayer != nullptr) itemLayer->removeAllChildren();
  petNode = nullptr;
  for (auto*& button : pieceButtons) button = nullptr;
  jigsaw->setAniIndex(jigsaw->getAniIndex() + (direction == 0 ? -1 : 1));
  onReloadCurrentData();
}

// -- the board -------------------------------------------------------------------

void TKJigsawDlg::createKeyPuzzle() {
  // Each square becomes a clickable button tagged with its number. Square 1 always gets the
  // unlocked image; other squares only when they are in the unlock list. The marker's square gets
  // the current look last, overriding the other.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || itemLayer == nullptr) return;
  for (int i = 0; i < kSquares; ++i) {
    std::string image = buttonImage[i] == 1 ? "puzzle1.png" : "puzzle2.png";
    if (i == 0) image = "dispuzzle1.png";
    CCControlButton* button = makeSquare(image, i);
    pieceButtons[i] = button;
    button->addTargetWithActionForControlEvents(
        this, cccontrol_selector(TKJigsawDlg::onTouchDonw), CCControlEventTouchUpInside);
    button->setPosition(squarePosition(i + 1));
    button->setTag(buttons[i]);
    itemLayer->addChild(button);
    if (i > 0 && isInPut(i + 1)) setKeyBackGround(i);
  }
  setKeyNowBackGround(jigsaw->getNowStep() - 1);
}

// index is zero-based, one less than the square; an index out of range or a removed button is
// ignored. The prefix plus the shape number picks the image, so index 1 with "dispuzzle" uses
// dispuzzle2.png.
void TKJigsawDlg::setLook(int index, const char* prefix) {
  if (index < 0 || index >= kSquares || pieceButtons[index] == nullptr) return;
  const std::string image = prefix + std::to_string(buttonImage[index]) + ".png";
  TKTextureController* textures = TKTextureController::shared();
  // Every state the engine's buttons have (normal, highlighted, disabled).
  const CCControlState states[] = {CCControlStateNormal, CCControlStateHighlighted,
                                   CCControlStateDisabled};
  for (CCControlState state : states) {
    if (CCScale9Sprite* look = textures->createScale9Sprite(image.c_str())) {
      pieceButtons[index]->setBackgroundSpriteForState(look, state);
    }
  }
  pieceButtons[index]->setPreferredSize(shapeSize(index));
}

void TKJigsawDlg::setKeyBackGround(int index) { setLook(index, "dispuzzle"); }
void TKJigsawDlg::setKeyNowBackGround(int index) { setLook(index, "nowpuzzle"); }

// square is 1-based and looked for in the model's comma-separated unlock list.
bool TKJigsawDlg::isInPut(int square) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return false;
  return isContain(split(jigsaw->getUnLockStepList(), ","), square);
}

// Parts are read with atoi, so " 5" matches 5 and a part that is not a number reads as 0. Empty
// parts are skipped, so they never match 0.
bool TKJigsawDlg::isContain(std::vector<std::string> list, int number) {
  for (const std::string& part : list) {
    if (!part.empty() && atoi(part.c_str()) == number) return true;
  }
  return false;
}

// -- texts -----------------------------------------------------------------------

void TKJigsawDlg::refreshBtnState() {
  // Back needs a page before this one, forward a page after it, and both need help hidden. Close
  // is always enabled.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  enabled(liftbtn, !isHelpShown && jigsaw->getAniIndex() > 0);
  enabled(rightbtn, false);
  if (jigsaw->getAniIndex() < jigsaw->getPageCnt()) enabled(rightbtn, !isHelpShown);
  enabled(closedbtn, true);
}

void TKJigsawDlg::updateDate() {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  // Truncated: 18 of 36 squares give 50, 1 gives 2. The label is filled but kept hidden.
  const int percent = static_cast<int>(static_cast<float>(jigsaw->getUnlockCnt()) / 36.0f * 100.0f);
  if (compleLb != nullptr) {
    UIUtil::fitLabelText(compleLb, std::to_string(percent) + "%", false);
    compleLb->setVisible(false);
  }
  // rewardnumber is the point total. The count shows how many whole exchanges it covers: 250
  // points with size 100 shows 2.
  const int points = jigsaw->getUserData()->rewardnumber;
  const int size = jigsaw->getXuyangzhi();
  // An exchange size of 0 from the server counts no exchange.
  if (trainigProCnt != nullptr) {
    trainigProCnt->setString(std::to_string(size > 0 ? points / size : 0).c_str());
  }
  onProgress(points);
}

// The bar shows the remainder toward the next exchange. 250 points with size 100 gives 0.5, shown
// as 50% and as the fill node (tag 99) at half width.
void TKJigsawDlg::onProgress(int points) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  const int size = jigsaw->getXuyangzhi();
  const float ratio = size > 0 ? static_cast<float>(points % size) / static_cast<float>(size) : 0.0f;
  if (trainigProLb != nullptr) {
    trainigProLb->setString((std::to_string(static_cast<int>(ratio * 100)) + "%").c_str());
  }
  if (trainigLayer != nullptr) {
    if (CCNode* fill = trainigLayer->getChildByTag(99)) fill->setScaleX(ratio);
  }
}

void TKJigsawDlg::xunyangzhiText(std::string points) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  fit(trainiglb, 20,
      raw("pintutitle1") + ":" + points + "/" + std::to_string(jigsaw->getXuyangzhi()));
}

std::string TKJigsawDlg::getStepStr() {
  // Steps left over the maximum, after the localized prefix; without a model only the prefix.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return raw("pintuwalk");
  return raw("pintuwalk") + std::to_string(jigsaw->getHavetimesCnt()) + "/" +
         std::to_string(jigsaw->getMaxTiems());
}

void TKJigsawDlg::refreshKeyBtn() {
  // Picks one of three button states. With squares still locked, it shows the price to unlock the
  // rest. When all are unlocked and award is 1, it shows the replay price (getCoinNum(2) / 10, so
  // 250 gives 25) and sets isReplayMode. Otherwise it shows Receive. In the last two states every
  // square is disabled. The animal's name shows from 18 unlocked squares.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  isReplayMode = false;
  shown(restTextLayer, false);
  const int unlocked = jigsaw->getUnlockCnt();
  TKAnimalDefault* row = animalRow(jigsaw->getAnimalId(jigsaw->getAniIndex()));
  if (row == nullptr || unlocked < 18) {
    fit(tipLb2, 18, raw("pintuname"));
  } else {
    fit(tipLb2, 18, raw("pintutitle3") + ":" + raw(row->name));
  }
  if (unlocked < kSquares) {
    onLockList();
    shown(restbtn, true);
    shown(receivebtn, false);
    shown(restTextLayer, true);
    fit(restNeedPointLb, 20, std::to_string(jigsaw->getNeedPoint()));
    fit(restTextLb, 25, raw("pintubtn"));
    return;
  }
  if (jigsaw->getAward() == 1) {
    isReplayMode = true;
    shown(restbtn, true);
    shown(receivebtn, false);
    shown(restTextLayer, true);
    fit(restNeedPointLb, 20, std::to_string(jigsaw->getCoinNum(2) / 10));
    fit(restTextLb, 25, raw("pintu004"));
  } else {
    shown(restbtn, false);
    shown(receivebtn, true);
    shown(restTextLayer, false);
    if (receivebtn != nullptr) {
      receivebtn->setTitleForState(CCString::create(raw("Receive")), CCControlStateNormal);
    }
  }
  for (CCControlButton* button : pieceButtons) enabled(button, false);
}

void TKJigsawDlg::onLockList() {
  // Joins every locked square into a comma list and sums their prices, then adds ceil(count * sum
  // / 18). Three locked squares at 10 each: sum 30, surcharge ceil(90 / 18) = 5, need 35.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  std::string locked;
  int sum = 0, count = 0;
  for (int s = 1; s <= kSquares; ++s) {
    if (isInPut(s)) continue;
    if (!locked.empty()) locked += ",";
    locked += std::to_string(s);
    sum += jigsaw->getPointNum(s);
    ++count;
  }
  const float surcharge = ceilf(static_cast<float>(count * sum) / 18.0f);
  jigsaw->setLockList(locked);
  jigsaw->setNeedPoint(static_cast<int>(static_cast<double>(sum) + static_cast<double>(surcharge)));
}

void TKJigsawDlg::onAskClick(CCObject*, unsigned int) {
  // Toggles the help page, hiding board, marker, page label and arrows while it shows. Reaching
  // stage kTutorialDone is stored first, so the pointer check below already sees the tutorial as
  // done.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (jigsaw->getTutorialJigSaw() == kTutorialDone) {
    TKStaticData::shared()->setJigSawTutorialsInt("jigsawTutorials", kTutorialDone);
  }
  isHelpShown = !isHelpShown;
  shown(tipLayer, isHelpShown);
  for (CCNode* node : std::initializer_list<CCNode*>{itemLayer, m_nodeLayer, pageLb, liftbtn,
                                                     rightbtn}) {
    shown(node, !isHelpShown);
  }
  if (askbtn != nullptr) {
    if (CCScale9Sprite* look = TKTextureController::shared()->createScale9Sprite(
            isHelpShown ? "jigaskbtnDis.png" : "SignInwenhao.png")) {
      const CCSize size = askbtn->getPreferredSize();
      askbtn->setBackgroundSpriteForState(look, CCControlStateNormal);
      // The preferred size is read before the image swap and set again after, so the button keeps
      // its size.
      askbtn->setPreferredSize(size);
    }
  }
  if (jigsaw->getAniIndex() < jigsaw->getPageCnt()) enabled(rightbtn, !isHelpShown);
  const int unlocked = jigsaw->getUnlockCnt();
  // The pointer shows only on the first page, with fewer than 4 squares unlocked and the stored
  // stage below done.
  const bool tutorial =
      TKStaticData::shared()->getJigSawTutorialsInt("jigsawTutorials", 0) < kTutorialDone &&
      unlocked < kSquares && jigsaw->getAniIndex() < 1 && unlocked < 4;
  shown(tutorialsLayer, tutorial && !isHelpShown);
}

// -- tutorial pointer ------------------------------------------------------------

void TKJigsawDlg::loadTutorials(CCPoint point) {
  // Same condition as in onAskClick. Once the model's stage is done, the pointer moves to the ask
  // button; before that it follows point, the marker's position.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || tutorialsLayer == nullptr) return;
  const int unlocked = jigsaw->getUnlockCnt();
  const bool tutorial =
      TKStaticData::shared()->getJigSawTutorialsInt("jigsawTutorials", 0) < kTutorialDone &&
      unlocked < kSquares && jigsaw->getAniIndex() < 1 && unlocked < 4;
  if (!tutorial) {
    tutorialsLayer->setVisible(false);
    return;
  }
  onTutorialAction();
  tutorialsLayer->setVisible(true);
  if (jigsaw->getTutorialJigSaw() == kTutorialDone && askbtn != nullptr) {
    tutorialsLayer->setPosition(askbtn->getPosition() + CCPoint(-120, -85));
  } else {
    // The pointer is placed in the board's space over the marker.
    const CCPoint origin = itemLayer != nullptr ? itemLayer->getPosition() : CCPoint(0, 0);
    tutorialsLayer->setPosition(origin + point + CCPoint(-30, 35));
  }
}

void TKJigsawDlg::onTutorialAction() {
  // Running actions are stopped first, so repeated calls do not stack the pulses.
  if (tutorialSpr != nullptr) {
    tutorialSpr->stopAllActions();
    tutorialSpr->runAction(CCRepeatForever::create(CCSequence::create(
        CCScaleTo::create(0.6f, 0.5f), CCScaleTo::create(0.6f, 1.0f), nullptr)));
  }
  if (tutorialsLayer == nullptr) return;
  // The arrow (tag 2) alternates a flat 0.6 s jump at scale 0.8 with a 10-high jump at scale 1.0.
  if (CCNode* arrow = tutorialsLayer->getChildByTag(2)) {
    arrow->stopAllActions();
    arrow->runAction(CCRepeatForever::create(CCSequence::create(
        CCJumpBy::create(0.6f, CCPoint(0, 0), 0, 1), CCScaleTo::create(0, 0.8f),
        CCJumpBy::create(0.6f, CCPoint(0, 0), 10, 1), CCScaleTo::create(0, 1.0f), nullptr)));
  }
}

// -- the tick --------------------------------------------------------------------

void TKJigsawDlg::onGameTick() {
  // refNeedTime gives the seconds still to wait. While waiting with steps below the maximum, the
  // counter shows a clock, or hides once the board is full. Otherwise the plain counter shows and,
  // if still short of the maximum, refLastTimes is called.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || stepNumberLb == nullptr) return;
  const int left = jigsaw->refNeedTime();
  const bool short_ = jigsaw->getHavetimesCnt() < jigsaw->getMaxTiems();
  if (left > 0 && short_) {
    if (jigsaw->getUnlockCnt() < kSquares) {
      stepNumberLb->setVisible(true);
      fitHeight(stepNumberLb, 25, getStepStr() + "  " + CommUtil::getClockTimeString(left));
    } else {
      stepNumberLb->setVisible(false);
    }
    return;
  }
  stepNumberLb->setVisible(true);
  fitHeight(stepNumberLb, 25, getStepStr());
  if (short_) jigsaw->refLastTimes();
}

// -- play ------------------------------------------------------------------------

namespace {

bool tutorialStepFree(TKGameJigsaw* jigsaw) {
  // True only while at most 3 squares are unlocked, the page is the tutorial animal's and passed
  // is 0.
  return jigsaw->getUnlockCnt() <= kTutorialFreeSquares &&
         jigsaw->getAnimalId(jigsaw->getAniIndex()) == kTutorialAnimal &&
         jigsaw->getUserData()->passed == 0;
}

}  // namespace

// Touching a square other than the marker's tries to buy it; touching the marker's square makes a
// move. The tutorial stage counts up by one per move, to 3 at most. With no steps left a move
// costs 1 cash: without the cash the recharge popup opens. Unless WarnCase3 is 1, the warning
// popup asks instead of moving.
void TKJigsawDlg::onTouchDonw(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  TKGameJigsaw* jigsaw = model();
  if (button == nullptr || jigsaw == nullptr || petNode == nullptr) return;
  const int t = button->getTag();
  if (t != petNode->getTag()) {
    buySetp(t);
    return;
  }
  // The server draws where a step goes: the next waits for the answers
  // before it, so that it starts where the server put the marker.
  if (m_pending > 0) return;
  if (jigsaw->getTutorialJigSaw() <= 2) jigsaw->setTutorialJigSaw(jigsaw->getTutorialJigSaw() + 1);
  if (tutorialStepFree(jigsaw)) {
    onMoveStep(t);
    return;
  }
  if (jigsaw->getHavetimesCnt() < 1) {
    if (!hasCash(1)) {
      recharge();
      return;
    }
    if (TKStaticData::shared()->getJigSawInt("WarnCase3", 0) != 1) {
      TKJigsawWarn::shared()->onShow(1, t, 3, true);
      return;
    }
    takeCash(1);
  }
  onMoveStep(t);
}

void TKJigsawDlg::onMoveStep(int square) {
  // At the maximum of steps the refill clock starts now, at now plus refreshSeconds, since this
  // move takes one away.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (jigsaw->getHavetimesCnt() == jigsaw->getMaxTiems()) {
    jigsaw->getUserData()->nexttime =
        std::to_string(CommUtil::getCurrentTime() + jigsaw->getUserData()->refreshSeconds);
  }
  onMobile(square);
}

void TKJigsawDlg::onMobile(int square) {
  // The target is drawn at random from the marker's existing up, down, left and right neighbours,
  // vertical ones six apart. From square 3 only 9 is a vertical candidate. square is the marker's
  // own square here, so it takes the unlocked look as the marker leaves.
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || petNode == nullptr) return;
  const KeptPage before = keep(jigsaw);
  const bool freeBefore = tutorialStepFree(jigsaw);
  const int g = petNode->getTag();
  std::vector<int> candidates;
  if (g >= 7) candidates.push_back(g - 6);
  if (g + 6 <= kSquares) candidates.push_back(g + 6);
  if ((g - 1) % kColumns != 0) candidates.push_back(g - 1);
  if (g % kColumns != 0) candidates.push_back(g + 1);
  const int target = candidates[static_cast<unsigned long>(random()) % candidates.size()];
  setKeyBackGround(square - 1);
  setKeyNowBackGround(target - 1);
  const CCPoint at = squarePosition(target);
  petNode->setPosition(CCPoint(at.x, at.y - 15));
  petNode->setTag(target);
  loadTutorials(at);
  jigsaw->addNowStep(target);
  // Decided before the target joins the unlock list, so only the first visit to a square outside
  // rest counts as first.
  const bool first = !isInPut(target) && !jigsaw->isRest();
  xunyangzhiText(std::to_string(jigsaw->addTrainingCulture(target)));
  const std::string award = jigsaw->getReward(target, first);
  if (!isInPut(target)) jigsaw->addUnLockStepList(target);
  // award is "itemId:count". An exp-item reward merges with the step's exp into one flight, so exp
  // 5 with a reward of 3 flies as 8. Any other item flies beside the exp.
  std::vector<std::string> parts = split(award, ":");
  const std::string exp = jigsaw->getExp(target);
  if (parts.size() >= 2 && parts[0] != kExpItem) {
    playAni(kExpItem, exp);
    playAni(parts[0], parts[1]);
  } else if (parts.size() >= 2) {
    playAni(kExpItem, std::to_string(atoi(exp.c_str()) + atoi(parts[1].c_str())));
  } else {
    // No reward drawn (an empty list): the experience still flies.
    playAni(kExpItem, exp);
  }
  updateDate();
  refreshKeyBtn();
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "walkTo");
  command->add("itemid", jigsaw->getAnimalId(jigsaw->getAniIndex()));
  command->add("pieceid", g);
  command->add("topiece", jigsaw->getNowStep());
  command->add("award", award);
  // Read before the step counter goes down, so only a move made with zero steps sends useCash. A
  // tutorial-free step keeps its counter.
  const bool paid = jigsaw->getHavetimesCnt() < 1;
  if (paid) command->add("useCash", 1);
  if (jigsaw->getHavetimesCnt() > 0 && !tutorialStepFree(jigsaw)) jigsaw->unaddHavetimes();
  // The move's undo puts the page back as it was before the step.
  const KeptPage after = keep(jigsaw);
  restore(jigsaw, before);
  // A refund on refusal is due only when cash was taken: a paid move outside the tutorial, 1 cash.
  sendPlay(command, paid && !freeBefore ? 1 : 0);
  restore(jigsaw, after);
}

// count is read with atoi; the flight starts at the marker, converted to world space.
void TKJigsawDlg::playAni(std::string itemId, std::string count) {
  TKGameSession* s = session();
  if (s == nullptr || petNode == nullptr) return;
  CCDictionary* reward = s->createRewardDict(itemId, atoi(count.c_str()));
  if (reward == nullptr) return;
  // Kept for the flight (its end may never come when the scene goes).
  m_flights->addObject(reward);
  CCPoint start = petNode->getPosition();
  if (CCNode* parent = petNode->getParent()) start = parent->convertToWorldSpace(start);
  BuildingUtil::buildingCollect(
      nullptr, reward,
      CCCallFuncND::create(this, callfuncND_selector(TKJigsawDlg::removeBack), reward), false,
      start);
}

void TKJigsawDlg::removeBack(CCNode*, void* data) {
  // The flight only shows the reward: the server credits it, and the move's
  // answer brings the player's figures.
  if (auto* reward = static_cast<CCDictionary*>(data)) m_flights->removeObject(reward);
}

// Buys a locked square; unlocked ones return. Unless "jigsawTip" is 1 or an exchange is available,
// the first try only opens the warning with the price, or recharge. Otherwise the square is paid
// in cash or with one exchange's worth of points, unlocked at once and sent.
void TKJigsawDlg::buySetp(int square) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr || isInPut(square)) return;
  const int price = jigsaw->getPointNum(square);
  TKStaticData* settings = TKStaticData::shared();
  if (settings->getJigSawInt("jigsawTip", 0) != 1 && jigsaw->getDuiHuangSetpCnt() < 1) {
    TKDevice::onUMEvent("Jigsaw", "clickBuyLattice");
    if (!hasCash(price)) {
      recharge();
      return;
    }
    TKJigsawWarn::shared()->onShow(price, square, 2, false);
    return;
  }
  const KeptPage before = keep(jigsaw);
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  int cash = 0;
  if (jigsaw->getDuiHuangSetpCnt() < 1) {
    if (!hasCash(price)) {
      recharge();
      return;
    }
    takeCash(price);
    cash = price;
  } else {
    // Paid with points: sendPlay gets 0 cash, so a refusal refunds nothing and only the model's
    // points are restored.
    command->add("useAward", jigsaw->getXuyangzhi());
    jigsaw->subtractionTr(jigsaw->getXuyangzhi());
    xunyangzhiText(jigsaw->getTrainingCultureCnt());
    updateDate();
  }
  jigsaw->addUnLockStepList(square);
  setKeyBackGround(square - 1);
  updateDate();
  refreshKeyBtn();
  command->setCommand(kCommand);
  command->add("action", "buyPieceByMoney");
  command->add("itemid", jigsaw->getAnimalId(jigsaw->getAniIndex()));
  command->add("pieceid", square);
  const KeptPage after = keep(jigsaw);
  restore(jigsaw, before);
  sendPlay(command, cash);
  restore(jigsaw, after);
}

// Outside replay mode this button only opens the warning with the unlock-the-rest price, or
// recharge. In replay mode the replay price is taken here and onReset resets the page.
void TKJigsawDlg::onRestClick(CCObject*, unsigned int) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  if (!isReplayMode) {
    const int need = jigsaw->getNeedPoint();
    TKDevice::onUMEvent("Jigsaw", "clickSpeed");
    if (!hasCash(need)) {
      recharge();
    } else {
      TKJigsawWarn::shared()->onShow(need, 0, 1, false);
    }
    return;
  }
  const int cost = jigsaw->getCoinNum(2) / 10;
  if (!hasCash(cost)) {
    recharge();
    return;
  }
  takeCash(cost);
  TKDevice::onUMEvent("Jigsaw", "JigsawReplayBtn");
  onReset();
}

void TKJigsawDlg::onReset() {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command != nullptr) {
    command->setCommand(kCommand);
    command->add("action", "reset");
    command->add("itemid", jigsaw->getAnimalId(jigsaw->getAniIndex()));
    // The refund on refusal equals the replay price taken in onRestClick. The local reset follows
    // sendPlay's snapshot, so a refusal brings back the page as it was before the reset.
    sendPlay(command, jigsaw->getCoinNum(2) / 10);
  }
  jigsaw->dataBaseRest();
  onLoadPuzzleData();
}

// Claims the finished animal: checks the house, adds the animal there, marks the page complete,
// sends getFinalAnimal, closes, and may open the animal book.
void TKJigsawDlg::onReceiveClick(CCObject*, unsigned int) {
  TKGameJigsaw* jigsaw = model();
  if (jigsaw == nullptr) return;
  TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse();
  TKNewAnimalHouse* houseModel = house != nullptr ? house->getHouseModel() : nullptr;
  const int capacity = houseModel != nullptr ? houseModel->getCapacity() : 0;
  const int count = houseModel != nullptr ? houseModel->getAnimalCount() : 0;
  // Without an animal house there is nowhere to put the animal yet: the
  // notice names the level the house comes at; the animal waits (the
  // server refuses it too).
  if (houseModel == nullptr) {
    TKShowScrollingText::create(PetManger::noAnimalHouseNotice(), CCPoint(0, 0), 3,
                                ccc3(0, 0, 0), 32);
    return;
  }
  // Refused when the house holds more than 9 animals over its capacity or more than 32 in all.
  // Capacity 20 with 30 animals is refused.
  if (count - capacity > 9 || count > 32) {
    const char* houseName = TKLocalization::sharedLocalization()->getRawText("newAniHouseTitle");
    TKShowScrollingText::create(TKLocalization::sharedLocalization()->getTextEx(
                                    "buildingMaxNum", houseName != nullptr ? houseName : ""),
                                CCPoint(0, 0), 3, ccc3(0, 0, 0), 32);
    return;
  }
  const KeptPage before = keep(jigsaw);
  shown(receivebtn, false);
  jigsaw->setAward();
  CommUtil::isoScrollToPos(50, 74, 0.5f);
  TKGameSession* s = session();
  if (s != nullptr) s->newPetSource = 4;
  const std::string animalId = jigsaw->getAnimalId(jigsaw->getAniIndex());
  const int id = atoi(animalId.c_str());
  // The animal keeps the character the page names (the server stores the
  // same one).
  house->addNewAnimal(id, jigsaw->getAnimalCharacter() > 0 ? jigsaw->getAnimalCharacter() : 1,
                      false);
  // Index of the animal just added, taken as the last one; a refusal takes back that index.
  const int shownIndex = houseModel->getAnimalCount() - 1;
  jigsaw->setComple(jigsaw->getAniIndex());
  TKNetCommand* command = TKNetCommand::create();
  if (command != nullptr) {
    command->setCommand(kCommand);
    command->add("action", "getFinalAnimal");
    command->add("itemid", animalId);
    command->add("dataid", std::to_string(houseModel->dataId));
    const KeptPage after = keep(jigsaw);
    restore(jigsaw, before);
    // A refusal takes the animal shown in the house off again.
    // (The house is kept alive until the answer.)
    house->retain();
    // The shared pointer releases the house's extra retain when the last copy of the undo function
    // goes.
    std::shared_ptr<TKIsoNewAnimalHouse> kept(house,
                                              [](TKIsoNewAnimalHouse* h) { h->release(); });
    sendPlay(command, 0, [kept, shownIndex]() { kept->takeBackAnimal(shownIndex); });
    restore(jigsaw, after);
  }
  close();
  // The animal-book follow-up happens only for ids in the database. The book opens 1.5 s later
  // when useGuide1 is 0.
  if (TKDatabaseDefault::shared()->objectForKey(id) == nullptr) return;
  if (TKCircusManager::turnAnimalBookTo(id)) {
    if (s != nullptr) s->updatePicture(id);
    if (s != nullptr && s->useGuide1 == 0) {
      CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
          schedule_selector(TKJigsawDlg::showAnimalBook), this, 1.5f, false);
    }
  }
}

// Runs once: it unschedules itself after showing the book.
void TKJigsawDlg::showAnimalBook(float) {
  TKPopupManager::shared()->showPopup(TKAnimalBookLayer::shared()->getPopup(), false, nullptr,
                                      nullptr, true);
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKJigsawDlg::showAnimalBook), this);
}

// -- the server's word -----------------------------------------------------------

void TKJigsawDlg::redrawIfShown() {
  // Redraws only while the dialog is loaded and is the current popup, so answers that arrive after
  // closing, or behind another popup, change only the model.
  if (getCCBLoaded() && TKPopupManager::shared()->getCurrentPopup() == this) onLoadPuzzleData();
}

// m_pending counts answers still out, which onTouchDonw waits on. A reply sets the player's
// points, coin and exp to the server's figures and hands the data to the model. A refusal runs
// undoMore, refunds cashTaken as points and restores the snapshot.
void TKJigsawDlg::sendPlay(TKNetCommand* command, int cashTaken,
                           std::function<void()> undoMore) {
  TKGameJigsaw* jigsaw = model();
  if (command == nullptr || jigsaw == nullptr) return;
  // Called with the model as it was before the move (the callers put the
  // move's changes back right after).
  const KeptPage before = keep(jigsaw);
  jigsaw->retain();
  ++m_pending;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(jigsaw);
  undo->onReply = [this, jigsaw](TKNetResult* reply) {
    if (m_pending > 0) --m_pending;
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (data == nullptr) return;
    for (const char* key : {"points", "coin", "exp"}) takeFigure(data, key);
    jigsaw->takeReply(data);
    // Redraws only when the session still holds this model, so an answer for a replaced model
    // leaves the new page alone.
    if (session() != nullptr && session()->jigsaw == jigsaw) redrawIfShown();
  };
  // A refusal, or the command dropped unsent.
  undo->onRefused = [this, jigsaw, before, cashTaken, undoMore](TKNetResult*) {
    if (m_pending > 0) --m_pending;
    if (undoMore) undoMore();
    if (cashTaken > 0) {
      if (TKPlayer* p = player()) p->updatePlayerData("points", cashTaken);
    }
    restore(jigsaw, before);
    if (session() != nullptr && session()->jigsaw == jigsaw) redrawIfShown();
  };
  undo->attachTo(command);
  jigsaw->release();
  command->doSend();
}

}  // namespace TillKeep

/*
 * Runs the treasure-box dialog: a board of kBoxes boxes opened one after another, a panel that
 * shows each opening's reward, a monkey result the player may pay cash to continue past, and a
 * final collection that hands the rewards out. The treasure controller holds the state (started,
 * reward list and count, monkey flag, box to open next). initLayerData reads that state and picks
 * the panel to show, and the controller's notifications move the board between taps. Collecting
 * applies the rewards on screen at once and records them in a Collected shared with the server
 * callbacks, which undo them on refusal or correct the purse figures on success. m_flights and
 * m_dropped track purse rewards still flying, so that undo and correction count them right.
 */
#include "View/Dlg/TKNewBox/TKNewBoxLayer.h"

#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTreasureController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "Controller/TKCircusManager.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "Model/TKNewAnimalHouse.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The hint sprite shows these in order, as "<id>.png": playHintRewardAnimation starts at the
// first, and updateSpriteFrame steps through them modulo kPets.
const int TKNewBoxLayer::kPetIds[TKNewBoxLayer::kPets] = {10100, 10037, 10101, 10036, 10045,
                                                          10049, 10051, 10052, 10102, 10103};

namespace {

const char* const kMonkeyIcon = "reward_monkey.png";
constexpr float kDesignWidth = 1024, kDesignHeight = 768;

TKTreasureController* game() { return TKTreasureController::share(); }
// Can be null; every caller checks it before touching the player.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Returns an empty string for a missing key, so concatenation and setString never receive null.
std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

// Tolerates null because any layout member may be unbound.
void shown(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void title(CCControlButton* button, const std::string& text) {
  if (button != nullptr) {
    button->setTitleForState(CCString::create(text), CCControlStateNormal);
  }
}

void fitted(CCLabelTTF* label, const char* key) {
  if (label != nullptr) UIUtil::fitlabelForHeight(label, raw(key));
}

// An entry counts as the monkey when its text contains "monkey" anywhere.
bool isMonkey(const std::string& entry) { return entry.find("monkey") != std::string::npos; }

// The image name is the number itemOf reads from the entry, followed by ".png".
std::string iconOf(const std::string& entry) {
  return std::to_string(TKTreasureController::itemOf(entry)) + ".png";
}

// Opens the recharge dialog on its cash page.
void recharge() {
  TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr,
                                      true);
}

// The confirm button's taps are complete (a first tap only arms it while
// cash is confirmed).
bool armed(TKConfirmButton* button) {
  // Returns false on the first tap of an unarmed confirm button, so the handler exits without
  // charging. A null button, or no cash confirmation, always passes.
  return button == nullptr || !TKConfirmCashLayer::needConfirm() || button->getCanhandle();
}

}  // namespace

TKNewBoxLayer* TKNewBoxLayer::s_shared = nullptr;

// Created lazily. purgePopup and the destructor both clear s_shared, so a released dialog is never
// handed out again.
TKNewBoxLayer* TKNewBoxLayer::shared() {
  if (s_shared == nullptr) s_shared = new TKNewBoxLayer();
  return s_shared;
}

// Both arrays are retained here and live until the destructor releases them.
TKNewBoxLayer::TKNewBoxLayer() {
  setCCBFileName("TKNewBoxLayer.ccbi");
  setClassName("TKNewBoxLayer");
  setOpenEffect(false);
  m_flights = CCArray::create();
  m_flights->retain();
  m_dropped = CCArray::create();
  m_dropped->retain();
}

// The progress timers and number labels were retained in createProgressBar on top of being board
// children, so their extra hold is dropped here.
TKNewBoxLayer::~TKNewBoxLayer() {
  if (s_shared == this) s_shared = nullptr;
  for (CCProgressTimer* timer : m_progressTimer) CC_SAFE_RELEASE(timer);
  for (CCLabelTTF* label : m_boxNumLb) CC_SAFE_RELEASE(label);
  CC_SAFE_RELEASE(m_hintSprite);
  CC_SAFE_RELEASE(m_flights);
  CC_SAFE_RELEASE(m_dropped);
}

// Acts only on the shared instance. It clears s_shared before releasing, so that the next shared()
// call builds a fresh dialog.
void TKNewBoxLayer::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

// resetState(0) returns the open-one button to its unarmed state. The hint sprite is made only
// once and sits 5 points above the board child tagged kBoxes, or at (0, 5) when that child is
// missing.
void TKNewBoxLayer::initialize() {
  if (m_openOneBtn != nullptr) m_openOneBtn->resetState(0);
  createProgressBar();
  if (m_FiveRewardLayer != nullptr && m_hintSprite == nullptr) {
    m_hintSprite = CCSprite::create();
    m_hintSprite->retain();
    CCNode* icon5 = m_FiveRewardLayer->getChildByTag(kBoxes);
    const CCPoint at = icon5 != nullptr ? icon5->getPosition() : CCPoint(0, 0);
    m_hintSprite->setPosition((at + CCPoint(0, 5)));
    m_FiveRewardLayer->addChild(m_hintSprite);
  }
  // The panels' shades reach far past the dialog's own 1024 x 768, so a
  // wider (or taller) window is shaded to its edges too.
  for (CCLayerColor* shade : {m_animationColor, m_monkeyColor, m_nomaColor}) {
    // Skipping shades that are already wide keeps a repeated initialize from moving them again.
    // For example, a 1024 x 768 shade at (0, 0) becomes 3072 x 2304 at (-1024, -768), so it covers
    // one design size past each edge.
    if (shade == nullptr || shade->getContentSize().width >= 3 * kDesignWidth) continue;
    shade->setPosition(shade->getPosition() - CCPoint(kDesignWidth, kDesignHeight));
    shade->setContentSize(CCSize(3 * kDesignWidth, 3 * kDesignHeight));
  }
  setTouchPriority(0);
}

// These three notifications reach the dialog only while it is in the scene, because onExit removes
// them by the same names. "canOpenTreasureState" must carry a CCInteger box number.
void TKNewBoxLayer::onEnter() {
  TKNewBoxLayerBase::onEnter();
  NotifyUtil* notify = NotifyUtil::shared();
  notify->addObserver(this, callfuncO_selector(TKNewBoxLayer::playRewardAnimation),
                      "showTreasureReward", nullptr);
  notify->addObserver(this, callfuncO_selector(TKNewBoxLayer::playCanOpenAnimation),
                      "canOpenTreasureState", nullptr);
  notify->addObserver(this, callfuncO_selector(TKNewBoxLayer::randomRewardShow), "randomReward",
                      nullptr);
}

void TKNewBoxLayer::onExit() {
  TKNewBoxLayerBase::onExit();
  NotifyUtil* notify = NotifyUtil::shared();
  notify->removeObserver(this, "showTreasureReward");
  notify->removeObserver(this, "canOpenTreasureState");
  notify->removeObserver(this, "randomReward");
}

// The panels are rebuilt from the controller's state every time the dialog becomes active.
void TKNewBoxLayer::onActive() { initLayerData(); }

// -- panels ----------------------------------------------------------------------

void TKNewBoxLayer::setTitle(const char* key) { fitted(m_title, key); }

// Each flag sets one panel's visibility. The board stays visible under every panel except the
// normal result.
void TKNewBoxLayer::showPanels(bool openOne, bool nextStage, bool animation, bool monkey,
                               bool normal) {
  shown(m_openOneLayer, openOne);
  shown(m_nextStageLayer, nextStage);
  shown(m_animationLayer, animation);
  shown(m_monkeyRewardLayer, monkey);
  shown(m_nomalRewardLayer, normal);
  // The result lays its own cards where the board's boxes stand: the board
  // steps aside (its counts showed through the shade).
  shown(m_FiveRewardLayer, !normal);
  shown(m_FIveBoxLayer, !normal);
}

// Starts fully transparent and fades to opacity 150 of 255 over 0.1 seconds, leaving a half-dark
// shade.
void TKNewBoxLayer::fadeIn(CCLayerColor* colour) {
  if (colour == nullptr) return;
  colour->setOpacity(0);
  colour->runAction(CCFadeTo::create(0.1f, 150));
}

// For example, price 5 gives "X5" followed directly by the continue text.
void TKNewBoxLayer::setMonkeyCashTitle(int price) {
  title(m_monkeyCashBtn, "X" + std::to_string(price) + raw("continue"));
}

// Order of precedence: a started round wins. Next, with reward data, the monkey result comes
// first, then a full board goes to the result panel. Otherwise the next-stage panel shows with the
// next box blinking. Without reward data the open-one panel shows. For example, count 2 without
// the monkey blinks box 3.
void TKNewBoxLayer::initLayerData() {
  hideHintSprite();
  bindTextData();
  TKTreasureController* c = game();
  if (c->getStart()) {
    bindStartData();
  } else if (c->existRewardData()) {
    if (c->getOpenMonkey()) {
      bindMonkeyRewardData();
    } else if (c->getRewardCount() == kBoxes) {
      bindAllRewardData(false);
    } else {
      bindOtherData();
      playCanOpenAnimation(CCInteger::create(c->getRewardCount() + 1));
    }
  } else {
    bindNoRewardData();
  }
  // After the panel choice, the hint cycle restarts (it hides on a full board) and opened boxes
  // lose their numbers.
  playHintRewardAnimation();
  hideNumText();
}

void TKNewBoxLayer::bindTextData() {
  setTitle("newbox_0");
  if (m_openOneCashLb != nullptr) m_openOneCashLb->setString("X3");
  if (m_openOneDIsLb != nullptr) m_openOneDIsLb->setString(raw("newbox_4").c_str());
  title(m_getOneBtn, raw("newbox_6"));
  title(m_openContinueBtn, raw("continue"));
  title(m_monkeyGetRewardBtn, raw("newbox_8"));
  title(m_endGetResultBtn, raw("get_reward"));
  title(m_monkeyCashBtn, "X3 " + raw("continue"));
  fitted(m_monkeyLb2, "newbox_2");
  fitted(m_nomalRewardDisLb, "newbox_3");
}

// Resets the board to unopened: every timer at 100, every box number visible, and every reward
// icon (tag b) and count (tag 110 + b) hidden.
void TKNewBoxLayer::bindNoRewardData() {
  showPanels(true, false, false, false, false);
  setTitle("newbox_0");
  hideHintSprite();
  playHintRewardAnimation();
  for (CCLabelTTF* number : m_boxNumLb) shown(number, true);
  for (CCProgressTimer* timer : m_progressTimer) {
    if (timer != nullptr) timer->setPercentage(100);
  }
  for (int b = 1; b <= kBoxes; ++b) {
    shown(boardChild(110 + b), false);
    shown(boardChild(b), false);
  }
}

// Hides every panel, leaving only the board, and blinks box 1 so the player taps it.
void TKNewBoxLayer::bindStartData() {
  showPanels(false, false, false, false, false);
  setTitle("newbox_1");
  playCanOpenAnimation(CCInteger::create(1));
}

void TKNewBoxLayer::bindOtherData() {
  showPanels(false, true, false, false, false);
  setTitle("newbox_1");
  bindGetRewardInfo();
}

void TKNewBoxLayer::bindAnimationData() {
  showPanels(false, false, true, false, false);
  fadeIn(m_animationColor);
}

// The continue price is the reward count plus 2, the same sum onMonkeyUseCashClick charges. With 3
// rewards it is 5.
void TKNewBoxLayer::bindMonkeyRewardData() {
  showPanels(false, false, false, true, false);
  setTitle("newbox_1");
  bindGetRewardInfo();
  setMonkeyCashTitle(game()->getRewardCount() + 2);
  fadeIn(m_monkeyColor);
  hideNumText();
}

// Each result slot k is made of the children tagged k (icon), 10 + k (count) and 110 + k. After
// the monkey's random reward, last open type % 10 picks the box: a last type of 23 gives box 3,
// whose entry at index 2 fills slot 1 alone.
void TKNewBoxLayer::bindAllRewardData(bool fromRandom) {
  showPanels(false, false, false, false, true);
  setTitle("newbox_1");
  fadeIn(m_nomaColor);
  TKTreasureController* c = game();
  auto slot = [this](int k, bool visible) {
    if (m_nomalRewardLayer == nullptr) return;
    shown(m_nomalRewardLayer->getChildByTag(k), visible);
    shown(m_nomalRewardLayer->getChildByTag(10 + k), visible);
    shown(m_nomalRewardLayer->getChildByTag(110 + k), visible);
  };
  auto fill = [this](int k, const std::string& entry) {
    if (m_nomalRewardLayer == nullptr) return;
    setIcon(dynamic_cast<CCSprite*>(m_nomalRewardLayer->getChildByTag(k)), iconOf(entry));
    if (auto* count = dynamic_cast<CCLabelTTF*>(m_nomalRewardLayer->getChildByTag(10 + k))) {
      count->setString(("x" + std::to_string(TKTreasureController::countOf(entry))).c_str());
    }
  };
  if (fromRandom) {
    const int box = c->getLastOpenType() % 10;
    fill(1, c->getRewardInfoByIndex(box - 1));
    slot(1, true);
    for (int k = 2; k <= kBoxes; ++k) slot(k, false);
    shown(m_monkeySpriteIcon, false);
  } else {
    // Otherwise one slot per opened box is shown. The monkey icon appears only when every box was
    // opened.
    const int n = c->getRewardCount();
    shown(m_monkeySpriteIcon, n == kBoxes);
    for (int k = 1; k <= kBoxes; ++k) {
      if (k <= n) fill(k, c->getRewardInfoByIndex(k - 1));
      slot(k, k <= n);
    }
  }
  // Also refreshes the board behind the panel.
  bindGetRewardInfo();
}

// Answers "randomReward" with the single random reward.
void TKNewBoxLayer::randomRewardShow(CCObject*) { bindAllRewardData(true); }

// -- the buttons -----------------------------------------------------------------

bool TKNewBoxLayer::panelShown() const {
  // True while any overlay panel is up. Box taps and close are ignored then, so the board behind
  // cannot be used.
  return (m_animationLayer != nullptr && m_animationLayer->isVisible()) ||
         (m_nomalRewardLayer != nullptr && m_nomalRewardLayer->isVisible()) ||
         (m_monkeyRewardLayer != nullptr && m_monkeyRewardLayer->isVisible());
}

// Short cash opens recharge and charges nothing. Otherwise the price leaves the purse at once, the
// server is told through costCashServices, and box 1 starts blinking.
void TKNewBoxLayer::onOpenOneClick(CCObject*, unsigned int) {
  if (!armed(m_openOneBtn)) return;
  if (m_openOneBtn != nullptr) m_openOneBtn->resetState(0);
  TKPlayer* p = player();
  if (p == nullptr) return;
  if (p->points < kStartPrice) {
    recharge();
    return;
  }
  p->updatePlayerData("points", -kStartPrice);
  game()->costCashServices(1, kStartPrice);
  bindStartData();
}

// Hides the next-stage panel, asks the server to open the box as a normal opening, and stops every
// blinking highlight. The outcome arrives later through the notifications.
void TKNewBoxLayer::openNext(int box) {
  shown(m_nextStageLayer, false);
  game()->openTreasureServices(box, false);
  for (int b = 1; b <= kBoxes; ++b) {
    if (CCNode* highlight = boardChild(10 + b)) highlight->stopAllActions();
  }
}

void TKNewBoxLayer::onBoxClick(CCObject* sender, unsigned int) {
  if (panelShown()) return;
  auto* box = dynamic_cast<CCNode*>(sender);
  // Only the box whose tag equals the controller's current index opens; taps on any other box do
  // nothing.
  if (box == nullptr || box->getTag() != game()->getOpenCurrentBoxIndex()) return;
  openNext(box->getTag());
}

// Opens the current box directly, with no tag check.
void TKNewBoxLayer::onOpenContinueClick(CCObject*, unsigned int) {
  openNext(game()->getOpenCurrentBoxIndex());
}

void TKNewBoxLayer::onGetOneClick(CCObject*, unsigned int) { bindAllRewardData(false); }

// Same confirm and recharge flow as opening. The price n + 2 is taken locally and then passed with
// the monkey opening to the server. For example, 2 rewards cost 4.
void TKNewBoxLayer::onMonkeyUseCashClick(CCObject*, unsigned int) {
  if (!armed(m_monkeyCashBtn)) return;
  if (m_monkeyCashBtn != nullptr) m_monkeyCashBtn->resetState(0);
  TKPlayer* p = player();
  if (p == nullptr) return;
  const int n = game()->getRewardCount();
  const int price = n + 2;
  if (p->points < price) {
    recharge();
    return;
  }
  p->updatePlayerData("points", -price);
  game()->openTreasureServices(n, true, price);
}

void TKNewBoxLayer::onMonkeyGetRewardClick(CCObject*, unsigned int) { game()->randomSerives(); }

void TKNewBoxLayer::onCloseBtnClick(CCObject*, unsigned int) {
  if (panelShown()) return;
  close();
}

// If canGetReward refuses, the dialog just closes and nothing is handed out. Otherwise rewards are
// applied at once, the controller's data is cleared and the board reset without waiting for the
// server.
void TKNewBoxLayer::onEndGetResultBtnClick(CCObject*, unsigned int) {
  TKTreasureController* c = game();
  // In this method, shown names the shared record, not the visibility helper. Each server callback
  // holds its own copy of the pointer, so the record lives until the answer arrives.
  auto shown = std::make_shared<Collected>();
  if (c->getOpenMonkey()) {
    if (!c->canGetReward(true)) {
      close();
      return;
    }
    const int box = c->getLastOpenType() % 10;
    // The monkey hands out only the entry its box picks. The reward flies from that box when it is
    // 1 to 4, otherwise from box 3.
    handOut(c->getRewardInfoByIndex(box - 1), box >= 1 && box <= 4 ? box : 3, *shown);
  } else {
    if (!c->canGetReward(false)) {
      close();
      return;
    }
    for (int k = 1; k <= c->getRewardCount(); ++k) {
      handOut(c->getRewardInfoByIndex(k - 1), k, *shown);
    }
  }
  // The first callback undoes the collection through takeBack; the second passes the reply
  // dictionary to takeFigures.
  c->getRewardServices(
      1, this, [this, shown]() { takeBack(*shown); },
      [this](CCDictionary* data) { takeFigures(data); });
  c->clearRewardData();
  bindNoRewardData();
}

// What one collection handed out before the server's answer.
struct TKNewBoxLayer::Collected {
  // Animals put in the house: the house (retained) and their places.
  std::vector<std::pair<TKIsoNewAnimalHouse*, int>> animals;
  // Package goods and decorations, put in as their flights started.
  std::vector<std::pair<std::string, int>> package;
  std::vector<int> decorations;
  // Purse rewards (retained dictionaries): credited when they land.
  std::vector<CCDictionary*> purses;

  Collected() = default;
  // Copies are forbidden because the destructor releases the retained houses and dictionaries; a
  // copy would release them twice.
  Collected(const Collected&) = delete;
  Collected& operator=(const Collected&) = delete;
  // takeBack empties animals after releasing each house, so only what it left is released here.
  // Purses are never emptied, so their hold is always dropped here.
  ~Collected() {
    for (auto& a : animals) a.first->release();
    for (CCDictionary* d : purses) d->release();
  }
};

namespace {
// The purse fields that both undo and correction walk; takeFigures reads the matching player
// fields.
const char* const kPurseKeys[] = {"points", "coin", "exp"};
}  // namespace

// Undoes a refused collection. Animals are removed and their houses released, then the list is
// cleared. Package counts are subtracted. displayDecoration runs for each recorded decoration. A
// purse reward still flying moves to m_dropped so rewardbackFunc discards it. A landed one has
// each nonzero amount subtracted.
void TKNewBoxLayer::takeBack(Collected& shown) {
  // Newest first, so that the places of the others stay right.
  for (auto it = shown.animals.rbegin(); it != shown.animals.rend(); ++it) {
    it->first->takeBackAnimal(it->second);
    it->first->release();
  }
  shown.animals.clear();
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  if (s != nullptr) {
    for (const auto& item : shown.package) s->updatePackageItemCountById(item.first, -item.second);
  }
  shown.package.clear();
  if (TKPlayer* p = player()) {
    for (int id : shown.decorations) p->displayDecoration(id);
  }
  shown.decorations.clear();
  for (CCDictionary* reward : shown.purses) {
    if (m_flights->containsObject(reward)) {
      // Still flying: it lands as nothing.
      m_dropped->addObject(reward);
      m_flights->removeObject(reward);
      continue;
    }
    TKPlayer* p = player();
    if (p == nullptr) continue;
    for (const char* key : kPurseKeys) {
      const CCString* amount = dynamic_cast<CCString*>(reward->objectForKey(key));
      if (amount != nullptr && amount->intValue() != 0) p->updatePlayerData(key, -amount->intValue());
    }
  }
}

// For each purse key in the reply, the server's figure is the target. Amounts still flying are
// added when they land, so the screen is moved to target minus flying. Example: server coin 500,
// 40 flying, screen 450 gives +10, ending at 500 after landing.
void TKNewBoxLayer::takeFigures(CCDictionary* data) {
  TKPlayer* p = player();
  if (p == nullptr || data == nullptr) return;
  for (const char* key : kPurseKeys) {
    auto* text = dynamic_cast<CCString*>(data->objectForKey(key));
    if (text == nullptr || text->m_sString.empty()) continue;
    // Rewards still flying are counted as they land.
    int flying = 0;
    for (unsigned i = 0; i < m_flights->count(); ++i) {
      auto* reward = static_cast<CCDictionary*>(m_flights->objectAtIndex(i));
      if (auto* amount = dynamic_cast<CCString*>(reward->objectForKey(key))) {
        flying += amount->intValue();
      }
    }
    const int shownValue = std::string(key) == "points" ? p->points
                           : std::string(key) == "coin" ? p->coin
                                                        : p->exp;
    // Zero is skipped so that no update is issued when the screen already agrees.
    const int delta = text->intValue() - flying - shownValue;
    if (delta != 0) p->updatePlayerData(key, delta);
  }
}

// Entries without ":" are ignored. An item the database knows as an animal goes straight into the
// pet house, with no flight. Its place is recorded as the house's count minus one, the house is
// retained, and the animal book opens when turnAnimalBookTo allows.
void TKNewBoxLayer::handOut(const std::string& entry, int box, Collected& shown) {
  const size_t colon = entry.find(':');
  if (colon == std::string::npos) return;
  const std::string itemId = entry.substr(0, colon);
  const int count = TKTreasureController::countOf(entry);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId)) !=
      nullptr) {
    const int id = TKTreasureController::itemOf(entry);
    const int character = PetManger::shared()->getAnimalPropertyType();
    if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
      house->addNewAnimal(id, character, false);
      if (TKNewAnimalHouse* model = house->getHouseModel()) {
        house->retain();
        shown.animals.emplace_back(house, model->getAnimalCount() - 1);
      }
    }
    TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
    if (TKCircusManager::turnAnimalBookTo(id)) {
      if (session != nullptr) session->updatePicture(id);
      TKPopupManager::shared()->showPopup(book->getPopup(), false, nullptr, nullptr, true);
    }
    return;
  }
  // Non-animal rewards need a session. Package items are recorded only when the reward's package
  // dictionary names the item. A dictionary that is neither package nor decoration is treated as a
  // purse and retained. Every one of them flies from the box to its landing.
  if (session == nullptr) return;
  CCDictionary* reward = session->createRewardDict(itemId, count);
  if (auto* items = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"))) {
    if (items->objectForKey(itemId) != nullptr) shown.package.emplace_back(itemId, count);
  } else if (reward->objectForKey("decoration") != nullptr) {
    shown.decorations.push_back(TKTreasureController::itemOf(entry));
  } else {
    reward->retain();
    shown.purses.push_back(reward);
  }
  m_flights->addObject(reward);
  BuildingUtil::buildingCollect(
      nullptr, reward,
      CCCallFuncND::create(this, callfuncND_selector(TKNewBoxLayer::rewardbackFunc), reward), true,
      boxWorldPosition(box));
}

// Three cases at landing: a dropped reward removes its icon and credits nothing; a reward no
// longer in m_flights is ignored; otherwise the reward is credited through the session.
void TKNewBoxLayer::rewardbackFunc(CCNode* icon, void* data) {
  auto* reward = static_cast<CCDictionary*>(data);
  if (reward != nullptr && m_dropped->containsObject(reward)) {
    // Its collection was refused: nothing lands.
    m_dropped->removeObject(reward);
    if (icon != nullptr) icon->removeFromParentAndCleanup(true);
    return;
  }
  if (reward == nullptr || !m_flights->containsObject(reward)) return;
  // The flight list's hold passes to the landing, which lets go of it (one
  // release more here freed the reward while others still held it).
  reward->retain();
  m_flights->removeObject(reward);
  if (TKGameSession* session = TKGameObjectManager::shared()->getSession()) {
    session->layerAddValueForPlayer(icon, reward);
  } else {
    // Without a session this balances the retain above.
    reward->release();
  }
}

// -- the board -------------------------------------------------------------------

CCNode* TKNewBoxLayer::boardChild(int tag) const {
  // Returns null whenever the board is unbound.
  return m_FiveRewardLayer != nullptr ? m_FiveRewardLayer->getChildByTag(tag) : nullptr;
}

CCProgressTimer* TKNewBoxLayer::getProgressTimer(int box) const {
  // Boxes are numbered from 1; any number outside 1 to kBoxes gives null.
  return box >= 1 && box <= kBoxes ? m_progressTimer[box - 1] : nullptr;
}

CCLabelTTF* TKNewBoxLayer::getBoxNumber(int box) const {
  // Only boxes before the last have a number label, because createProgressBar makes none for the
  // last box.
  return box >= 1 && box < kBoxes ? m_boxNumLb[box - 1] : nullptr;
}

// The flight start for a box: its button in world space, or the origin when the button is missing.
CCPoint TKNewBoxLayer::boxWorldPosition(int box) const {
  CCNode* button = m_FIveBoxLayer != nullptr ? m_FIveBoxLayer->getChildByTag(box) : nullptr;
  if (button == nullptr) return CCPoint(0, 0);
  return m_FIveBoxLayer->convertToWorldSpace(button->getPosition());
}

// Leaves the old frame in place when the image cannot be found.
void TKNewBoxLayer::setIcon(CCSprite* sprite, const std::string& image) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(image.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}

// Creates only empty slots, so a repeated initialize adds nothing twice. Each bar sits 4 points
// below its box button.
void TKNewBoxLayer::createProgressBar() {
  if (m_FiveRewardLayer == nullptr) return;
  TKTextureController* sheets = TKTextureController::shared();
  for (int k = 1; k <= kBoxes; ++k) {
    CCNode* button = m_FIveBoxLayer != nullptr ? m_FIveBoxLayer->getChildByTag(k) : nullptr;
    const CCPoint at = button != nullptr ? button->getPosition() : CCPoint(0, 0);
    CCSprite* icon = sheets->createSpriteTryFromSheet(k < kBoxes ? "other_icon.png" : "last_icon.png");
    if (icon != nullptr && m_progressTimer[k - 1] == nullptr) {
      CCProgressTimer* timer = CCProgressTimer::create(icon);
      timer->setType(kCCProgressTimerTypeBar);
      // Midpoint x 0 with a horizontal change rate fills the bar from the left, so 10 percent
      // shows the left tenth.
      timer->setMidpoint(CCPoint(0, 1));
      timer->setBarChangeRate(CCPoint(1, 0));
      timer->setPercentage(100);
      timer->setPosition((at + CCPoint(0, -4)));
      timer->retain();
      m_progressTimer[k - 1] = timer;
      m_FiveRewardLayer->addChild(timer);
    }
    if (k < kBoxes && m_boxNumLb[k - 1] == nullptr) {
      CCLabelTTF* number = CCLabelTTF::create(std::to_string(k).c_str(), "SecOrigBB.ttf", 30);
      number->setColor(ccWHITE);
      number->setPosition(at);
      number->retain();
      m_boxNumLb[k - 1] = number;
      m_FiveRewardLayer->addChild(number);
      // This colour replaces the white set at creation.
      number->setColor(ccc3(255, 214, 49));
    }
  }
}

// Opened boxes get their timer at 10 percent and their icon shown; the others stay at 100 with no
// icon. Counts are hidden first and shown again only for non-monkey entries, so a monkey box gets
// the monkey icon at half scale while its "x1" stays hidden.
void TKNewBoxLayer::bindGetRewardInfo() {
  TKTreasureController* c = game();
  const int n = c->getRewardCount();
  for (int k = 1; k <= kBoxes; ++k) {
    if (CCProgressTimer* timer = m_progressTimer[k - 1]) timer->setPercentage(k <= n ? 10 : 100);
    shown(boardChild(110 + k), false);
    // A box not opened yet shows no reward.
    shown(boardChild(k), k <= n);
  }
  for (int k = 1; k <= n && k <= kBoxes; ++k) {
    const std::string entry = c->getRewardInfoByIndex(k - 1);
    auto* icon = dynamic_cast<CCSprite*>(boardChild(k));
    auto* count = dynamic_cast<CCLabelTTF*>(boardChild(110 + k));
    if (!isMonkey(entry)) {
      setIcon(icon, iconOf(entry));
      if (icon != nullptr) icon->setScale(1.0f);
      if (count != nullptr) {
        count->setString(("x" + std::to_string(TKTreasureController::countOf(entry))).c_str());
        count->setVisible(true);
      }
    } else {
      if (count != nullptr) count->setString("x1");
      setIcon(icon, kMonkeyIcon);
      if (icon != nullptr) icon->setScale(0.5f);
    }
  }
}

void TKNewBoxLayer::hideNumText() {
  const int n = game()->getRewardCount();
  // Numbers show only for boxes not yet opened. With 2 rewards, numbers from box 3 on remain.
  for (int k = 1; k < kBoxes; ++k) shown(m_boxNumLb[k - 1], k > n);
}

// Stops and hides the blinking highlights tagged 10 + b; m_hintSprite itself is left running.
void TKNewBoxLayer::hideHintSprite() {
  for (int b = 1; b <= kBoxes; ++b) {
    if (CCNode* highlight = boardChild(10 + b)) {
      highlight->stopAllActions();
      highlight->setVisible(false);
    }
  }
}

// A missing or non-integer argument means box 1. The next-stage panel is hidden for box 1 so the
// tap goes to the box itself. The highlight blinks 5 times every 2 seconds until openNext or
// hideHintSprite stops it.
void TKNewBoxLayer::playCanOpenAnimation(CCObject* object) {
  auto* number = dynamic_cast<CCInteger*>(object);
  const int box = number != nullptr ? number->getValue() : 1;
  hideHintSprite();
  bindOtherData();
  if (box == 1) shown(m_nextStageLayer, false);
  if (CCNode* highlight = boardChild(10 + box)) {
    highlight->setVisible(true);
    highlight->runAction(CCRepeatForever::create(CCBlink::create(2.0f, 5)));
  }
}

// Hidden when the board is full. Otherwise the first pet restarts, with a 2 second fade in and a 2
// second fade out. updateSpriteFrame then chains itself, so the cycle runs until the sprite's
// actions are stopped.
void TKNewBoxLayer::playHintRewardAnimation() {
  if (m_hintSprite == nullptr) return;
  if (game()->getRewardCount() == kBoxes) {
    m_hintSprite->setVisible(false);
    return;
  }
  m_hintSprite->stopAllActions();
  m_hintSprite->setVisible(true);
  m_hintPicture = std::to_string(kPetIds[0]) + ".png";
  setIcon(m_hintSprite, m_hintPicture);
  m_hintSprite->runAction(CCSequence::create(
      CCFadeIn::create(2.0f), CCFadeOut::create(2.0f),
      CCCallFunc::create(this, callfunc_selector(TKNewBoxLayer::updateSpriteFrame)), nullptr));
}

void TKNewBoxLayer::updateSpriteFrame() {
  if (m_hintSprite == nullptr) return;
  // m_hintIndex is never reset, so after a restart the cycle carries on from where it last was.
  ++m_hintIndex;
  m_hintSprite->stopAllActions();
  m_hintPicture = std::to_string(kPetIds[m_hintIndex % kPets]) + ".png";
  setIcon(m_hintSprite, m_hintPicture);
  m_hintSprite->runAction(CCSequence::create(
      CCFadeIn::create(2.0f), CCFadeOut::create(2.0f),
      CCCallFunc::create(this, callfunc_selector(TKNewBoxLayer::updateSpriteFrame)), nullptr));
}

// The reward count already includes the box just opened, so its icon goes to tag n and its count
// to 110 + n. The timer drops from 100 to 30 in 0.3 seconds, shows the reward panel, then finishes
// at 10, the level bindGetRewardInfo uses for opened boxes.
void TKNewBoxLayer::playRewardAnimation(CCObject*) {
  playHintRewardAnimation();
  hideHintSprite();
  TKTreasureController* c = game();
  const int n = c->getRewardCount();
  const std::string last = c->getOpenReward();
  if (auto* count = dynamic_cast<CCLabelTTF*>(boardChild(110 + n))) {
    if (c->getOpenMonkey()) {
      count->setString("x 1");
      count->setVisible(false);
    } else {
      count->setString(("x " + std::to_string(TKTreasureController::countOf(last))).c_str());
      count->setVisible(true);
    }
  }
  if (c->getOpenMonkey()) setMonkeyCashTitle(n + 2);
  const std::string image = c->getOpenMonkey() ? std::string(kMonkeyIcon) : iconOf(last);
  if (auto* icon = dynamic_cast<CCSprite*>(boardChild(n))) {
    icon->setVisible(true);
    setIcon(icon, image);
    icon->setScale(isMonkey(image) ? 0.5f : 1.0f);
  }
  if (CCProgressTimer* timer = getProgressTimer(n)) {
    timer->stopAllActions();
    timer->runAction(CCSequence::create(
        CCProgressFromTo::create(0.3f, 100, 30),
        CCCallFunc::create(this, callfunc_selector(TKNewBoxLayer::showRewardAnimation)),
        CCProgressFromTo::create(0.1f, 30, 10), nullptr));
  } else {
    // No timer exists for n outside 1 to kBoxes, so the panel shows at once.
    showRewardAnimation();
  }
  hideNumText();
}

// The reward pulses to 1.2 times its size and back. The rainbow grows 1.3 times while turning 90
// degrees, then reverses, and stopAnimation runs once it finishes, about 1 second later. Without a
// rainbow, a 1 second delay on the dialog calls it instead.
void TKNewBoxLayer::showRewardAnimation() {
  bindAnimationData();
  TKTreasureController* c = game();
  const std::string last = c->getOpenReward();
  std::string image, text;
  if (c->getOpenMonkey()) {
    image = kMonkeyIcon;
    text = "x 1";
    setMonkeyCashTitle(c->getRewardCount() + 2);
    shown(m_rewardNum, false);
  } else {
    image = iconOf(last);
    text = "x " + std::to_string(TKTreasureController::countOf(last));
    shown(m_rewardNum, true);
  }
  setIcon(m_rewardSprite, image);
  if (m_rewardNum != nullptr) m_rewardNum->setString(text.c_str());
  if (m_rewardSprite != nullptr) {
    m_rewardSprite->stopAllActions();
    m_rewardSprite->setScale(1.0f);
    CCActionInterval* grow = CCScaleBy::create(0.5f, 1.2f);
    // The reverse of a scale by 1.2 scales by 1 / 1.2, returning the sprite to its size.
    m_rewardSprite->runAction(CCSequence::create(grow, grow->reverse(), nullptr));
  }
  CCFiniteTimeAction* end = CCCallFunc::create(this, callfunc_selector(TKNewBoxLayer::stopAnimation));
  if (_rainbow != nullptr) {
    _rainbow->stopAllActions();
    _rainbow->setScale(1.0f);
    CCActionInterval* turn =
        CCSpawn::create(CCScaleBy::create(0.5f, 1.3f), CCRotateBy::create(0.5f, 90.0f), nullptr);
    _rainbow->runAction(CCSequence::create(turn, turn->reverse(), end, nullptr));
  } else {
    runAction(CCSequence::create(CCDelayTime::create(1.0f), end, nullptr));
  }
}

// Chooses what follows the reward panel: the monkey panel, the result panel once more than 4
// rewards exist, or the next box blinking.
void TKNewBoxLayer::stopAnimation() {
  if (m_rewardSprite != nullptr) m_rewardSprite->stopAllActions();
  if (_rainbow != nullptr) _rainbow->stopAllActions();
  TKTreasureController* c = game();
  if (c->getOpenMonkey()) {
    bindMonkeyRewardData();
  } else if (c->getRewardCount() > 4) {
    bindAllRewardData(false);
  } else {
    playCanOpenAnimation(CCInteger::create(c->getRewardCount() + 1));
  }
}

void TKNewBoxLayer::onAnimationBtnClick(CCObject*, unsigned int) {
  // Without a rainbow the end waits on the dialog itself.
  if (_rainbow == nullptr) stopAllActions();
  // With a rainbow, stopAnimation stops it itself, so the pending end callback cannot run a second
  // time.
  stopAnimation();
}

}  // namespace TillKeep

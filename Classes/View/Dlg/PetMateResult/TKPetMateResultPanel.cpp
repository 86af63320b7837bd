/*
 * Runs the breeding result popup as one shared panel. onActive reads the young item ids from the
 * pet manager's ':'-separated children text and sets up one or two boxes, depending on the
 * manager's twin value. Box clicks reveal the young, and collect either sends at once, offers the
 * second young for cash, or sends and closes after a delay. doGetResultcmd sends the doBorn
 * command and adds the young locally before any reply arrives. It attaches an undo that puts the
 * house, children text, twin value, price and parents' mateState back if the server refuses.
 */
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKPetNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one panel that shared() makes. It is cleared by the destructor or by purgePopup, so shared()
// builds a fresh panel next time.
TKPetMateResultPanel* s_panel = nullptr;

const int kActIdle = 5;
// Temperament property rows sit at this id plus the temperament, so temperament 3 reads row 90003.
const int kFirstProperty = 90000;
const float kSlowCloseDelay = 2.0f;
const float kRainbowTurnSeconds = 1.0f;
const float kRainbowTurnDegrees = 180.0f;
// A second young whose row has mate_level at or above this value is offered for cash instead of
// being given.
const int kTwinMateLevel = 2;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// The tutorial counts as running only when there is a session and its useGuide1 is non-zero.
bool tutorialRuns() { return session() != nullptr && session()->useGuide1 != 0; }

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// A missing text key leaves the label empty, so setString is never handed null.
void setText(CCLabelTTF* label, const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  if (label != nullptr) label->setString(raw != nullptr ? raw : "");
}

// Stops earlier actions first, so repeated calls never stack rotations. The result is a steady 180
// degrees per second that runs until stopSpin.
void spin(CCNode* rainbow) {
  if (rainbow == nullptr) return;
  rainbow->stopAllActions();
  rainbow->runAction(
      CCRepeatForever::create(CCRotateBy::create(kRainbowTurnSeconds, kRainbowTurnDegrees)));
}

void stopSpin(CCNode* rainbow) {
  if (rainbow != nullptr) rainbow->stopAllActions();
}

// The sprite is still created when root is null and is returned unattached. With a root it is
// scaled, placed over `at` and added to the root.
CCSprite* boxSprite(CCNode* root, const char* frame, float scale, CCNode* at) {
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(frame);
  if (sprite == nullptr || root == nullptr) return sprite;
  sprite->setScale(scale);
  if (at != nullptr) {
    // The box's place in the layout root's space.
    sprite->setPosition(root->convertToNodeSpace(
        at->getParent() != nullptr ? at->getParent()->convertToWorldSpace(at->getPosition())
                                   : at->getPosition()));
  }
  root->addChild(sprite);
  return sprite;
}

// The young's skeleton, mirrored, in the box's layer.
void showYoung(CCLayer* layer, int itemId) {
  if (layer == nullptr) return;
  // Clears the previous young so that a reopened panel shows only the current one.
  layer->removeAllChildrenWithCleanup(true);
  TKAnimalDefault* row = TKModelRows::animal(itemId);
  TKPetNode* node = TKPetNode::create();
  if (node == nullptr) return;
  // An item id with no animal row still gets a node, with an empty name.
  node->setState("Little_", row != nullptr ? row->name : std::string(), kActIdle, true, nullptr);
  node->setScaleX(-1.0f);
  layer->addChild(node);
}

// Prefers the nested "data" dictionary when the result has one, and otherwise uses the top-level
// result data.
CCDictionary* replyData(TKNetResult* result) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d != nullptr) {
    if (auto* inner = dynamic_cast<CCDictionary*>(d->objectForKey("data"))) d = inner;
  }
  return d;
}

// The temperament (1 to 5) the server drew for the young, or 0.
int characterOf(CCDictionary* data) {
  auto* s = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("character")) : nullptr;
  if (s == nullptr) return 0;
  const std::string text = s->getCString();
  // Only a single digit from 1 to 5 is accepted. "7", "12" or "" give 0, which the reply handler
  // treats as no temperament.
  if (text.size() != 1 || text[0] < '1' || text[0] > '5') return 0;
  return text[0] - '0';
}

// Gives animal `index` of `house` the temperament `character`: its text
// and, when it is on the farm, its model.
void setCharacter(TKNewAnimalHouse* house, int index, int character) {
  // Records are ':'-separated strings whose sixth field holds the temperament. For example,
  // "a:b:c:d:e:0" with character 4 becomes "a:b:c:d:e:4". Records with fewer than six fields stay
  // as they are.
  CCArray* records = house->getAnimalArray();
  if (records == nullptr || index < 0 || index >= static_cast<int>(records->count())) return;
  auto* text = dynamic_cast<CCString*>(records->objectAtIndex(index));
  if (text == nullptr) return;
  std::vector<std::string> fields;
  CommUtil::splitStr(text->getCString(), ":", fields);
  if (fields.size() < 6) return;
  fields[5] = std::to_string(character);
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i > 0 ? ":" : "") + fields[i];
  records->replaceObjectAtIndex(index, CCString::create(joined));
  // Only the on-farm view that matches this house and index gets the new property row. Views
  // flagged by getIsFAni or getIsFMateAni are skipped.
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    TKNewAnimal* model = view != nullptr ? view->getNewAnimal() : nullptr;
    if (model != nullptr && model->getNewHouse() == house && model->dataId == index &&
        !model->getIsFAni() && !model->getIsFMateAni()) {
      model->setAnimalProperty(TKModelRows::animalProperty(kFirstProperty + character));
    }
  }
}

// Takes animals `from`.. of `house` off the farm and out of the house.
void removeYoungFrom(TKNewAnimalHouse* house, int from) {
  PetManger* manager = PetManger::shared();
  // Walks from the last record down to `from`, so each removal never shifts an index still to be
  // visited.
  for (int index = house->getAnimalCount() - 1; index >= from; --index) {
    TKIsoNewAnimal* found = nullptr;
    CCArray* views = manager->getAnimalList();
    for (unsigned int i = 0; i < views->count() && found == nullptr; ++i) {
      auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
      TKNewAnimal* model = view != nullptr ? view->getNewAnimal() : nullptr;
      if (model != nullptr && model->getNewHouse() == house && model->dataId == index &&
          !model->getIsFAni() && !model->getIsFMateAni()) {
        found = view;
      }
    }
    if (found != nullptr) {
      // Held across deletanimal and the detach, so the view stays alive until both calls have
      // finished.
      found->retain();
      manager->deletanimal(found);
      found->removeFromParentAndCleanup(true);
      found->release();
    }
    // On a friend's farm the manager leaves the player's own house alone.
    if (house->getAnimalCount() > index) house->removepet(index);
  }
}

}  // namespace

TKPetMateResultPanel* TKPetMateResultPanel::shared() {
  // Created on first use and not autoreleased here; purgePopup is what releases it.
  if (s_panel == nullptr) s_panel = new TKPetMateResultPanel();
  return s_panel;
}

TKPetMateResultPanel* TKPetMateResultPanel::current() { return s_panel; }

TKPetMateResultPanel::TKPetMateResultPanel() {
  setCCBFileName("animalresultpanel.ccbi");
  setClassName("TKPetMateResultPanel");
  setMaskType(1);
}

TKPetMateResultPanel::~TKPetMateResultPanel() {
  if (s_panel == this) s_panel = nullptr;
}

void TKPetMateResultPanel::purgePopup() {
  // Only the shared panel releases itself; any other instance ignores the call.
  if (s_panel != this) return;
  s_panel = nullptr;
  release();
}

void TKPetMateResultPanel::setViewData(float scale, CCPoint point) {
  viewScale = scale;
  viewPoint = point;
}

int TKPetMateResultPanel::childId(size_t i) const {
  // An index past the list gives 0. With only one young in the text, childId(1) is 0.
  return i < children.size() ? CommUtil::toInt(children[i]) : 0;
}

void TKPetMateResultPanel::initialize() {
  setText(m_noneedlabel, "mateHouse_nothanks");
  setText(m_oklabel, "mateHouse_Gain");
  setText(m_buylabel, "mateHouse_Gain");
  setText(m_chooseTitle, "mateHouse_Name");
  // Rainbows and lids are extra sprites laid over the two box layers. They are made once here and
  // reused by every onActive.
  CCNode* root = getDisplyObject();
  rainbowOne = boxSprite(root, "Rainbow.png", 1.5f, m_leftLayer);
  rainbowTwo = boxSprite(root, "Rainbow.png", 1.5f, m_rightLayer);
  lidOne = boxSprite(root, "gai.png", 1.0f, m_leftLayer);
  lidTwo = boxSprite(root, "gai.png", 1.0f, m_rightLayer);
}

void TKPetMateResultPanel::onActive() {
  if (m_doblebutton != nullptr) m_doblebutton->resetState(1.0f);
  // Per-showing state is reset here because the shared panel is reused across matings.
  twinBought = false;
  bookReplacedPanel = false;
  twinPrice = 0;
  chooseState = 0;
  PetManger* manager = PetManger::shared();
  children.clear();
  const std::string text = manager->getChildrenData();
  if (!text.empty()) CommUtil::splitStr(text, ":", children);
  // A twin value of 0 offers only box one. Box two counts as opened, its rainbow is hidden and its
  // lid is disabled but left visible. Any other value sets both boxes spinning and unopened.
  if (manager->getGet_twin() == 0) {
    boxOneOpened = false;
    boxTwoOpened = true;
    show(rainbowTwo, false);
    stopSpin(rainbowTwo);
    if (lidTwo != nullptr) CommUtil::disableSprite(lidTwo);
    spin(rainbowOne);
  } else {
    spin(rainbowOne);
    spin(rainbowTwo);
    show(rainbowTwo, true);
    if (lidTwo != nullptr) CommUtil::enableSprite(lidTwo);
    boxOneOpened = false;
    boxTwoOpened = false;
  }
  show(rainbowOne, true);
  show(lidTwo, true);
  show(lidOne, true);
  // Both young are built now, but their layers stay hidden until a box click or collect reveals
  // them.
  showYoung(m_leftLayer, childId(0));
  showYoung(m_rightLayer, childId(1));
  show(m_leftLayer, false);
  show(m_rightLayer, false);
  showChooseState();
}

void TKPetMateResultPanel::showChooseState() {
  show(m_okLayer, false);
  // chooseState 1 is the twin offer. The price group shows only while the right layer is visible,
  // and the price is the second young's cash_out.
  if (chooseState == 1) {
    show(m_cashLayer, m_rightLayer != nullptr && m_rightLayer->isVisible());
    TKAnimalDefault* second = TKModelRows::animal(childId(1));
    if (m_pointLabel != nullptr) {
      m_pointLabel->setString(std::to_string(second != nullptr ? second->cash_out : 0).c_str());
    }
  } else {
    show(m_cashLayer, false);
  }
}

void TKPetMateResultPanel::onclickOneHandler(CCObject*, unsigned int) {
  // The left layer is revealed before the opened check, so a repeated click still shows it.
  show(m_leftLayer, true);
  if (boxOneOpened) return;
  stopSpin(rainbowOne);
  show(lidOne, false);
  show(rainbowOne, false);
  boxOneOpened = true;
  // Once both boxes are open the collect group appears. It shifts 200 to the left when the right
  // layer is hidden, as happens with a single young.
  if (boxTwoOpened && m_okLayer != nullptr) {
    m_okLayer->setVisible(true);
    const bool both = m_rightLayer != nullptr && m_rightLayer->isVisible();
    m_okLayer->setPositionX(both ? 0.0f : -200.0f);
  }
}

void TKPetMateResultPanel::onclickTwoHandler(CCObject*, unsigned int) {
  if (boxTwoOpened) return;
  show(m_rightLayer, true);
  stopSpin(rainbowTwo);
  show(lidTwo, false);
  show(rainbowTwo, false);
  boxTwoOpened = true;
  if (boxOneOpened && m_okLayer != nullptr) {
    m_okLayer->setVisible(true);
    m_okLayer->setPositionX(0.0f);
  }
}

void TKPetMateResultPanel::onfreePushHanderClick(CCObject*, unsigned int) {
  PetManger* manager = PetManger::shared();
  // Nothing happens while the house is full.
  if (manager->isHouseFull(false)) return;
  // A twin value of 2, as onBuyTwinClick sets it, means the twin is paid for, so the panel sends
  // and closes at once.
  if (manager->getGet_twin() == 2) {
    doGetResultcmd();
    close();
    return;
  }
  TKAnimalDefault* second = TKModelRows::animal(childId(1));
  // A second young with mate_level 2 or more is offered for cash and nothing is sent yet.
  // Otherwise both layers show, the command goes out and the panel closes 2 seconds later.
  if (second != nullptr && second->mate_level >= kTwinMateLevel) {
    show(m_rightLayer, true);
    chooseState = 1;
    showChooseState();
  } else {
    show(m_leftLayer, true);
    show(m_rightLayer, true);
    show(m_okLayer, false);
    doGetResultcmd();
    scheduleOnce(schedule_selector(TKPetMateResultPanel::slowClose), kSlowCloseDelay);
  }
  // In both branches box two's lid and rainbow go away.
  stopSpin(rainbowTwo);
  show(lidTwo, false);
  show(rainbowTwo, false);
}

void TKPetMateResultPanel::onBuyTwinClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // When confirmation is required, a tap from any sender other than a confirm button in its handle
  // state is ignored.
  if (TKConfirmCashLayer::needConfirm() && (button == nullptr || !button->getCanhandle())) return;
  if (button != nullptr) button->resetState(0);
  // The price is read back from the label that showChooseState filled. Text that is negative or
  // not a number gives 0.
  const int price = m_pointLabel != nullptr ? std::max(0, std::atoi(m_pointLabel->getString())) : 0;
  TKPlayer* me = player();
  if (me == nullptr) return;
  // Too few points opens the recharge popup and leaves the twin unbought.
  if (me->points < price) {
    TKPopupManager::shared()->showPopup(TKRechargeLayer::shared()->setShowCash(), true, nullptr,
                                        nullptr, true);
    return;
  }
  // The cash is spent before the server answers; the undo built in doGetResultcmd refunds
  // twinPrice if the server refuses.
  me->updateCashAndCoin(price, 0);
  twinBought = true;
  twinPrice = price;
  PetManger::shared()->setGet_twin(2);
  show(m_cashLayer, false);
  doGetResultcmd();
  close();
}

void TKPetMateResultPanel::onNoNeedHandlerClick(CCObject*, unsigned int) {
  doGetResultcmd();
  close();
}

void TKPetMateResultPanel::onCloseButtonClick(CCObject*, unsigned int) { close(); }

void TKPetMateResultPanel::doGetResultcmd() {
  PetManger* manager = PetManger::shared();
  NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(1));
  const bool friendFarm = visiting();
  const int twin = manager->getGet_twin();
  TKIsoNewAnimalHouse* houseView = manager->getIsoNewAnimalHouse();
  // On a friend's farm the manager's home data id is used. At home it is the mate house model's
  // data id, or 0 when there is none.
  int dataId = manager->getAniHomeDataId();
  if (!friendFarm) {
    dataId = houseView != nullptr && houseView->getHouseModel() != nullptr
                 ? houseView->getHouseModel()->dataId
                 : 0;
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  command->add("action", "doBorn");
  // getTwin carries the twin value only when the player bought the twin, and is 0 otherwise.
  command->add("getTwin", twinBought ? twin : 0);
  command->add("dataid", dataId);

  // What a refusal puts back.
  TKNewAnimalHouse* target = nullptr;
  // The young go into the manager's home on a friend's farm and into the mate house model at home.
  // countBefore marks where the new records begin.
  if (houseView != nullptr)
    target = friendFarm ? manager->getAniHome() : houseView->getHouseModel();
  const int countBefore = target != nullptr ? target->getAnimalCount() : 0;
  const std::string childrenBefore = manager->getChildrenData();
  const std::string friendMateBefore = manager->getFriendMateId();
  const int paid = twinBought ? twinPrice : 0;
  // Each parent's mateState is saved so that a refusal can restore it.
  std::vector<std::pair<TKNewAnimal*, int>> parents;
  for (TKIsoPet* view : {manager->getpet1(), manager->getpet2()}) {
    auto* model = view != nullptr ? dynamic_cast<TKNewAnimal*>(view->getModel()) : nullptr;
    if (model != nullptr) parents.emplace_back(model, model->mateState);
  }

  std::vector<int> young;
  young.push_back(childId(0));
  // A non-zero twin value adds the second young. With 0, only childId(0) is sent and added.
  if (twin > 0) young.push_back(childId(1));
  const int property = manager->getAnimalPropertyType();
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  // Reset so that a page chosen during an earlier showing is not shown again.
  bookAnimalId = 0;
  // One young: its new book page is shown once the panel has closed.
  if (young.size() == 1 && book->flipToNeedPage(std::to_string(young[0]))) {
    if (session() != nullptr) session()->updatePicture(young[0]);
    bookAnimalId = young[0];
  }
  // The young come out beside the mate house: the first and the second
  // newborn each have their place.
  if (houseView != nullptr) {
    for (std::size_t i = 0; i < young.size(); ++i) {
      if (TKModelRows::animal(young[i]) == nullptr) continue;
      // newPetSource is set to 5 before the first young and 6 before the second. Ids with no
      // animal row are skipped.
      if (session() != nullptr) session()->newPetSource = i == 0 ? 5 : 6;
      houseView->addNewAnimal(young[i], property, friendFarm);
    }
  }
  // Twins: the book opens at once at the page of the one new to it.
  if (young.size() > 1) {
    // The second young is checked first. Only the first young the book still needs a page for is
    // used, and then the loop stops.
    for (int id : {young[1], young[0]}) {
      if (!book->flipToNeedPage(std::to_string(id))) continue;
      if (session() != nullptr) session()->updatePicture(id);
      // During the tutorial the page is updated but the book is not shown.
      if (!tutorialRuns()) {
        // Showing the book closes this panel.
        bookReplacedPanel = true;
        TKPopupManager::shared()->showPopup(book->getPopup(), false, nullptr, nullptr, true);
      }
      break;
    }
  }

  TKCommandUndo* undo = TKCommandUndo::create();
  // The house and parents are handed to the undo because the callbacks below hold raw pointers to
  // them.
  if (target != nullptr) undo->keep(target);
  for (const auto& p : parents) undo->keep(p.first);
  // On refusal, records from countBefore onward are removed and the children text and friend mate
  // id are restored. The twin value returns to what it was, or to 0 if a twin was paid for, and
  // that price is refunded. Every parent's mateState is reset, then animalMateHouse is posted.
  undo->onRefused = [target, countBefore, childrenBefore, friendMateBefore, twin, paid,
                     parents](TKNetResult*) {
    PetManger* pets = PetManger::shared();
    if (target != nullptr) removeYoungFrom(target, countBefore);
    pets->setChildrenData(childrenBefore);
    pets->setFriendMateId(friendMateBefore);
    pets->setGet_twin(paid > 0 ? 0 : twin);
    if (paid > 0 && player() != nullptr) player()->updateCashAndCoin(-paid, 0);
    for (const auto& p : parents) p.first->mateState = p.second;
    NotifyUtil::shared()->postNotification("animalMateHouse");
  };
  // Captures no panel pointer, so a reply that arrives after the panel is gone still works.
  undo->onReply = [target, countBefore](TKNetResult* result) {
    // Each young the server let be born scores one in a running
    // animal-mate event (the server counts them too).
    auto* young = replyData(result) != nullptr
                      ? dynamic_cast<CCString*>(replyData(result)->objectForKey("young"))
                      : nullptr;
    TKGlobalActivityController* events = TKGlobalActivityController::shared();
    if (young != nullptr && events->bExistMateActivity()) {
      std::vector<std::string> born;
      // The list is ','-separated and empty entries are not counted, so "12,,15" scores 2.
      CommUtil::splitStr(young->getCString(), ",", born);
      events->addMateActMyScore(static_cast<int>(
          std::count_if(born.begin(), born.end(), [](const std::string& b) { return !b.empty(); })));
    }
    // The temperament the server drew counts.
    const int character = characterOf(replyData(result));
    // Every record added since countBefore gets the same temperament.
    if (target == nullptr || character == 0) return;
    for (int index = countBefore; index < target->getAnimalCount(); ++index) {
      setCharacter(target, index, character);
    }
  };
  undo->attachTo(command);
  command->doSend();

  // chooseState is reset so that the next showChooseState hides the price group.
  chooseState = 0;
  manager->bornComplete();
}

void TKPetMateResultPanel::close() {
  stopSpin(rainbowOne);
  stopSpin(rainbowTwo);
  // The tutorial notification is posted on every close call, including ones that return early
  // below.
  if (tutorialRuns()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("getLittlePig"));
  }
  // Guards against a second close, such as slowClose firing after a button has already closed the
  // panel.
  if (isClosing()) return;
  if (bookReplacedPanel) {
    // Closed already when the book took its place.
    bookReplacedPanel = false;
    return;
  }
  TKPopup::close();
}

void TKPetMateResultPanel::slowClose(float) {
  close();
  // Shows the book page that doGetResultcmd picked for a single young, unless none was picked or
  // the tutorial is running. The id is cleared so the page shows only once.
  if (bookAnimalId == 0 || tutorialRuns()) return;
  bookAnimalId = 0;
  TKPopupManager::shared()->showPopup(TKAnimalBookLayer::shared()->getPopup(), false, nullptr,
                                      nullptr, true);
}

}  // namespace TillKeep

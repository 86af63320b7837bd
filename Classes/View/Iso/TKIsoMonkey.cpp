/*
 * The map view of the monkey thief, which drives a TKMonkeyNode skeleton and sends one
 * "MonkeyCommand" to the server. setCurBuilding places it and marks the building, and initSkin
 * builds the skeleton. The skeleton's end-of-animation callback, onPlayComplete, moves it along:
 * APPEAR leads to IDLE, CATCH sends the arrest and loops INCAGE, and DRIVEN or DISAPPEAR take it
 * off the map. onFingerOver and buyNeedSourceBack spend energy, a net or cash on screen and record
 * the amounts. onSuccess clears those amounts and either keeps the reward for the cage bubble or
 * flies it at once. onFail hands the recorded amounts back. rewardIcon and rewardFly read the
 * server's reward and accept only digit strings.
 */
#include "View/Iso/TKIsoMonkey.h"

#include <cctype>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMonkeyManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Widget/TKMonkeyNode.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCCallFunc;
using engine2d::CCCallFuncND;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSprite;
using engine2d::CCString;

namespace TillKeep {

namespace {

// The bounds of the monkey's tap area, around its feet.
const float kTapSize = 112;
// initSkin uses this as the content offset of the kTapSize square tap area, so that the square
// sits around the feet and not at the view's point.
const CCPoint kTapOffset(-63, 85);
// The skeleton stands this far below the view's point.
const CCPoint kNodeAt(0, -30);

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void floatText(const std::string& message) {
  TKShowScrollingText::create(message, CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

std::string text(const char* key) {
  // A key with no localized text shows as itself, so a missing entry still shows something on
  // screen.
  const char* found = TKLocalization::sharedLocalization()->getRawText(key);
  return found != nullptr ? found : key;
}

std::string textOf(CCDictionary* dict, const char* key) {
  // A null dictionary, a missing key, or a value that is not a CCString all give "".
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return value != nullptr ? value->m_sString : "";
}

// Digits only, not empty: the server's ids and amounts become image names
// and numbers, so nothing else is taken.
bool digits(const std::string& s) {
  // The nine-digit cap keeps std::stoi inside int: the largest accepted value, 999,999,999, is
  // below 2,147,483,647.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    // The cast to unsigned char keeps std::isdigit defined for chars with the high bit set.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "id:count" with both numbers; false otherwise.
bool splitItems(const std::string& items, std::string& id, int& count) {
  // Only the first colon splits the text. "350001:3" gives id "350001" and count 3. "1:2:3" fails
  // because "2:3" is not digits, and "7:0" fails because the count must be positive.
  const size_t colon = items.find(':');
  if (colon == std::string::npos) return false;
  id = items.substr(0, colon);
  const std::string n = items.substr(colon + 1);
  if (!digits(id) || !digits(n)) return false;
  count = std::stoi(n);
  return count > 0;
}

}  // namespace

// If init fails the object is deleted at once; otherwise it is handed back autoreleased with its
// class name set.
TKIsoMonkey* TKIsoMonkey::create() {
  auto* view = new TKIsoMonkey();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoMonkey");
  return view;
}

// Every setState call passes this skeleton name.
TKIsoMonkey::TKIsoMonkey() : skeletonName("Monkey") {}

TKIsoMonkey::~TKIsoMonkey() {
  // The monkey mark is cleared before the building is released, so a building that outlives the
  // monkey does not keep the mark.
  if (curBuilding != nullptr) curBuilding->aimedByThief = false;
  CC_SAFE_RELEASE(curBuilding);
  CC_SAFE_RELEASE(arrestReward);
}

bool TKIsoMonkey::init() {
  TKIsoEntity::init();
  return true;
}

int TKIsoMonkey::getState() const {
  return monkeyNode != nullptr ? monkeyNode->getState() : TKMonkeyNode::APPEAR;
}

int TKIsoMonkey::buildingDataId() const { return curBuilding != nullptr ? curBuilding->dataId : 0; }

// Without a building the monkey stands at (1,1). With one it takes the cell just past the
// building's far corner: a 2×3 building at (10,20) puts it at (12,23). A missing row or a
// non-positive width or height counts as 1. The monkey always covers a single cell.
void TKIsoMonkey::getIsoRect(TKRect& rect) {
  rect.x = 1;
  rect.y = 1;
  if (curBuilding != nullptr) {
    TKBuildingDefault* row = curBuilding->buildingRow;
    const int w = row != nullptr && row->gridWidth > 0 ? row->gridWidth : 1;
    const int h = row != nullptr && row->gridHeight > 0 ? row->gridHeight : 1;
    rect.x = curBuilding->isoX + w;
    rect.y = curBuilding->isoY + h;
  }
  rect.width = 1;
  rect.height = 1;
}

void TKIsoMonkey::setCurBuilding(TKEntity* building) {
  // The new building is retained before the old one is released, so passing the same building
  // again cannot free it. In that case its mark is cleared and then set again.
  CC_SAFE_RETAIN(building);
  if (curBuilding != nullptr) curBuilding->aimedByThief = false;
  CC_SAFE_RELEASE(curBuilding);
  curBuilding = building;
  if (curBuilding != nullptr) curBuilding->aimedByThief = true;
  // The monkey's own model only tells where it stands; it claims no tiles.
  TKRect r;
  getIsoRect(r);
  // The previous model is swapped for a fresh one that holds only the standing cell; the view
  // keeps its own reference to it.
  TKEntity* model = TKEntity::create();
  model->isoX = r.x;
  model->isoY = r.y;
  model->retain();
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  setPosition(TKMap::gridToOpengl(r.x, r.y));
}

bool TKIsoMonkey::checkOver(int gx, int gy) {
  // A cell counts as over the monkey when that cell's screen point lies inside the view's bound
  // box.
  return getBoundBox().containsPoint(TKMap::gridToOpengl(gx, gy));
}

void TKIsoMonkey::initSkin() {
  // Calling this a second time does nothing, so only one skeleton node is ever built.
  if (monkeyNode != nullptr) return;
  monkeyNode = TKMonkeyNode::create();
  if (monkeyNode == nullptr) return;
  monkeyNode->setPlayCompleteFunc(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoMonkey::onPlayComplete), nullptr));
  // APPEAR plays once without looping, so its end reaches onPlayComplete, which switches to the
  // looping IDLE.
  monkeyNode->setState(skeletonName, TKMonkeyNode::APPEAR, false);
  monkeyNode->setPosition(kNodeAt);
  addChild(monkeyNode);
  const CCPoint at = getPosition();
  setDisplayContentRect(CCRect(at.x, at.y, kTapSize, kTapSize));
  setContentPositionOffset(kTapOffset.x, kTapOffset.y, true);
  renderClip();
  TKIsoEntity::initSkin();
}

void TKIsoMonkey::play(int state, bool loop) {
  if (monkeyNode != nullptr) monkeyNode->setState(skeletonName, state, loop);
}

// CATCH ending is what sends the arrest, so the net only reaches the server after the catch
// animation. DRIVEN and DISAPPEAR end by taking the monkey off the map. Looping states never
// report an end here.
void TKIsoMonkey::onPlayComplete(CCObject* state) {
  auto* finished = dynamic_cast<CCInteger*>(state);
  if (finished == nullptr) return;
  switch (finished->getValue()) {
    case TKMonkeyNode::APPEAR:
      play(TKMonkeyNode::IDLE, true);
      break;
    case TKMonkeyNode::CATCH:
      doSendCmd("arrest", buildingDataId());
      play(TKMonkeyNode::INCAGE, true);
      break;
    case TKMonkeyNode::DRIVEN:
    case TKMonkeyNode::DISAPPEAR:
      leaveMap();
      break;
    default:
      break;
  }
}

void TKIsoMonkey::leaveMap() {
  runAction(CCCallFunc::create(this, callfunc_selector(TKIsoMonkey::onLeave)));
}

void TKIsoMonkey::onLeave() {
  TKMonkeyManager* manager = TKMonkeyManager::shared();
  // The manager stops only while this view is still its monkey, so a late callback from a replaced
  // monkey leaves the current one alone.
  if (manager->getMonkey() == this) manager->stop();
}

void TKIsoMonkey::onClick() {
  // A caged monkey tapped before the arrest reply only shows a waiting text. Once the reward has
  // arrived, the tap flies it off and plays DISAPPEAR.
  if (getState() == TKMonkeyNode::INCAGE) {
    if (arrestReward == nullptr) {
      floatText(text("monkeyWaitReply"));
    } else {
      addReward(arrestReward);
      // The reward leaves its bubble for the HUD.
      if (monkeyNode != nullptr) monkeyNode->removeChildByTag(kBubbleTag, true);
      play(TKMonkeyNode::DISAPPEAR, false);
    }
  }
  // The state is read again here. After DISAPPEAR has started the monkey is no longer IDLE, so the
  // same tap cannot also open the monkey board.
  if (getState() == TKMonkeyNode::IDLE) ClickTips::shared()->showMonkeyTip(this);
}

void TKIsoMonkey::onFingerOver() {
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  // Only a GameTool dragged onto this very monkey while it idles is handled.
  if (tool == nullptr || getState() != TKMonkeyNode::IDLE || tool->target != this) return;
  // The cursor holds the only references of the dragged tool and of its
  // count badge: both kept while they are used.
  struct Hold {
    engine2d::CCObject* object;
    explicit Hold(engine2d::CCObject* o) : object(o) { CC_SAFE_RETAIN(object); }
    ~Hold() { CC_SAFE_RELEASE(object); }
  } holdTool(tool), holdCount(tool->countLabel);
  // The cursor is removed before the sent check, so the dragged tool disappears even when no
  // command can go out.
  CursorController::shared()->removeCursor();
  if (isCmdSent) return;
  TKPlayer* me = player();
  TKGameSession* game = session();
  // Driving off costs kDriveEnergy at once. spentEnergy remembers that amount so onFail can give
  // it back. The energy is also shown flying into the building as an input list.
  if (tool->kind == kHandTool) {
    if (me == nullptr) return;
    if (me->visitEnergy < kDriveEnergy) {
      floatText(text("energNotEnough"));
      Gui::shared()->showEnergyRemind();
      return;
    }
    play(TKMonkeyNode::DRIVEN, false);
    me->updatePlayerData("visitEnerge", -kDriveEnergy);
    spentEnergy = kDriveEnergy;
    CCArray* inputs = CCArray::create();
    inputs->addObject(CCString::createWithFormat("100034:%d", kDriveEnergy));
    inputs->retain();  // let go by the input flight's last step
    BuildingUtil::buildingInput(
        this, inputs,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), inputs));
    doSendCmd("driven", buildingDataId());
  } else if (tool->kind == kNetTool) {
    if (game == nullptr || !game->packageItemIsEnough(kNetItem, 1)) {
      CCDictionary* lack = CCDictionary::create();
      lack->setObject(CCString::create("1"), kNetItem);
      TKWarnLayer::shared()->show(this, lack, true, false);
      return;
    }
    // The badge shows the count less one because the package is only lowered on the next line.
    if (tool->countLabel != nullptr) {
      tool->countLabel->setString(
          std::to_string(game->getItemCountInPackageById(kNetItem) - 1).c_str());
    }
    game->updatePackageItemCountById(kNetItem, -1);
    spentNets = 1;
    userCash = 0;
    // The arrest command is not sent here; onPlayComplete sends it when CATCH ends.
    play(TKMonkeyNode::CATCH, false);
  } else {
    return;
  }
  if (ClickTips* menu = ClickTips::peek()) menu->close();
}

void TKIsoMonkey::buyNeedSourceBack() {
  // The shortage warning has taken the net's price in cash.
  TKItemDefault* net = TKModelRows::item(kNetItem);
  // The net's cash price is recorded so that a refused arrest can return it. A missing row or a
  // non-positive price records 0.
  spentCash = net != nullptr && net->cash_cost > 0 ? net->cash_cost : 0;
  // userCash goes to the server with the arrest to tell it the net was bought with cash.
  userCash = 1;
  play(TKMonkeyNode::CATCH, false);
  if (ClickTips* menu = ClickTips::peek()) menu->close();
}

CCArray* TKIsoMonkey::currentActionTools() {
  // The result has the form [[icon name, tool kind, icon name, tool kind], []]: the hand and the
  // net with their tool kinds, and an empty second list.
  CCArray* tools = CCArray::create();
  tools->addObject(CCString::create("catchHand"));
  tools->addObject(CCInteger::create(kHandTool));
  tools->addObject(CCString::create(kNetItem));
  tools->addObject(CCInteger::create(kNetTool));
  CCArray* result = CCArray::create();
  result->addObject(tools);
  result->addObject(CCArray::create());
  return result;
}

void TKIsoMonkey::doSendCmd(std::string action, int dataid) {
  // isCmdSent is reset only by dispose, so a monkey sends at most one command. lastAction tells
  // the answer handlers whether it was an arrest.
  if (isCmdSent) return;
  lastAction = action;
  isCmdSent = true;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("MonkeyCommand");
  command->add("action", action);
  command->add("dataid", dataid);
  command->add("userCash", userCash);
  // The callbacks keep the view alive until the answer.
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoMonkey::onSuccess), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoMonkey::onFail), nullptr));
  command->doSend();
}

void TKIsoMonkey::onSuccess(CCObject* result) {
  auto* answer = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = answer != nullptr ? answer->getResultData() : nullptr;
  auto* rewards =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("rewards")) : nullptr;
  // The spent amounts are cleared before anything else, so a later failure cannot refund what the
  // server accepted.
  spentEnergy = spentNets = spentCash = 0;
  if (rewards == nullptr) return;
  // An arrest keeps the reward and shows it in the cage bubble until the monkey is tapped; a
  // drive-off flies the reward at once.
  if (lastAction == "arrest") {
    CC_SAFE_RETAIN(rewards);
    CC_SAFE_RELEASE(arrestReward);
    arrestReward = rewards;
    initNpcTip();
  } else {
    addReward(rewards);
  }
}

void TKIsoMonkey::onFail(CCObject*) {
  TKPlayer* me = player();
  if (me != nullptr && spentEnergy > 0) me->updatePlayerData("visitEnerge", spentEnergy);
  // The recorded cash is passed to updateCashAndCoin with its sign flipped.
  if (me != nullptr && spentCash > 0) me->updateCashAndCoin(-spentCash, 0);
  TKGameSession* game = session();
  if (game != nullptr && spentNets > 0) game->updatePackageItemCountById(kNetItem, spentNets);
  spentEnergy = spentNets = spentCash = 0;
  // A caged monkey with no reward to come would wait for ever: it goes.
  if (lastAction == "arrest" && monkeyNode != nullptr) play(TKMonkeyNode::DISAPPEAR, false);
}

std::string TKIsoMonkey::getItemIdFromReward(CCDictionary* reward) { return rewardIcon(reward); }

std::string TKIsoMonkey::rewardIcon(CCDictionary* reward) {
  const std::string type = textOf(reward, "type");
  // An item reward shows the digits before its colon, or "" when they are not all digits. "points"
  // has its own fixed icon, and every other type, including a missing one, gets the second fixed
  // icon.
  if (type == "item") {
    const std::string items = textOf(reward, "items");
    const std::string id = items.substr(0, items.find(':'));
    return digits(id) ? id : "";
  }
  if (type == "points") return "100020";
  return "100021";
}

void TKIsoMonkey::initNpcTip() {
  const std::string id = getItemIdFromReward(arrestReward);
  if (id.empty() || monkeyNode == nullptr) return;
  TKTextureController* textures = TKTextureController::shared();
  CCSprite* bubble = textures->createSpriteTryFromSheet("NpcTip.png");
  CCSprite* icon = textures->createSpriteTryFromSheet((id + ".png").c_str());
  if (bubble == nullptr) return;
  // Any earlier bubble is removed first, so there is never more than one. The reward icon is
  // optional and the bubble shows without it.
  if (CCNode* old = monkeyNode->getChildByTag(kBubbleTag)) old->removeFromParentAndCleanup(true);
  const engine2d::CCSize size = bubble->getContentSize();
  if (icon != nullptr) {
    icon->setScale(0.4f);
    icon->setPosition(CCPoint(size.width * 0.25f + 30, size.height * 0.25f + 30));
    bubble->addChild(icon);
  }
  const CCPoint at = monkeyNode->getPosition();
  bubble->setPosition(CCPoint(at.x + monkeyNode->getWidth() + 56,
                              monkeyNode->getHeight() - at.y + 50));
  monkeyNode->addChild(bubble, 0, kBubbleTag);
}

// An item reward becomes {"packageReward": {id: count}}. "points" and "coin" read their amount
// under the key named by the type: {"type": "coin", "coin": "50"} gives {"coin": "50"}. Anything
// that fails the digit checks gives null.
CCDictionary* TKIsoMonkey::rewardFly(CCDictionary* reward) {
  const std::string type = textOf(reward, "type");
  CCDictionary* fly = CCDictionary::create();
  if (type == "item") {
    std::string id;
    int count = 0;
    if (splitItems(textOf(reward, "items"), id, count)) {
      CCDictionary* package = CCDictionary::create();
      package->setObject(CCString::createWithFormat("%d", count), id.c_str());
      fly->setObject(package, "packageReward");
    }
  } else if (type == "points" || type == "coin") {
    const std::string amount = textOf(reward, type.c_str());
    if (digits(amount)) fly->setObject(CCString::create(amount), type);
  }
  return fly->count() > 0 ? fly : nullptr;
}

void TKIsoMonkey::addReward(CCDictionary* reward) {
  CCDictionary* fly = rewardFly(reward);
  if (fly == nullptr) return;
  fly->retain();  // let go when the flight lands (addValueForPlayer)
  // Package items go into the package as they set off: the landing credits
  // only the player's own values.
  BuildingUtil::buildingCollect(
      this, fly,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), fly), true,
      CCPoint(0, 0));
}

// The play-complete callback is cleared before the skeleton is disposed, so no onPlayComplete can
// reach a disposed view.
void TKIsoMonkey::dispose() {
  isCmdSent = false;
  if (curBuilding != nullptr) curBuilding->aimedByThief = false;
  CC_SAFE_RELEASE_NULL(curBuilding);
  if (monkeyNode != nullptr) {
    monkeyNode->setPlayCompleteFunc(nullptr);
    monkeyNode->dispose();
    monkeyNode = nullptr;
  }
  TKIsoEntity::dispose();
  CC_SAFE_RELEASE_NULL(arrestReward);
}

}  // namespace TillKeep

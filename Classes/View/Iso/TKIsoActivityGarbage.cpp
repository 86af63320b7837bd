/*
 * Drives an event tree on the farm stage from its placement to its removal. A placement search
 * picks a free cell for a new tree, and taps and held tools either ask friends for help or cut the
 * tree with its input item. A cut sends a "MushroomCmd", plays the destroy animation, then flies
 * the rewards and removes the view. The model's helpedState steers each step (0: help can be
 * asked, 1: help asked, 2: a helper's head shows and the owner's tap collects, 3: only the item
 * tool), and isDestroying blocks taps while a cut is under way.
 */
#include "View/Iso/TKIsoActivityGarbage.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKActivityGarbages.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Uid of the neighbour on whose farm a visitor's tap never cuts.
const int kNpcFarm = 3006;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// 0 when no neighbour is set.
int neighbourUid() {
  TKPlayer* owner = TKGameController::shared()->getNeighbor();
  return owner != nullptr ? owner->gameuid : 0;
}
std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Null when no tool is held or when the held tool is no GameTool.
GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}
bool isMushroom(const std::string& name) {
  return name == "MushroomTree1" || name == "MushroomTree2";
}
// Tool lists are flat: each tool takes two entries, its name and then its kind.
void addPair(CCArray* list, const std::string& name, int kind) {
  list->addObject(CCString::create(name));
  list->addObject(CCInteger::create(kind));
}

}  // namespace

// A failed init frees the view at once; otherwise the caller gets an autoreleased view.
TKIsoActivityGarbage* TKIsoActivityGarbage::create() {
  auto* view = new TKIsoActivityGarbage();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoActivityGarbage");
  return view;
}

TKIsoActivityGarbage::TKIsoActivityGarbage() {
  CCNode* skin = CCNode::create();
  setSkin(skin);
  // The brand layer is added after the skin, so at equal z-order signs and heads draw over the
  // tree.
  addChild(skin);
  brandLayer = CCNode::create();
  addChild(brandLayer);
}

TKIsoActivityGarbage::~TKIsoActivityGarbage() { CC_SAFE_RELEASE(friendHeadNode); }

TKActivityGarbages* TKIsoActivityGarbage::getGarbage() {
  return dynamic_cast<TKActivityGarbages*>(m_model);
}

// -- placement ----------------------------------------------------------------------

void TKIsoActivityGarbage::placementFootprint(int& width, int& height) {
  // The placement row sizes the search; a configuration whose row of that id
  // is no event tree sizes it by the largest event tree.
  width = height = 1;
  // Row "700001" alone decides when it is an event tree, with each side raised to at least 1.
  // Otherwise the sides are the maxima over the group: trees of 2x2 and 3x1 give 3x2.
  if (auto* row = dynamic_cast<TKActivityGarbageDefault*>(
          TKDatabaseDefault::shared()->objectForKey("700001"))) {
    width = std::max(1, row->gridWidth);
    height = std::max(1, row->gridHeight);
    return;
  }
  const std::vector<TKDBBaseDefault*>* rows =
      TKDatabaseDefault::shared()->rowsOfGroup("ActivityGarbage");
  for (size_t i = 0; rows != nullptr && i < rows->size(); ++i) {
    if (auto* row = dynamic_cast<TKActivityGarbageDefault*>((*rows)[i])) {
      width = std::max(width, row->gridWidth);
      height = std::max(height, row->gridHeight);
    }
  }
}

// Tests every cell of the footprint starting at cell. A missing tile ends the test at once with
// -1, and an owned tile or a row past 69 marks it blocked. A 2x2 footprint fits at y 68 (rows 68
// and 69) but not at y 69, which reaches row 70.
int TKIsoActivityGarbage::checkPosition(CCPoint cell) {
  int w = 1, h = 1;
  placementFootprint(w, h);
  const int x0 = static_cast<int>(cell.x);
  const int y0 = static_cast<int>(cell.y);
  bool blocked = false;
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      TKTile* tile = TKTileManager::shared()->getTile(x0 + i, y0 + j, 1);
      if (tile == nullptr) return -1;
      if (tile->getOwner() != nullptr || y0 + j > 69) blocked = true;
    }
  }
  return blocked ? -1 : 1;
}

namespace {
// Shared by every tree; null lets the random search run.
CCPoint (*g_positionSource)() = nullptr;
}  // namespace

void TKIsoActivityGarbage::setPositionSource(CCPoint (*source)()) { g_positionSource = source; }

CCPoint TKIsoActivityGarbage::getActivityGarbagePosition() {
  if (g_positionSource != nullptr) return g_positionSource();
  int w = 1, h = 1;
  placementFootprint(w, h);
  // a and b bound the random start, keeping the footprint plus 6 columns and the footprint plus 30
  // rows inside the map's maximum.
  const int a = TKMap::MAPTILE_MAX_X - 6 - w;
  const int b = TKMap::MAPTILE_MAX_Y - 30 - h;
  const float r1 = static_cast<float>(std::rand());
  const float r2 = static_cast<float>(std::rand());
  const int x0 = static_cast<int>(static_cast<float>(a) * (r1 / 2147483648.0f));
  const int y0 = static_cast<int>(static_cast<float>(b) * (r2 / 2147483648.0f));
  const CCPoint first(static_cast<float>(x0), static_cast<float>(y0));
  // The random cell is used when it is free. Otherwise the search walks right of it on row 0, then
  // left of it down to column 1 on the start's row, and returns the first free cell.
  if (checkPosition(first) == 1) return first;
  if (a - x0 >= 1) {
    for (int x = x0 + 1; x <= a - 1; ++x) {
      const CCPoint cell(static_cast<float>(x), 0.0f);
      if (checkPosition(cell) == 1) return cell;
    }
  }
  if (x0 > 0) {
    for (int x = x0 - 1; x >= 1; --x) {
      const CCPoint cell(static_cast<float>(x), static_cast<float>(y0));
      if (checkPosition(cell) == 1) return cell;
    }
  }
  // Fixed cell when every probe fails.
  return CCPoint(54, -8);
}

// -- picture and sign -----------------------------------------------------------------

void TKIsoActivityGarbage::initSkin() {
  TKActivityGarbages* model = getGarbage();
  TKActivityGarbageDefault* row = model != nullptr ? model->activityGarbageRow : nullptr;
  // Without a row or a skin nothing is drawn, yet the brand and the base skin are still set up.
  if (row != nullptr && m_skin != nullptr) {
    CCSprite* picture = CommUtil::imageToSprite((row->name + "_1_SW.png").c_str(), false);
    if (picture != nullptr) {
      std::vector<int> p;
      for (const std::string& part : row->assetposinfoVec) p.push_back(CommUtil::toInt(part));
      // A placement list shorter than four numbers is padded with zeros, so p[0] to p[3] are
      // always valid.
      p.resize(std::max<size_t>(p.size(), 4), 0);
      const CCSize size = picture->getContentSize();
      picture->setAnchorPoint(CCPoint(0.5f, 0));
      // The picture hangs from its bottom centre: a 100x80 picture with offsets {10, 20, 5, 0}
      // sits at (50 + 5 - 10, 20 - 0 - 80) = (45, -60).
      picture->setPosition(CCPoint(size.width / 2 + p[2] - p[0], p[1] - p[3] - size.height));
      m_skin->addChild(picture);
      setPosition(TKMap::gridToOpengl(model->isoX, model->isoY));
      setDisplayContentSize(picture, true);
    }
  }
  readyToUpdateBrand();
  TKIsoEntity::initSkin();
}

void TKIsoActivityGarbage::readyToUpdateBrand() {
  // Only states 1 and 2 carry a sign; any other state clears an old one, as after an undone ask
  // for help.
  if (m_model != nullptr && (m_model->helpedState == 1 || m_model->helpedState == 2)) {
    initBrand();
  } else {
    brandLayer->removeAllChildrenWithCleanup(true);
  }
}

void TKIsoActivityGarbage::initBrand() {
  // Cleared first so that repeated calls never stack signs.
  brandLayer->removeAllChildrenWithCleanup(true);
  TKActivityGarbages* model = getGarbage();
  if (model == nullptr) return;
  if (model->helpedState == 2) {
    // A visitor sees no helper's head; the owner sees it centred on the skin.
    if (visiting()) return;
    const CCPoint at = m_skin != nullptr ? m_skin->getPosition() : CCPoint(0, 0);
    const CCSize size = m_skin != nullptr ? m_skin->getContentSize() : CCSize(0, 0);
    BuildingUtil::addHelperHead(brandLayer, friendHeadNode, model->helpedUid,
                                CCPoint(at.x + size.width / 2, at.y + size.height / 2));
  } else if (model->helpedState == 1) {
    // The horn sign once friends have been asked, else the relive sign.
    BuildingUtil::addHelpSign(
        brandLayer, model->hasAskedFriends >= 1 ? "210001_horn" : "MushroomTree_relive",
        CCPoint(0, 0));
  }
}

// -- taps and tools -------------------------------------------------------------------

void TKIsoActivityGarbage::onClick() {
  TKActivityGarbages* model = getGarbage();
  // A dataId below 1 or a cut under way makes the tap do nothing.
  if (model == nullptr || model->dataId < 1 || isDestroying) return;
  const std::string name = model->activityGarbageRow != nullptr ? model->activityGarbageRow->name : "";
  if (isMushroom(name)) TKAudioEngine::shared()->playEffect("TreeClick", false);
  // The click sound plays even when the level check then stops the tap.
  if (levelCheck_function(5, text("levelInfo_garbage"))) return;
  if (visiting()) {
    // A visitor can only cut a tree in state 1, and never on the kNpcFarm neighbour's farm.
    if (neighbourUid() == kNpcFarm || model->helpedState != 1) return;
    const int input = model->getInputId();
    // With the item at hand, one is taken from the package before the cut command goes out;
    // without it, a warning asks for one of the input item.
    if (session() != nullptr && session()->packageItemIsEnough(input, 1)) {
      session()->updatePackageItemCountById(input, -1);
      doDestroyGarbageAction(0);
    } else {
      CCDictionary* need = CCDictionary::create();
      need->setObject(CCString::create("1"), std::to_string(input));
      TKWarnLayer::shared()->show(this, need, true, false);
    }
    return;
  }
  // The owner's tap on a tree a friend has cut collects two products through collect(2), which
  // sends "clearTree", then removes the view.
  if (model->helpedState == 2) {
    retain();  // the removal below may drop the last reference
    collect(2);
    dispose();
    clearDisplayObject();
    release();
    return;
  }
  // Each step is a relative scale followed by its reverse, so starting from scale 1 the bounce
  // ends at 1 after 0.34 s (2 x (0.06 + 0.06 + 0.05)).
  setScale(1.0f);
  CCArray* steps = CCArray::create();
  const float times[] = {0.06f, 0.06f, 0.05f};
  const float heights[] = {1.1f, 0.9f, 1.05f};
  for (int i = 0; i < 3; ++i) {
    CCActionInterval* scale = CCScaleBy::create(times[i], 1.0f, heights[i]);
    steps->addObject(scale);
    steps->addObject(scale->reverse());
  }
  runAction(CCSequence::create(steps));
  ClickTips::shared()->show(
      this, model->activityGarbageRow != nullptr ? model->activityGarbageRow->id : 0);
}

// State 0 offers the input item (kind 0) and the relive tool (kind 5). State 1 offers the item
// and, on the Google or iOS channel, the horn (kind 6). State 3 offers only the item, and any
// other state an empty list.
CCArray* TKIsoActivityGarbage::currentActionTools() {
  CCArray* tools = CCArray::create();
  TKActivityGarbages* model = getGarbage();
  if (model != nullptr) {
    const std::string input = CommUtil::int2CCString(model->getInputId())->getCString();
    switch (model->helpedState) {
      case 0:
        addPair(tools, input, 0);
        addPair(tools, "MushroomTree_relive", 5);
        break;
      case 1:
        addPair(tools, input, 0);
        if (SNSPlatform::shared()->isGoogleOrIosChannal()) addPair(tools, "210001_horn", 6);
        break;
      case 3:
        addPair(tools, input, 0);
        break;
      default:
        break;
    }
  }
  // The result pairs the tool list with an empty second list.
  return CCArray::create(tools, CCArray::create(), nullptr);
}

bool TKIsoActivityGarbage::isOwnTool() {
  GameTool* tool = heldTool();
  return tool != nullptr && tool->target == this;
}

// Acts only for a tool aimed at this tree, and branches on the tool's kind.
void TKIsoActivityGarbage::onFingerOver() {
  TKActivityGarbages* model = getGarbage();
  if (model == nullptr || !isOwnTool()) return;
  GameTool* tool = heldTool();
  switch (tool->kind) {
    case 0: {
      const int input = model->getInputId();
      // A different item is ignored. The cursor of the matching item is dropped even when the
      // package runs short and no cut happens.
      if (tool->item == nullptr || tool->item->id != input) return;
      if (session() != nullptr && session()->packageItemIsEnough(input, 1)) {
        session()->updatePackageItemCountById(input, -1);
        doDestroyGarbageAction(0);
      }
      CursorController::shared()->removeCursor();
      break;
    }
    case 6: {
      // The horn works once per tree: it marks friends as asked and redraws the sign. The feed is
      // posted only with a Facebook login, and no command is sent.
      if (model->helpedState != 1 || model->hasAskedFriends != 0) return;
      model->hasAskedFriends = 1;
      initBrand();
      if (TKUtilies::fbIsLogin()) {
        TKStaticData* settings = TKStaticData::shared();
        const char* link = settings->stringFromKey("google_play_link");
        const char* base = settings->stringFromKey("feed_pic_url_base");
        const std::string name =
            model->activityGarbageRow != nullptr ? model->activityGarbageRow->name : "";
        TKUtilies::fbPublishFeedDialog(
            text("gameName"), text("mushroomFeedTitle"), text("mushroomFeedBody"),
            link != nullptr ? link : "",
            std::string(base != nullptr ? base : "") + "feed_" + name + ".png", "relivetree");
      }
      break;
    }
    case 5: {
      // The state turns to 1 before the server answers; a refusal sets it back through
      // undoAskForHelp.
      if (model->helpedState != 0) return;
      model->helpedState = 1;
      initBrand();
      TKNetCommand* command = TKNetCommand::create();
      command->setCommand("MushroomCmd");
      command->add("action", "askForHelp");
      command->add("dataid", model->dataId);
      TKCommandUndo* undo = TKCommandUndo::create();
      undo->keep(this);
      undo->onRefused = [this](TKNetResult*) { undoAskForHelp(); };
      undo->attachTo(command);
      command->doSend();
      break;
    }
    default:
      break;
  }
}

// Buying the missing item cuts with useCash 1, so a refusal returns no item to the package.
void TKIsoActivityGarbage::buyNeedSourceBack() { doDestroyGarbageAction(1); }

// -- cutting, rewards, removal --------------------------------------------------------

void TKIsoActivityGarbage::doDestroyGarbageAction(int useCash) {
  TKActivityGarbages* model = getGarbage();
  if (model == nullptr) return;
  // The input animation runs only while the view is on the stage.
  if (getParent() != nullptr) {
    CCArray* entries =
        CCArray::create(CCString::create(std::to_string(model->getInputId()) + ":1"), nullptr);
    entries->retain();  // buildInputBack releases it
    BuildingUtil::buildingInput(
        this, entries,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
  }
  // Set before sending, so further taps are ignored and destroyCollect knows the cut still stands.
  isDestroying = true;
  if (m_skin != nullptr) m_skin->stopAllActions();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("MushroomCmd");
  command->add("action", "cutTree");
  if (visiting()) command->add("fgameuid", neighbourUid());
  command->add("useCash", useCash);
  command->add("dataid", model->dataId);
  // A visitor's cut also updates the session's help record for that neighbour.
  if (visiting() && session() != nullptr) session()->updateNeedHelpFrind(neighbourUid());
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);  // kept while the command is answered
  // Only a cut paid with a package item returns that item when refused.
  const bool itemFromPackage = useCash == 0;
  undo->onRefused = [this, itemFromPackage](TKNetResult*) { undoCut(itemFromPackage); };
  undo->onReply = [this](TKNetResult* result) { onMerchantsBackPlant(result); };
  undo->attachTo(command);
  command->doSend();
  // The animation starts at once, without waiting for the reply.
  showDestroyProgressBar();
}

void TKIsoActivityGarbage::onMerchantsBackPlant(CCObject* /*result*/) {
  if (session() != nullptr) session()->publicMerchants(830001);
}

void TKIsoActivityGarbage::undoAskForHelp() {
  TKActivityGarbages* model = getGarbage();
  // A state that has moved on since the ask is left as it is.
  if (model == nullptr || model->helpedState != 1) return;
  model->helpedState = 0;
  readyToUpdateBrand();
}

void TKIsoActivityGarbage::undoCut(bool itemFromPackage) {
  // A refused cut: when the tree still stands it comes back; its item
  // returns to the package.
  TKActivityGarbages* model = getGarbage();
  if (model != nullptr && session() != nullptr && itemFromPackage) {
    session()->updatePackageItemCountById(model->getInputId(), 1);
  }
  // Only a cut whose animation is still running is rolled back: the animation goes and the tree
  // shows again. A cut that has already collected stays collected.
  if (isDestroying) {
    isDestroying = false;
    if (destroyAnimation != nullptr) {
      destroyAnimation->removeFromParentAndCleanup(true);
      destroyAnimation = nullptr;
    }
    if (m_skin != nullptr) m_skin->setVisible(true);
  }
}

void TKIsoActivityGarbage::showDestroyProgressBar() {
  TKActivityGarbages* model = getGarbage();
  std::string ani = model != nullptr && model->activityGarbageRow != nullptr
                        ? model->activityGarbageRow->destoryAni
                        : std::string();
  // A row with no destroy animation collects at once.
  if (ani.empty() || model == nullptr) {
    destroyCollect();
    return;
  }
  if (m_skin != nullptr) m_skin->setVisible(false);
  destroyAnimation = TKStandaloneProgressAnimation::create();
  if (destroyAnimation == nullptr) {
    destroyCollect();
    return;
  }
  // The animation calls destroyCollect when it ends.
  destroyAnimation->setState(
      ani, CCCallFunc::create(this, callfunc_selector(TKIsoActivityGarbage::destroyCollect)));
  const int w = getWidth();
  const int h = getHeight();
  // Offset from the tree's origin to its far grid corner, raised by 40 points.
  destroyAnimation->setPosition(TKMap::gridToOpengl(model->isoX + w, model->isoY + h) -
                                TKMap::gridToOpengl(model->isoX, model->isoY) + CCPoint(0, 40));
  addChild(destroyAnimation);
}

void TKIsoActivityGarbage::destroyCollect() {
  if (!isDestroying) return;  // a refused cut brought the tree back
  // Cleared first, so a second call or a late refusal finds no cut to undo.
  isDestroying = false;
  destroyAnimation = nullptr;
  TKActivityGarbages* model = getGarbage();
  retain();  // the removal below may drop the last reference
  // A visitor earns collect(1), and the owner earns collect(3) only in states 0 and 1; in any
  // other state the tree goes without rewards.
  if (visiting()) {
    collect(1);
  } else if (model != nullptr && (model->helpedState == 0 || model->helpedState == 1)) {
    collect(3);
  }
  dispose();
  clearDisplayObject();
  release();
}

void TKIsoActivityGarbage::collect(int mode) {
  TKActivityGarbages* model = getGarbage();
  TKActivityGarbageDefault* row = model != nullptr ? model->activityGarbageRow : nullptr;
  if (row == nullptr) return;
  // mode is both the branch and the product count: 1 for a visitor, with 2 charm; 2 for the owner
  // after a friend's cut; 3 for the owner's own cut, with its experience.
  if (mode == 1) {
    CCDictionary* charm = CCDictionary::create();
    charm->setObject(CCString::create("2"), "charm");
    flyReward(charm);
  } else if (mode == 3) {
    const std::string& clean = row->clean_output;
    const size_t colon = clean.find(':');
    CCDictionary* exp = CCDictionary::create();
    // The experience is the text after the first colon of clean_output, so "7:15" gives "15";
    // without a colon the whole text is used.
    exp->setObject(CCString::create(colon == std::string::npos ? clean : clean.substr(colon + 1)),
                   "exp");
    flyReward(exp);
  }
  CCDictionary* items = CCDictionary::create();
  // packageReward maps output_id to the count: output_id 5 with mode 3 gives {"5": "3"}.
  items->setObject(CCString::create(std::to_string(mode)), std::to_string(row->output_id));
  CCDictionary* product = CCDictionary::create();
  product->setObject(items, "packageReward");
  flyReward(product);
  if (mode == 2) {
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("MushroomCmd");
    command->add("action", "clearTree");
    command->add("dataid", model->dataId);
    command->doSend();
    // The helper's uid is read for the thanks letter before it is reset.
    const std::string uid = std::to_string(model->helpedUid);
    TKShowScrollingText::sendLetterAction(
        TKLocalization::sharedLocalization()->getTextEx("thanksletter_msg", uid.c_str()),
        CCPoint(static_cast<float>(model->isoX), static_cast<float>(model->isoY)));
    model->helpedUid = 0;
  }
}

void TKIsoActivityGarbage::clearDisplayObject() { removeFromParentAndCleanup(true); }

void TKIsoActivityGarbage::dispose() {
  stopAllActions();
  if (m_skin != nullptr) m_skin->stopAllActions();
  TKIsoEntity::dispose();
}

void TKIsoActivityGarbage::flyReward(CCDictionary* reward) {
  // A reward that flies nothing never comes back to be credited.
  auto* exp = dynamic_cast<CCString*>(reward->objectForKey("exp"));
  // Skips only a reward whose single key is exp with value 0, as from an empty experience text.
  if (reward->count() == 1 && exp != nullptr && exp->intValue() == 0) return;
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

// -- tick and hit test ----------------------------------------------------------------

void TKIsoActivityGarbage::onGameTick() {
  TKActivityGarbages* model = getGarbage();
  // Trees outside the viewport get no animation.
  if (model == nullptr || m_skin == nullptr || !isInViewPort()) return;
  // A visitor sees a tree awaiting help pulse 0.15 s up and back on every tick.
  if (visiting() && model->helpedState == 1) {
    m_skin->setAnchorPoint(CCPoint(0.5f, 0));
    CCActionInterval* pulse = CCScaleBy::create(0.15f, 1.1f);
    m_skin->runAction(CCSequence::createWithTwoActions(pulse, pulse->reverse()));
  }
  const std::string name = model->activityGarbageRow != nullptr ? model->activityGarbageRow->name : "";
  if (!isSwaying && isMushroom(name)) {
    isSwaying = true;
    // The sway waits 0 to 4.5 s in steps of 0.5 s, then skews and shifts 2 points each way at 2.5
    // s per leg (10 s in all). It clears isSwaying at the end, so the next tick starts another.
    const int r = std::rand();
    CCActionInterval* a = CCSpawn::createWithTwoActions(CCSkewBy::create(2.5f, 2, 0),
                                                        CCMoveBy::create(2.5f, CCPoint(2, 0)));
    CCActionInterval* b = CCSpawn::createWithTwoActions(CCSkewBy::create(2.5f, -2, 0),
                                                        CCMoveBy::create(2.5f, CCPoint(-2, 0)));
    m_skin->runAction(CCSequence::create(CCArray::create(
        CCDelayTime::create(static_cast<float>(r % 10) * 0.5f), a, a->reverse(), b, b->reverse(),
        CCCallFunc::create(this, callfunc_selector(TKIsoActivityGarbage::swayActionCallback)),
        nullptr)));
  }
}

void TKIsoActivityGarbage::swayActionCallback() { isSwaying = false; }

// With its own tool drawn as a cursor, the picture's box also counts. Otherwise the grid test
// includes both ends, so isoX 10 with width 2 matches gx 10 to 12.
bool TKIsoActivityGarbage::checkOver(int gx, int gy) {
  if (isOwnTool() && CursorController::getDrawnCursor() != nullptr) {
    if (getBoundBox().containsPoint(TKMap::gridToOpengl(gx, gy))) return true;
  }
  if (m_model == nullptr) return false;
  const int w = getWidth();
  const int h = getHeight();
  return m_model->isoX <= gx && gx <= m_model->isoX + w && m_model->isoY <= gy &&
         gy <= m_model->isoY + h;
}

}  // namespace TillKeep

/*
 * Runs the views of the farm's fixed buildings, told apart by the building row id (200001 to
 * 200036). initSkin builds either a skeleton skin or an image skin whose frame name depends on the
 * id and on player state. It then listens for the notification named after the row, so
 * onPlayerDataUpdate can refresh that building's bubbles. onGameTick does each building's upkeep:
 * market flag, order car countdown, gift box frame, mailbox tip rotation and a newspaper poll at
 * most every five minutes. onClick bounces the image and, behind level gates, opens the dialog for
 * the id. Some actions send net commands whose callbacks undo or re-arm local state.
 */
#include "View/Iso/TKIsoUnmoveable.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGiftController.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTrainManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKFadeIn.h"
#include "Ext/TKFadeOut.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKUnmoveable.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "Util/OrderUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/EnvelopePopup/EnvelopeLayer.h"
#include "View/Dlg/giftCardReward/giftCardRewardDlg.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/TrainOrder/TKNextTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"
#include "View/Dlg/Vip/TKVipDlg.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "View/Widget/TKDecorationNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Building row ids. onClick only acts on ids from kMarket to kJigsaw.
const int kMarket = 200001, kFarmhouse = 200002, kOrderCar = 200003, kNewsStand = 200004;
const int kPeddler = 200005, kSlotMachine = 200006, kStation = 200007, kGiftBuilding = 200010;
const int kTrainRank = 200008;
const int kFreeGiftBox = 200011, kMailbox = 200012, kActivityBoard = 200014, kCircus = 200017;
const int kMerchants = 200019, kAnimalBook = 200021;
const int kVip = 200020, kJigsaw = 200036;
// Tag of the UI container the VIP point icon flies in. pointBack looks the container up again by
// this tag.
const int kFlightContainer = 2500;
const int kPopupContainer = 2400;
// Child tags inside the mailbox tip button, and the button's own tag inside the bubble node.
const int kAvatarTag = 99;
const int kFriendMarkTag = 11;
const int kTipButtonTag = 2;

// Where the nine order slots of the order car sit.
const CCPoint kOrderSlots[] = {{86, 72.75f},      {116.5f, 86},       {146.75f, 98.5f},
                               {86.25f, 101.75f}, {116.75f, 115},     {147, 127.5f},
                               {86.25f, 130},     {116.75f, 143.25f}, {147, 155.75f}};
// Number of order slots, nine, taken from the table so the two cannot drift apart.
const unsigned int kOrderSlotCount = sizeof kOrderSlots / sizeof kOrderSlots[0];

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// Level 0 when there is no active player, so every level gate counts the player as too low.
int level() { return player() != nullptr ? player()->level : 0; }

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Scrolling text shown for 3 s in black at size 32, at the point given.
void say(const std::string& message, const CCPoint& at) {
  TKShowScrollingText::create(message, at, 3.0f, ccBLACK, 32.0f);
}

// Names built from outside data must stay plain picture names.
bool plainName(const std::string& name) {
  // Rejects empty names and names longer than 64 characters. "board_2" passes, while "a/b" and
  // "x.png" fail, so no path or extension can come from outside data.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Up to four offsets from the row's asset position info, each parsed as a float and truncated.
// Missing entries, or a null row, give 0.
void assetPos(TKBuildingDefault* row, int a[4]) {
  a[0] = a[1] = a[2] = a[3] = 0;
  if (row == nullptr) return;
  for (size_t i = 0; i < row->assetposinfoVec.size() && i < 4; ++i) {
    a[i] = static_cast<int>(atof(row->assetposinfoVec[i].c_str()));
  }
}

// The day number of the sign-in record's date ("2014-3-5" -> 5) and the
// days signed so far.
int signInToday(TKUserSignIn* record) {
  std::vector<std::string> parts;
  CommUtil::splitStr(record->nowDate, "-", parts);
  // When splitting gives no parts, the whole date text is parsed instead.
  return parts.empty() ? atoi(record->nowDate.c_str()) : atoi(parts.back().c_str());
}
std::vector<std::string> signedDays(TKUserSignIn* record) {
  std::vector<std::string> days;
  CommUtil::splitStr(record->signList, ",", days);
  return days;
}

// A null list counts as 0.
int countOf(CCArray* list) { return list != nullptr ? static_cast<int>(list->count()) : 0; }

// A mail entry is either a dictionary holding the uid under `key` or a player. Anything else gives
// 0, and onTouchDown refuses 0.
int uidOf(CCObject* entry, const char* key) {
  if (auto* dict = dynamic_cast<CCDictionary*>(entry)) return dict->valueForKey(key)->intValue();
  if (auto* somebody = dynamic_cast<TKPlayer*>(entry)) return somebody->gameuid;
  return 0;
}

// Two jumps of height 40 in 1.5 s, then the reverse, forever. Used by the VIP bubble and the
// jigsaw arrow.
CCActionInterval* endlessJump() {
  CCActionInterval* jump = CCJumpBy::create(1.5f, CCPoint(0, 0), 40, 2);
  return CCRepeatForever::create(
      CCSequence::create(jump, static_cast<CCActionInterval*>(jump->reverse()), nullptr));
}

// Scale goes back to 1 before the actions stop, so a pulse cut off halfway does not leave the
// bubble scaled.
void hide(CCNode* node) {
  if (node == nullptr) return;
  node->setScale(1);
  node->stopAllActions();
  node->setVisible(false);
}

}  // namespace

TKIsoUnmoveable* TKIsoUnmoveable::create() {
  auto* view = new TKIsoUnmoveable();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoUnmoveable");
  return view;
}

// Removes every observer this view registered, including the row-name notification from the skin
// builders.
TKIsoUnmoveable::~TKIsoUnmoveable() { NotifyUtil::shared()->removeAllObservers(this); }

bool TKIsoUnmoveable::init() {
  // Set before the base init, so dispose and the tip code see null whatever the base init does.
  m_headImg = nullptr;
  if (!TKIsoEntity::init()) return false;
  m_tipUid = 0;
  return true;
}

int TKIsoUnmoveable::getBuildingId() {
  // 0 when there is no model or row, which matches no building id.
  return m_model != nullptr && m_model->buildingRow != nullptr ? m_model->buildingRow->id : 0;
}

// Unknown ids create nothing. The peddler's model starts in building state 1 before the row data
// is set; then the view data and tiles follow.
void TKIsoUnmoveable::initDataById(int id) {
  auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
  if (row == nullptr) return;
  TKUnmoveable* model = TKUnmoveable::create();
  if (id == kPeddler) model->setBuildingState(static_cast<TKEntity::BuildingState>(1));
  model->setData(row);
  initData(model);
  initTiles();
}

void TKIsoUnmoveable::initDataById(CCString* id) {
  if (id == nullptr) return;
  initDataById(id->intValue());
}

// True when any entry parses (atoi) to `value`: "05" matches 5, and text that is not a number
// parses as 0.
bool TKIsoUnmoveable::foritem(const std::vector<std::string>& list, int value) {
  for (const std::string& item : list) {
    if (atoi(item.c_str()) == value) return true;
  }
  return false;
}

// -- skin ------------------------------------------------------------------------------

void TKIsoUnmoveable::initSkin() {
  // A view without a building row has nothing to show.
  if (m_model == nullptr || m_model->buildingRow == nullptr) return;
  // Each initSkin starts a new empty skin and clears the bubble and arrow pointers, so nothing
  // from an earlier skin is used.
  setSkin(CCNode::create());
  m_bubbleNode = nullptr;
  m_arrow = nullptr;
  // The row's isSpin flag picks the skeleton skin over the image skin.
  if (m_model->buildingRow->isSpin == 1) {
    buildSkeletonSkin();
  } else {
    buildImageSkin();
  }
  const int id = getBuildingId();
  // The circus stays hidden below level 6, even though its view exists.
  if (level() < 6 && id == kCircus) m_skin->setVisible(false);
  TKGameSession* s = session();
  // The VIP bubble appears only on the own farm, for a VIP whose function 2 has been used fewer
  // than once.
  if (id == kVip && s != nullptr && s->vip != nullptr && s->vip->isVip() && !visiting() &&
      s->vip->getFuncUsed(2) < 1) {
    m_bubbleNode = CCNode::create();
    m_skin->addChild(m_bubbleNode);
    m_bubbleNode->addChild(createBubble());
  }
  // The jigsaw arrow is added while the guide flag is still 0, but stays hidden below level 10,
  // the level jigsawTap requires.
  if (id == kJigsaw && TKStaticData::shared()->getJigGuideInt("Guide", 0) == 0 && !visiting()) {
    m_bubbleNode = CCNode::create();
    m_skin->addChild(m_bubbleNode);
    m_arrow = createArrow();
    m_bubbleNode->addChild(m_arrow);
    if (level() < 10) m_arrow->setVisible(false);
  }
  TKIsoEntity::initSkin();
}

void TKIsoUnmoveable::buildSkeletonSkin() {
  TKBuildingDefault* row = m_model->buildingRow;
  const int id = getBuildingId();
  m_decorationNode = TKDecorationNode::create();
  int state = 0;
  TKGameSession* s = session();
  // The slot machine's look is state 4 when exactly one free spin is recorded, otherwise 0.
  // onPlayerDataUpdate keeps this up to date.
  if (id == kSlotMachine && s != nullptr && s->getLotteryData() != nullptr &&
      s->getLotteryData()->valueForKey("freeTimes")->intValue() == 1) {
    state = 4;
  }
  m_decorationNode->setState_Decoration(row->name, state, true, nullptr);
  m_decorationNode->setTag(id);
  // Removing before adding stops a re-skin from registering the same observer twice.
  NotifyUtil::shared()->removeObserver(this, row->name.c_str());
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoUnmoveable::onPlayerDataUpdate),
                                    row->name.c_str(), nullptr);
  const int x = m_model->isoX, y = m_model->isoY;
  // A zero or negative row size counts as one cell.
  const int w = row->gridWidth > 0 ? row->gridWidth : 1;
  const int h = row->gridHeight > 0 ? row->gridHeight : 1;
  setPosition(TKMap::gridToOpengl(x, y));
  const CCPoint at = getPosition();
  m_decorationNode->setPosition(TKMap::gridToOpengl(x + w, y + h) - TKMap::gridToOpengl(x, y));
  // A row height of (nearly) zero falls back to the node's own height minus 50.
  const float height = row->height < 0.00001f ? m_decorationNode->getHeight() - 50 : row->height;
  // The width is the footprint's horizontal span, from its left grid corner to its right one.
  setDisplayContentRect(CCRect(
      at.x, at.y, (TKMap::gridToOpengl(x + w, y) - TKMap::gridToOpengl(x, y + h)).x, height));
  setContentPositionOffset(TKMap::gridToOpengl(x, y + h).x - at.x,
                           height + TKMap::gridToOpengl(x + w, y + h).y - at.y, true);
  setSkin(m_decorationNode);
  addChild(m_decorationNode);
}

void TKIsoUnmoveable::buildImageSkin() {
  TKBuildingDefault* row = m_model->buildingRow;
  const int id = getBuildingId();
  int a[4];
  assetPos(row, a);
  std::string name = row->name;
  TKGameSession* s = session();
  const std::string activity = TKGlobalActivityController::shared()->getActivityKind();
  // The activity board uses row name + "_" + kind + ".png" only if the kind passes plainName. The
  // order-car double-reward event overrides this with its own picture, and the model level is set
  // to 1.
  if (id == kActivityBoard && !activity.empty() && plainName(activity)) {
    name += "_" + activity + ".png";
    if (TKGlobalActivityController::shared()->isOrderCarDoubleReward()) {
      name = "GlobalActivityBoard_carOrder.png";
    }
    m_model->level = 1;
  } else if (id == kGiftBuilding) {
    // The gift building shows the _1 look with fewer than 3 gifts and the _2 look from 3 on.
    // resetGiftBuildSkin uses the same threshold.
    name += TKGiftController::shared()->getAllGiftsCount() < 3 ? "_1_SW.png" : "_2_SW.png";
  } else if (id == kVip || id == kJigsaw) {
    name += ".png";
  } else if (id == kFreeGiftBox && s != nullptr && s->getUserSigninData() != nullptr &&
             !foritem(signedDays(s->getUserSigninData()), signInToday(s->getUserSigninData()))) {
    name += "_date.png";
    m_model->level = 2;
  } else {
    name += "_1_SW.png";
  }
  m_imageName = name;
  CCSprite* image = nullptr;
  // The farmhouse starts with an empty sprite. homeSkinUpdate or _resetSkin gives it its frame.
  if (id == kFarmhouse) {
    image = CCSprite::create();
    m_skin->setPosition(CCPoint(static_cast<float>(a[2] - a[0]), static_cast<float>(a[1] - a[3])));
  } else {
    if (id == kActivityBoard &&
        TKTextureController::shared()->createSpriteFrameFromSheet(name.c_str()) == nullptr) {
      // An event kind without a picture of its own keeps the plain board
      // rather than the missing-image stand-in.
      name = row->name + "_1_SW.png";
      m_imageName = name;
    }
    image = CommUtil::imageToSprite(name.c_str(), false);
    if (image == nullptr) image = CCSprite::create();
    image->setAnchorPoint(CCPoint(0.5f, 0));
    const CCSize size = image->getContentSize();
    // Places the bottom-centre anchored image using the asset offsets. For example, a =
    // {10,40,30,5} with a 100 x 80 image gives (30 + 50 - 10, 40 - 5 - 80) = (70, -45).
    m_skin->setPosition(CCPoint(a[2] + size.width / 2 - a[0], a[1] - a[3] - size.height));
  }
  image->setTag(id);
  m_skin->addChild(image);
  // Set again here so the farmhouse's sprite, which skipped the branch above, gets the same
  // anchor.
  image->setAnchorPoint(CCPoint(0.5f, 0));
  homeSkinUpdate();
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  setDisplayContentSize(image->getContentSize());
  setContentPosition(getPosition());
  setContentPositionOffset(m_skin);
  adjustByAnchorPoint(image->getAnchorPoint());
  addChild(m_skin);
  NotifyUtil::shared()->removeObserver(this, row->name.c_str());
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoUnmoveable::onPlayerDataUpdate),
                                    row->name.c_str(), nullptr);
  // Image skins always get a bubble node, which onPlayerDataUpdate(nullptr) fills straight away.
  m_bubbleNode = CCNode::create();
  m_skin->addChild(m_bubbleNode);
  onPlayerDataUpdate(nullptr);
  // Taps can bounce the image again, and the news poll is allowed.
  m_bouncing = false;
  m_newsPollReady = true;
  if (id == kGiftBuilding) addEffectForGiftbox();
}

// Only raises the level: a session home level above the model's replaces it and picks the frame
// again. An equal or lower one changes nothing.
void TKIsoUnmoveable::homeSkinUpdate() {
  if (getBuildingId() != kFarmhouse || m_model == nullptr) return;
  TKGameSession* s = session();
  const int home = s != nullptr ? s->getHomeLevel() : 0;
  if (home > m_model->level) {
    m_model->level = home;
    _resetSkin();
  }
}

void TKIsoUnmoveable::_resetSkin() {
  if (m_model == nullptr || m_skin == nullptr) return;
  const int lv = m_model->level;
  // Levels 4 to 7 use stage 2, levels 8 and 9 use stage 3, and every other level uses stage 1. For
  // example, level 5 gives "<name>_2_SW.png".
  const char* stage = lv >= 4 && lv <= 7 ? "2" : (lv == 8 || lv == 9 ? "3" : "1");
  auto* image = dynamic_cast<CCSprite*>(m_skin->getChildByTag(getBuildingId()));
  if (image != nullptr) {
    const std::string frame = m_model->buildingRow->name + "_" + stage + "_SW.png";
    m_imageName = frame;
    // When the frame cannot be made, the sprite keeps its old frame while m_imageName already
    // holds the new name.
    if (CCSpriteFrame* f =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      image->setDisplayFrame(f);
    }
  }
  // Each stage has its own fixed skin offset, which replaces the asset-based one.
  if (stage[0] == '1') m_skin->setPosition(CCPoint(28, -276));
  if (stage[0] == '2') m_skin->setPosition(CCPoint(20, -284));
  if (stage[0] == '3') m_skin->setPosition(CCPoint(13, -292));
}

CCSprite* TKIsoUnmoveable::createBubble() {
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet("100020.png");
  sprite->setPosition(CCPoint(0, 260));
  TKGameSession* s = session();
  // The label shows the function's maximum uses, or x0 when there is no VIP data.
  const int most = s != nullptr && s->vip != nullptr ? s->vip->getFuncMax(2) : 0;
  CCLabelTTF* label = CCLabelTTF::create(CCString::createWithFormat("x%d", most)->getCString(),
                                         "SecOrigBB.ttf", 25);
  const CCSize size = sprite->getContentSize();
  label->setPosition(CCPoint(size.width / 2 + 20, size.height / 3));
  label->setColor(ccc3(92, 64, 23));
  sprite->addChild(label);
  sprite->runAction(endlessJump());
  return sprite;
}

CCSprite* TKIsoUnmoveable::createArrow() {
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet("DownArrow.png");
  sprite->setPosition(CCPoint(0, 210));
  sprite->runAction(endlessJump());
  return sprite;
}

// Gift building effect: stars that move with the view, and an endless 1.2x pulse on the image.
void TKIsoUnmoveable::addEffectForGiftbox() {
  if (CCParticleSystemQuad* stars = CCParticleSystemQuad::create("particle-stars.plist")) {
    stars->setPosition(CCPoint(0, 0));
    stars->setPositionType(kCCPositionTypeGrouped);
    addChild(stars);
  }
  if (CCNode* image = m_skin != nullptr ? m_skin->getChildByTag(getBuildingId()) : nullptr) {
    CCActionInterval* pulse = CCScaleBy::create(1.0f, 1.2f);
    image->runAction(CCRepeatForever::create(
        CCSequence::create(pulse, static_cast<CCActionInterval*>(pulse->reverse()), nullptr)));
  }
}

// -- bubbles ------------------------------------------------------------------------------

CCSprite* TKIsoUnmoveable::standardBubble(const char* image, const CCPoint& at) {
  // The bubble is created only while the node is empty. Later calls return the existing child
  // tagged 1, or null if the node holds other children but no sprite tagged 1.
  if (m_bubbleNode->getChildrenCount() == 0) {
    CCSprite* bubble = TKTextureController::shared()->createSpriteTryFromSheet(image);
    bubble->setPosition(at);
    bubble->setScale(0.8f);
    m_bubbleNode->addChild(bubble, 100, 1);
  }
  return dynamic_cast<CCSprite*>(m_bubbleNode->getChildByTag(1));
}

// Below level 3, or with no order list, the existing icons stay. Otherwise every call rebuilds all
// of them.
void TKIsoUnmoveable::orderCarBubbles() {
  TKGameSession* s = session();
  if (s == nullptr || s->orderList == nullptr || level() < 3) return;
  m_bubbleNode->removeAllChildrenWithCleanup(true);
  CCNode* image = m_skin != nullptr ? m_skin->getChildByTag(getBuildingId()) : nullptr;
  const CCSize size = image != nullptr ? image->getContentSize() : CCSize(0, 0);
  // Nine slots: orders past the ninth have no place.
  for (unsigned int i = 0; i < s->orderList->count() && i < kOrderSlotCount; ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(s->orderList->objectAtIndex(i));
    if (order == nullptr) continue;
    const char* icon = OrderUtil::isOrderReady(order) ? "OrderOkIcon.png" : "OrderEmptyIcon.png";
    CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(icon);
    sprite->setPosition(
        CCPoint(kOrderSlots[i].x - size.width / 2 + 15, size.height - kOrderSlots[i].y - 25));
    // Orders that are cooling down get a hidden icon and are written into the dialog's new-success
    // dictionary, keyed by their dataId as text.
    const bool cooling = OrderUtil::isCoolOrder(order);
    sprite->setVisible(!cooling);
    if (cooling) {
      if (CCDictionary* added = OrderCarLayer::shared()->getAddNewSuc()) {
        added->setObject(CCInteger::create(order->dataId),
                         CCString::createWithFormat("%d", order->dataId)->getCString());
      }
    }
    m_bubbleNode->addChild(sprite);
  }
}

// Runs for the row-name notification and straight after an image skin is built. Each building
// refreshes only its own bubbles.
void TKIsoUnmoveable::onPlayerDataUpdate(CCObject*) {
  if (m_bubbleNode == nullptr || m_model == nullptr) return;
  TKGameSession* s = session();
  switch (getBuildingId()) {
    case kOrderCar:
      orderCarBubbles();
      break;
    case kFarmhouse: {
      if (visiting()) break;
      CCSprite* bubble = standardBubble("AchieveRewardIcon.png", CCPoint(-20, 410));
      if (s != nullptr && s->canGetAchievementReward()) {
        bubble->stopAllActions();
        bubble->runAction(CCRepeatForever::create(CCSequence::create(
            CCScaleTo::create(1.0f, 0.8f), CCScaleTo::create(1.0f, 1.0f), nullptr)));
        bubble->setVisible(true);
      } else {
        hide(bubble);
      }
      break;
    }
    case kMarket: {
      CCSprite* bubble = standardBubble("TradeRewardIcon.png", CCPoint(30, 130));
      // While visiting, the bubble shows the friend's trade; on the own farm it shows a trade
      // reward that can be collected.
      const bool show = s != nullptr && (visiting() ? s->friendHasTrade() : s->canGetTradeReward());
      if (show) {
        bubble->stopAllActions();
        bubble->setScale(1);
        CCActionInterval* pulse = CCScaleBy::create(1.0f, 0.8f);
        bubble->runAction(CCRepeatForever::create(
            CCSequence::create(pulse, static_cast<CCActionInterval*>(pulse->reverse()), nullptr)));
        bubble->setVisible(true);
      } else {
        hide(bubble);
      }
      break;
    }
    case kSlotMachine:
      if (m_decorationNode != nullptr && s != nullptr) {
        CCDictionary* lottery = s->getLotteryData();
        // The decoration state is set again only when it differs, so the animation is not
        // restarted on every update.
        const int want =
            lottery != nullptr && lottery->valueForKey("freeTimes")->intValue() == 1 ? 4 : 0;
        if (m_decorationNode->getState() != want) {
          m_decorationNode->setState_Decoration(m_model->buildingRow->name, want, true, nullptr);
        }
      }
      break;
    case kPeddler: {
      m_bubbleNode->removeAllChildrenWithCleanup(true);
      // The peddler's record as his controller holds it (one activated on
      // this screen is not in the session).
      CCDictionary* data = TKPeddlersManager::shared()->getPeddlersData();
      if (data == nullptr && s != nullptr) data = s->getPeddlersData();
      auto* final =
          data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("finalItem")) : nullptr;
      if (visiting() || final == nullptr || final->count() == 0) break;
      CCDictElement* first = nullptr;
      // Only the first key the loop meets is shown, as <key>.png at scale 0.6.
      CCDICT_FOREACH(final, first) { break; }
      const std::string id = first != nullptr ? first->getStrKey() : "";
      // The key becomes a picture name, so it must pass plainName.
      if (!plainName(id)) break;
      CCSprite* icon =
          TKTextureController::shared()->createSpriteTryFromSheet((id + ".png").c_str());
      icon->setScale(0.6f);
      icon->setPosition(CCPoint(0, 40));
      m_bubbleNode->addChild(icon);
      break;
    }
    case kMailbox:
      mailboxBubbles();
      break;
    default:
      break;
  }
}

// -- the friend mailbox -----------------------------------------------------------------------

namespace {

// The seven mail lists with their caps, in rotation order.
struct MailLists {
  CCArray* pets = nullptr;
  CCArray* received = nullptr;
  CCArray* continuous = nullptr;
  CCArray* applications = nullptr;
  CCArray* followers = nullptr;
  CCArray* gearAsks = nullptr;
  CCArray* gears = nullptr;
  // Counts taken from each list, each capped: pets at 5, every other list at 10.
  int p = 0, r = 0, c = 0, a = 0, f = 0, q = 0, g = 0;

  // Built fresh from the controllers and the session every time, so the rotation follows the lists
  // as they change.
  MailLists() {
    TKGameSession* s = session();
    pets = TKGameController::shared()->getPetMessageArr();
    received = TKGiftController::shared()->getReceivedGifts();
    continuous = TKGiftController::shared()->getContinuousGifts();
    applications = s != nullptr ? s->friendApplyList : nullptr;
    followers = s != nullptr ? s->followerList : nullptr;
    p = std::min(countOf(pets), 5);
    r = std::min(countOf(received), 10);
    c = std::min(countOf(continuous), 10);
    a = std::min(countOf(applications), 10);
    f = std::min(countOf(followers), 10);
    gearAsks = TKAllfriendSeleManager::shared()->getRequiredArr();
    gears = TKAllfriendSeleManager::shared()->getAcceptedArr();
    q = std::min(countOf(gearAsks), 10);
    g = std::min(countOf(gears), 10);
  }
  bool hasMail() const { return p + r + c + a + f + q + g > 0; }
};

}  // namespace

void TKIsoUnmoveable::mailboxBubbles() {
  // The tip (tag 1) and the sender button (kTipButtonTag), with its avatar and hidden mark, are
  // built only once, into an empty bubble node.
  if (m_bubbleNode->getChildrenCount() == 0) {
    CCSprite* tip =
        TKTextureController::shared()->createSpriteTryFromSheet("ThankLetterBoxTip.png");
    tip->setAnchorPoint(CCPoint(0, 1));
    tip->setPosition(CCPoint(-1, 114));
    m_bubbleNode->addChild(tip, 100, 1);
    using engine2d::extension::CCControlButton;
    using engine2d::extension::CCScale9Sprite;
    CCSpriteFrame* frame =
        TKTextureController::shared()->createSpriteFrameTryFromSheet("mailbox_bubble.png");
    CCControlButton* button = CCControlButton::create(
        frame != nullptr ? CCScale9Sprite::createWithSpriteFrame(frame) : CCScale9Sprite::create());
    if (frame != nullptr) {
      button->setBackgroundSpriteFrameForState(frame, engine2d::extension::CCControlStateNormal);
      button->setBackgroundSpriteFrameForState(frame,
                                               engine2d::extension::CCControlStateHighlighted);
    }
    // Releasing a touch inside the button visits the sender last shown, through onTouchDown.
    button->addTargetWithActionForControlEvents(this,
                                                cccontrol_selector(TKIsoUnmoveable::onTouchDown),
                                                engine2d::extension::CCControlEventTouchUpInside);
    button->setPreferredSize(CCSize(110, 124));
    button->setPosition(CCPoint(0, 200));
    m_bubbleNode->addChild(button, 100, kTipButtonTag);
    m_tipButton = button;
    const CCSize size = button->getContentSize();
    CCSprite* avatar =
        TKTextureController::shared()->createSpriteTryFromSheet("DefaultPortrait.png");
    avatar->setPosition(CCPoint(size.width / 2 * 0.78f, size.height / 2 * 0.9f));
    avatar->setScale(0.6f);
    button->addChild(avatar, 0, kAvatarTag);
    CCSprite* mark = TKTextureController::shared()->createSpriteTryFromSheet("facebookFd.png");
    const CCSize avatarSize = avatar->getContentSize();
    mark->setPosition(CCPoint(avatarSize.width / 2 * 0.79f, avatarSize.height / 2 * 0.88f));
    mark->setVisible(false);
    button->addChild(mark, 99, kFriendMarkTag);
  }
  // The thank-letter tip.
  TKGameSession* s = session();
  // The number of thank letters sent today, read under today's date key. 0 when there is no data.
  int today = 0;
  if (s != nullptr && s->getThanksLetterDataCount() != nullptr) {
    const std::string date = CommUtil::getDate(CommUtil::getCurrentTime());
    today = s->getThanksLetterDataCount()->valueForKey(date)->intValue();
  }
  CCNode* tip = m_bubbleNode->getChildByTag(1);
  CCDictionary* letters = s != nullptr ? s->getThanksLetterData() : nullptr;
  // The tip pulses only when the thank flag is set, letters exist, at most 4 were sent today and
  // this is the own farm.
  if (TKNpcManager::shared()->getGiveThankData() && letters != nullptr && letters->count() > 0 &&
      today <= 4 && !visiting()) {
    tip->stopAllActions();
    CCActionInterval* pulse = CCScaleBy::create(0.8f, 1.2f);
    tip->runAction(CCRepeatForever::create(
        CCSequence::create(pulse, static_cast<CCActionInterval*>(pulse->reverse()), nullptr)));
    tip->setVisible(true);
  } else {
    hide(tip);
  }
  // The sender tip restarts its rotation.
  if (m_tipButton != nullptr) {
    // The rotation restarts: opacity back to full, and countdown and index set to 0, so the next
    // tick shows the first sender.
    m_tipButton->stopAllActions();
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_tipButton)) rgba->setOpacity(255);
    m_tipCountdown = 0;
    m_tipIndex = 0;
    m_tipButton->setVisible(MailLists().hasMail() && !visiting());
  }
}

// Runs on every onGameTick. With the countdown at 0 it rotates the sender and reloads 30, so the
// sender changes on ticks 0, 31, 62 and so on.
void TKIsoUnmoveable::clickMailBox() {
  if (m_bubbleNode == nullptr) return;
  if (CCNode* button = m_bubbleNode->getChildByTag(kTipButtonTag)) {
    button->setVisible(MailLists().hasMail() && !visiting());
  }
  if (m_tipCountdown == 0) {
    changeMailBoxTip();
    m_tipCountdown = 30;
  } else {
    --m_tipCountdown;
  }
}

void TKIsoUnmoveable::changeMailBoxTip() {
  const MailLists mail;
  if (!mail.hasMail()) return;
  // m_tipIndex is a flat index over the capped lists in their fixed order. With p = 2 and r = 3,
  // index 4 is received[2].
  const int i = m_tipIndex;
  const int total = mail.p + mail.r + mail.c + mail.a + mail.f + mail.q + mail.g;
  int uid = 0;
  if (i >= 0 && i < mail.p) {
    uid = uidOf(mail.pets->objectAtIndex(i), "gameuid");
  } else if (i < mail.p + mail.r) {
    uid = uidOf(mail.received->objectAtIndex(i - mail.p), "gameuid");
  } else if (i < mail.p + mail.r + mail.c) {
    // A continuous gift names its sender only when its item id is a known row; otherwise the uid
    // stays 0.
    auto* gift = dynamic_cast<CCDictionary*>(mail.continuous->objectAtIndex(i - mail.p - mail.r));
    if (gift != nullptr) {
      auto* row = dynamic_cast<TKBuildingDefault*>(
          TKDatabaseDefault::shared()->objectForKey(gift->valueForKey("itemid")->intValue()));
      uid = row != nullptr ? gift->valueForKey("fgameuid")->intValue() : 0;
    }
  } else if (i < mail.p + mail.r + mail.c + mail.a) {
    // Applications and followers are read with an empty key, so only player entries give a uid.
    uid = uidOf(mail.applications->objectAtIndex(i - mail.p - mail.r - mail.c), "");
  } else if (i < mail.p + mail.r + mail.c + mail.a + mail.f) {
    uid = uidOf(mail.followers->objectAtIndex(i - mail.p - mail.r - mail.c - mail.a), "");
  } else if (i < mail.p + mail.r + mail.c + mail.a + mail.f + mail.q) {
    uid = uidOf(mail.gearAsks->objectAtIndex(i - mail.p - mail.r - mail.c - mail.a - mail.f),
                "gameuid");
  } else if (i < total) {
    uid = uidOf(mail.gears->objectAtIndex(i - mail.p - mail.r - mail.c - mail.a - mail.f - mail.q),
                "gameuid");
  }
  // The index wraps to 0 at the total: with total 5, index 4 is followed by 0. If the lists have
  // shrunk below the index, the uid stays 0 and the index wraps.
  m_tipIndex = i + 1 >= total ? 0 : i + 1;
  // The index moves on even while visiting; only the fade and the avatar are skipped.
  if (visiting() || m_tipButton == nullptr) return;
  m_tipButton->runAction(CCSequence::create(TKFadeOut::create(0.5f), CCDelayTime::create(0.5f),
                                            TKFadeIn::create(0.5f), nullptr));
  auto* avatar = dynamic_cast<CCSprite*>(m_tipButton->getChildByTag(kAvatarTag));
  if (avatar == nullptr) return;
  avatar->setScale(0.6f);
  // The head image node is created once and retained. dispose releases it.
  if (m_headImg == nullptr) {
    m_headImg = TKHeadImgNode::create();
    m_headImg->retain();
  }
  // The uid is kept for the button's tap, so a tap visits whoever is currently shown.
  m_tipUid = uid;
  m_headImg->initFriendCellHeadImg(avatar, uid, 1.0f);
}

void TKIsoUnmoveable::onTouchDown(CCObject*, unsigned int) {
  // Uids below 1, including entries that could not be read, are logged and ignored.
  if (m_tipUid < 1) {
    CCLog("ErrorUid%d", m_tipUid);
    return;
  }
  TKGameController::shared()->visitNeighbor(m_tipUid, "", false);
}

// -- the free gift box ---------------------------------------------------------------------

bool TKIsoUnmoveable::setFrame(const std::string& suffix) {
  // Returns true as soon as the image and model exist, even when the frame could not be made.
  // m_imageName takes the new name either way.
  auto* image =
      m_skin != nullptr ? dynamic_cast<CCSprite*>(m_skin->getChildByTag(getBuildingId())) : nullptr;
  if (image == nullptr || m_model == nullptr) return false;
  const std::string frame = m_model->buildingRow->name + suffix;
  m_imageName = frame;
  if (CCSpriteFrame* f =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    image->setDisplayFrame(f);
  }
  return true;
}

void TKIsoUnmoveable::changeGiftBoxState() {
  TKGameSession* s = session();
  TKUserSignIn* record = s != nullptr ? s->getUserSigninData() : nullptr;
  if (record == nullptr || m_model == nullptr) return;
  const bool canGet = TKGiftController::shared()->canGetGift();
  // Level moves: 0 to 1 when a gift can be taken, 1 to 0 when it no longer can, and 2 to 0 once
  // today is in the signed list. Each move happens only if setFrame returns true.
  switch (m_model->level) {
    case 0:
      if (canGet && setFrame("_1_SW_1.png")) m_model->level = 1;
      break;
    case 2:
      if (foritem(signedDays(record), signInToday(record)) && setFrame("_1_SW.png")) {
        m_model->level = 0;
      }
      break;
    case 1:
      if (!canGet && setFrame("_1_SW.png")) m_model->level = 0;
      break;
    default:
      break;
  }
}

// -- tick ---------------------------------------------------------------------------------

void TKIsoUnmoveable::onGameTick() {
  if (m_model == nullptr) return;
  const int id = getBuildingId();
  // The market flag is turned into this building's row-name notification, which refreshes its
  // bubble, and then cleared.
  if (id == kMarket && TKGameController::shared()->isMarketFlag()) {
    NotifyUtil::shared()->postNotification(m_model->buildingRow->name.c_str());
    TKGameController::shared()->setMarketFlag(false);
  }
  if (id == kOrderCar && !visiting()) OrderCarLayer::shared()->onGameTick();
  if (id == kFreeGiftBox) changeGiftBoxState();
  if (id == kMailbox) clickMailBox();
  // Polls the newspaper when no poll is waiting for an answer and more than 299 s have passed
  // since callTime.
  if (id == kNewsStand && m_newsPollReady &&
      CommUtil::secondNow() - Newspaper::shared()->callTime > 299) {
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("mailbox/GetMailboxData");
    // While a neighbour is shown, the poll asks for that friend's mailbox.
    if (TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor()) {
      command->add("frienduid", friendPlayer->gameuid);
    }
    command->setCanResend(true);
    command->setSuccessCallback(
        CCCallFuncO::create(this, callfuncO_selector(TKIsoUnmoveable::_openMailboxCB), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKIsoUnmoveable::_openMailboxCBFailed), nullptr));
    // Cleared first: a request that cannot leave answers at once.
    m_newsPollReady = false;
    command->doSend();
  }
}

// A success reads the list, stamps the time and re-arms the poll, so the next poll comes five
// minutes after this answer.
void TKIsoUnmoveable::_openMailboxCB(CCObject* result) {
  TKGameController::shared()->readNewspaperList(result);
  Newspaper::shared()->callTime = CommUtil::secondNow();
  m_newsPollReady = true;
}

void TKIsoUnmoveable::_openMailboxCBFailed(CCObject*) {
  // A failed poll is tried again at the next interval instead of never.
  Newspaper::shared()->callTime = CommUtil::secondNow();
  m_newsPollReady = true;
}

// -- taps ---------------------------------------------------------------------------------

bool TKIsoUnmoveable::gate(int needed, const char* key) {
  // True when the level gate stops the tap. `key` names the localized hint.
  return levelCheck_function(needed, text(key));
}

void TKIsoUnmoveable::show(TKPopup* popup) {
  // Null popups are skipped, so dialogs that do not exist open nothing.
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}

void TKIsoUnmoveable::stopIgnoreAction() { m_bouncing = false; }

void TKIsoUnmoveable::onClick() {
  if (m_skin == nullptr || m_model == nullptr) return;
  const int id = getBuildingId();
  CCNode* image = m_skin->getChildByTag(id);
  // m_bouncing stays true until the 0.2 s bounce ends in stopIgnoreAction, so quick taps do not
  // pile up scales. Visits do not bounce.
  if (image != nullptr && !m_bouncing && !visiting()) {
    m_bouncing = true;
    CCActionInterval* bounce = CCScaleBy::create(0.1f, 1.0f, 1.2f);
    image->runAction(CCSequence::create(
        bounce, static_cast<CCActionInterval*>(bounce->reverse()),
        CCCallFunc::create(this, callfunc_selector(TKIsoUnmoveable::stopIgnoreAction)), nullptr));
  }
  // While visiting, only the market, the news stand and the station react to a tap.
  if (visiting() && id != kMarket && id != kNewsStand && id != kStation) return;
  if (id < 200001 || id > 200036) return;
  TKGameSession* s = session();
  const bool own = !visiting();
  switch (id) {
    case kMarket: {
      if (own && gate(5, "levelInfo_market")) return;
      TKPlayer* shown = TKGameController::shared()->getNeighbor();
      if (s != nullptr && s->useGuide1 != 0 && shown != nullptr && shown->gameuid == 3006) {
        NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                               CCString::create("clickTradeIso"));
      }
      TKGameController* controller = TKGameController::shared();
      // The gate is cleared before the trade popup opens, so repeated taps do not reopen it until
      // something sets the gate again.
      if (!controller->isStallTapGate()) return;
      controller->setStallTapGate(false);
      show(TradePopup::shared()->getPopup());
      break;
    }
    case kFarmhouse:
      if (gate(5, "levelInfo_achieve")) return;
      AchievementLayer::shared()->setBuilding(this);
      show(AchievementLayer::shared());
      break;
    case kTrainRank:
      // The train-station guide's last arrow points here: its tap goes on.
      if (own && s != nullptr && s->userGuidePending3 != 0 &&
          TKTAConfig::shared()->getActionState("train") == "3") {
        TKTAManager::shared()->removeArrow();
        NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create("clickTrain3"));
      }
      // The train rank board works only on the own farm, from level 18, and only with train order
      // data.
      if (!own || gate(18, "levelInfo_trainRank")) return;
      if (!TKTrainOrderUtil::shared()->hasOrderData()) return;
      show(TrainScoreUI::shared()->setBuilding(this));
      break;
    case kStation: {
      // The train's boxes: on the own farm while the train stands at the
      // station, on a friend's while a box asks for help.
      TKTrainOrderUtil* rules = TKTrainOrderUtil::shared();
      if (own) {
        if (gate(18, "levelInfo_train")) return;
        if (!rules->hasOrderData()) return;
        // While the train is leaving, the own station shows the countdown to the next train
        // instead of the boxes.
        if (rules->isTrainLeaving()) {
          // Away: the countdown to the next train.
          TKNextTrainOrderLayer* countdown = TKNextTrainOrderLayer::create();
          countdown->initData(TKTrainManager::shared()->gettrain());
          show(countdown);
          return;
        }
      } else if (!rules->needHelp()) {
        return;
      }
      TKTrainOrderLayer* dialog = TKTrainOrderLayer::shared();
      dialog->initData(this, TKTrainManager::shared()->gettrain());
      show(dialog->getPopup());
      break;
    }
    case kOrderCar: {
      if (gate(3, "levelInfo_orderCar")) return;
      TKNpcManager* npcs = TKNpcManager::shared();
      // A loaded order car that is not on a trip hands the tap to the truck.
      if (npcs->getcanGetReward() && !npcs->getisLeaving()) {
        npcs->clickTruck();
        return;
      }
      if (s == nullptr || s->orderList == nullptr) return;
      OrderCarLayer::shared()->setbuilding(this);
      show(OrderCarLayer::shared()->getPopup());
      break;
    }
    case kNewsStand:
      if (gate(5, "levelInfo_news")) return;
      engine2d::extension::TKDevice::onUMEvent("Level12", "Level12_5");
      _openMailbox();
      TKAudioEngine::shared()->playEffect("EmailClick", false);
      break;
    case kPeddler:
      if (gate(14, "levelInfo_peddler")) return;
      TKPeddlersManager::shared()->onClick(this);
      break;
    case kSlotMachine:
      if (gate(6, "levelInfo_soltMachine")) return;
      // Without lottery data the slot machine shows the maintenance text at the model's grid
      // numbers, used as a point.
      if (s == nullptr || s->getLotteryData() == nullptr) {
        say(text("maintenance"),
            CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY)));
        return;
      }
      LoginEveLayer2::shared()->setTKIsoEntity(this);
      show(LoginEveLayer2::shared()->getPopup());
      break;
    case kGiftBuilding:
      openGiftBox();
      break;
    case kFreeGiftBox:
      if (TKFreeGiftBoxLayer* box = TKFreeGiftBoxLayer::shared()) {
        box->setBuilding(this);
        show(box->getPopup());
      }
      break;
    case kMailbox:
      engine2d::extension::TKDevice::onUMEvent("Level12", "Level12_9");
      friendMailSlide();
      break;
    case kActivityBoard:
      GlobalActivityLayer::shared()->setBuilding(this);
      show(GlobalActivityLayer::shared()->getPopup());
      break;
    case kCircus:
      if (gate(6, "levelInfo_circus")) return;
      show(TKNewCircusLayer::shared()->getPopup());
      break;
    case kVip:
      if (gate(7, "levelInfo_vip")) return;
      // A VIP whose function 2 is still unused collects points; everyone else gets the VIP dialog.
      if (s != nullptr && s->vip != nullptr && s->vip->isVip() && s->vip->getFuncUsed(2) <= 0) {
        vipPoints();
      } else {
        show(TKVipDlg::shared());
      }
      break;
    case kMerchants:
      // The board opens in the mode it last had.
      if (!own) return;
      show(TKMerchantsUI::shared());
      break;
    case kAnimalBook:
      TKAnimalBookLayer::shared()->setCanOpenAniDlg(false);
      show(TKAnimalBookLayer::shared()->getPopup());
      break;
    case kJigsaw:
      jigsawTap();
      break;
    default:
      break;
  }
}

// The newspaper opens only when its next list has entries; otherwise a hint is shown. The building
// is set on the paper either way.
void TKIsoUnmoveable::_openMailbox() {
  Newspaper* paper = Newspaper::shared();
  CCDictionary* next = paper->getNextNewsPaperList();
  if (next != nullptr && next->count() > 0) {
    paper->setNewsPaperList();
    TKPopupManager::shared()->showPopup(paper, true, nullptr, nullptr, true);
    paper->refreshNews();
  } else {
    say(text("noAdvertisement"), CCPoint(0, 0));
  }
  paper->setbuilding(this);
}

// Checked in this order: a gift card reward, then a god reward envelope, then sendable gifts
// opening the mail slide. When none apply, nothing opens.
void TKIsoUnmoveable::openGiftBox() {
  TKGameSession* s = session();
  if (s != nullptr && s->getGiftCardReward() != nullptr) {
    show(giftCardRewardDlg::shared()->getPopup());
  } else if (s != nullptr && s->getgodReward() != nullptr) {
    EnvelopeLayer::shared()->setBuilding(this);
    show(EnvelopeLayer::shared()->getPopup());
  } else if (countOf(TKGiftController::shared()->getSendableGifts()) == 0) {
    return;
  } else {
    friendMailSlide();
  }
}

void TKIsoUnmoveable::friendMailSlide() { TKNewFriendMailLayer::shared()->slideIn(); }

void TKIsoUnmoveable::jigsawTap() {
  TKGameSession* s = session();
  TKGameJigsaw* jigsaw = s != nullptr ? s->jigsaw : nullptr;
  // With no animal for id 1, the player sees "coming soon"; below level 10, the unlock text. The
  // first real open clears the guide flag and hides the arrow.
  if (jigsaw == nullptr || jigsaw->getAnimalId(1).empty()) {
    say(text("comingsoon"), CCPoint(0, 0));
    return;
  }
  if (level() <= 9) {
    say(TKLocalization::sharedLocalization()->getTextEx("unLockatlevel", "10"), CCPoint(0, 0));
    return;
  }
  if (TKStaticData::shared()->getJigGuideInt("Guide", 0) == 0) {
    if (m_arrow != nullptr) m_arrow->setVisible(false);
    TKStaticData::shared()->setJigGuideInt("Guide", 1);
  }
  engine2d::extension::TKDevice::onUMEvent("Jigsaw", "OpenJigsawArchitecture");
  // When a refresh command is pending, it runs instead of the dialog opening.
  if (jigsaw->isRefCommand()) {
    jigsaw->refCmd();
    return;
  }
  show(TKJigsawDlg::shared()->getPopup());
}

// Acts locally before the server answers: removes the bubble, calls updateCashAndCoin(-n, 0),
// flies n point icons, counts the use and keeps n for a refusal.
void TKIsoUnmoveable::vipPoints() {
  TKGameSession* s = session();
  TKPlayer* me = player();
  if (s == nullptr || s->vip == nullptr || me == nullptr) return;
  if (m_bubbleNode != nullptr) m_bubbleNode->removeAllChildrenWithCleanup(true);
  const int n = s->vip->getFuncMax(2);
  me->updateCashAndCoin(-n, 0);
  const CCSize frame = CCEGLView::sharedOpenGLView()->getFrameSize();
  CCInteger* tag = CCInteger::create(100020);
  tag->retain();  // released by pointBack
  UIUtil::playRewardAni(
      CCPoint(frame.width / 1.2f, frame.height / 4.3f), 1, 1.65f, "100020.png", 0.5f, 1, "point", n,
      100020, TKHandOverCall::create(this, callfuncND_selector(TKIsoUnmoveable::pointBack), tag),
      kFlightContainer);
  s->vip->addFuncUsed(2);
  m_vipPointsPending = n;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("VipCardCmd");
  command->add("action", "getPoints");
  // Only a failure callback is set; a success needs no further step.
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoUnmoveable::vipPointsRefused), nullptr));
  command->doSend();
}

void TKIsoUnmoveable::vipPointsRefused(CCObject*) {
  // The use stays counted: the dialog offers the card's other functions.
  if (TKPlayer* me = player()) me->updatePlayerData("points", -m_vipPointsPending);
  m_vipPointsPending = 0;
}

// Removes the icon tagged with the carried value from the flight container, then drops the
// reference vipPoints took.
void TKIsoUnmoveable::pointBack(CCNode*, void* data) {
  auto* tag = static_cast<CCInteger*>(data);
  if (tag == nullptr) return;
  if (CCNode* container = UIUtil::getContainerByTag(kFlightContainer)) {
    if (CCNode* icon = container->getChildByTag(tag->getValue())) {
      icon->removeFromParentAndCleanup(true);
    }
  }
  tag->release();
}

// -- gift building, removal -------------------------------------------------------------------

void TKIsoUnmoveable::resetGiftBuildSkin() {
  // With no gifts left the building removes itself. Otherwise it uses the same 3-gift threshold as
  // buildImageSkin.
  const int n = TKGiftController::shared()->getAllGiftsCount();
  if (n == 0) {
    destorySelf();
    return;
  }
  auto* image =
      m_skin != nullptr ? dynamic_cast<CCSprite*>(m_skin->getChildByTag(getBuildingId())) : nullptr;
  if (image == nullptr || m_model == nullptr) return;
  const std::string frame = m_model->buildingRow->name + (n < 3 ? "_1_SW.png" : "_2_SW.png");
  m_imageName = frame;
  if (CCSpriteFrame* f =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    image->setDisplayFrame(f);
  }
}

// The reward is credited first, then the look follows the new gift count, which may remove the
// building.
void TKIsoUnmoveable::endCollectForGiftBox(CCNode* node, void* data) {
  addValueForPlayer(node, data);
  resetGiftBuildSkin();
}

void TKIsoUnmoveable::destorySelf() {
  stopAllActions();
  retain();  // the parent may hold the last reference
  TKPlayer* me = player();
  // The model leaves the player's entity list before the view leaves its parent.
  if (me != nullptr && me->entityList != nullptr && m_model != nullptr) {
    me->entityList->removeObject(m_model);
  }
  removeFromParentAndCleanup(true);
  // This release may free the view, so nothing may touch its members after it.
  release();
}

void TKIsoUnmoveable::dispose() {
  // Releases the head image and stops notifications before the base dispose. The node pointers are
  // then cleared, since the base may have removed those nodes.
  CC_SAFE_RELEASE_NULL(m_headImg);
  NotifyUtil::shared()->removeAllObservers(this);
  TKIsoEntity::dispose();
  m_bubbleNode = nullptr;
  m_decorationNode = nullptr;
  m_arrow = nullptr;
}

void TKIsoUnmoveable::orderFinish(CCObject* result) { OrderUtil::finishBack(result); }

void TKIsoUnmoveable::buyNeedSourceBack() {
  // The shortage dialog took the cash for the missing items of the box.
  if (getBuildingId() == kStation) TKTrainOrderUtil::shared()->loadCargo(true);
  if (getBuildingId() == kOrderCar) {
    // At the order car, the order completes (argument 1) and the truck sets off.
    OrderUtil::doCompleteAction(
        CCCallFuncO::create(this, callfuncO_selector(TKIsoUnmoveable::orderFinish), nullptr), 1);
    TKNpcManager::shared()->truckLeave();
  }
}

void TKIsoUnmoveable::useLastSeedBack() {
  if (getBuildingId() == kOrderCar) {
    // Completes with argument 0 and sends the truck off, for the order car only.
    OrderUtil::doCompleteAction(
        CCCallFuncO::create(this, callfuncO_selector(TKIsoUnmoveable::orderFinish), nullptr), 0);
    TKNpcManager::shared()->truckLeave();
  }
}

}  // namespace TillKeep

/*
 * Draws and runs a farm decoration: initData picks the item's notification listeners, initSkin
 * builds a sprite, skeleton or empty skin from the item's row, and clicks and game ticks drive
 * bounces, skeleton states and pig visits. Pieces that join their neighbours swap between four
 * looks, whose footprints feed the iso rectangle and the front test. Putting a piece back into
 * storage flies it to the store, fixes the owner's stored ids and sends the server a command; a
 * StoredDecoration held by the failure callback undoes the store entry and places the piece again.
 */
#include "View/Iso/TKIsoDecoration.h"

#include <cstdlib>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "View/Widget/TKBuildingSpineNode.h"
#include "View/Widget/TKDecorationNode.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

// Shared by every fireworks (resp. bird house) view, so with two such pieces on the farm the
// counter advances twice per game tick.
int TKIsoDecoration::s_fireworksTickCount = 0;
int TKIsoDecoration::s_birdTickCount = 0;

namespace {

// Visiting a friend limits taps to fireworks and bird houses and shortens their idle animation
// period.
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

bool fileExists(const std::string& name) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  return files->isFileExist(files->fullPathForFilename(name.c_str()));
}

// Skeleton states of TKDecorationNode.
const int kStatePlain = 0;
const int kStateOpen = 3;
const int kStatePlay = 4;
const int kStateClick = 5;

// A decoration put back into storage, until the server agrees: a refusal
// places it again where it stood and takes it out of the store.
class StoredDecoration : public CCObject {
 public:
  // Holds its own references to the model and the parent layer, released in the destructor, so
  // both outlive the removed view until the server answers.
  static StoredDecoration* create(TKEntity* model, CCNode* parent) {
    auto* stored = new StoredDecoration();
    stored->autorelease();
    CC_SAFE_RETAIN(model);
    CC_SAFE_RETAIN(parent);
    stored->model = model;
    stored->parent = parent;
    return stored;
  }
  ~StoredDecoration() override {
    CC_SAFE_RELEASE(model);
    CC_SAFE_RELEASE(parent);
  }
  // Undoes the store entry: finds the list of stored data ids under the item id and drops the
  // first one equal to the model's data id, then builds a fresh view from the same model under the
  // saved layer. With no saved layer only the store is fixed.
  void onRefused(CCObject* /*response*/) {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    if (model == nullptr || me == nullptr || me->decorationOwn == nullptr) {
      return;
    }
    // Same rule as TKIsoDecoration::itemId: the row's id when there is a row, otherwise the
    // model's item id.
    const int id = model->buildingRow != nullptr ? model->buildingRow->id : model->itemId;
    auto* ids = dynamic_cast<CCArray*>(me->decorationOwn->objectForKey(static_cast<long>(id)));
    for (unsigned int i = 0; ids != nullptr && i < ids->count(); ++i) {
      auto* dataId = dynamic_cast<CCInteger*>(ids->objectAtIndex(i));
      if (dataId != nullptr && dataId->getValue() == model->dataId) {
        ids->removeObjectAtIndex(i);
        break;
      }
    }
    if (parent == nullptr) {
      return;
    }
    TKIsoDecoration* view = TKIsoDecoration::create();
    view->initData(model);
    parent->addChild(view);
  }

 private:
  TKEntity* model = nullptr;
  CCNode* parent = nullptr;
};

}  // namespace

// A failed init deletes the view at once because it was never autoreleased; the class name is set
// only on success.
TKIsoDecoration* TKIsoDecoration::create() {
  auto* view = new TKIsoDecoration();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoDecoration");
  return view;
}

// The first pig call comes after 20 to 59 ticks: rand() % 40 is 0..39, plus 20.
TKIsoDecoration::TKIsoDecoration() : m_interactionCountdown(std::rand() % 40 + 20) {}

// initData registers with both notification centres, so both are cleared here as well as the three
// retained members.
TKIsoDecoration::~TKIsoDecoration() {
  NotifyUtil::shared()->removeAllObservers(this);
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  CC_SAFE_RELEASE(m_decorationNode);
  CC_SAFE_RELEASE(m_sprite);
  CC_SAFE_RELEASE(m_buildingSpineNode);
  CC_SAFE_RELEASE(m_capacityInfo);
}

bool TKIsoDecoration::init() {
  if (!TKIsoEntity::init()) {
    return false;
  }
  m_canScale = true;
  m_linkSkin = 0;
  return true;
}

// A non-null row implies a non-null model, so code past a row check may use m_model.
TKBuildingDefault* TKIsoDecoration::row() {
  return m_model != nullptr ? m_model->buildingRow : nullptr;
}

int TKIsoDecoration::itemId() {
  TKBuildingDefault* r = row();
  if (r != nullptr) {
    return r->id;
  }
  return m_model != nullptr ? m_model->itemId : 0;
}

std::string TKIsoDecoration::rowName() {
  TKBuildingDefault* r = row();
  return r != nullptr ? r->name : std::string();
}

// Re-parses on every call: all parts are joined with commas and split on space, comma, colon,
// underscore and pipe, and entry i is read from the flat list. Groups of four entries belong to
// one look or storage level, read as 4*level-4 and onwards.
float TKIsoDecoration::assetPos(int i) {
  TKBuildingDefault* r = row();
  if (r == nullptr) {
    return 0.0f;
  }
  std::string joined;
  for (const std::string& part : r->assetposinfoVec) {
    joined += part + ",";
  }
  CCArray* list = CCArray::create();
  CommUtil::splitStrByMultiSeps(joined, " ,:_|", list);
  if (i < 0 || static_cast<unsigned int>(i) >= list->count()) {
    return 0.0f;
  }
  auto* s = dynamic_cast<CCString*>(list->objectAtIndex(static_cast<unsigned int>(i)));
  return s != nullptr ? s->floatValue() : 0.0f;
}

// Each NotifyUtil name is removed before being added so a repeated initData leaves one
// registration. Barns follow item counts; the winnower follows its level events and the social
// login and logout results.
void TKIsoDecoration::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  const int id = itemId();
  if (id == kSeedBarn || id == kMaterialBarn) {
    NotifyUtil::shared()->removeObserver(this, "UPDATEITEMCNT");
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoDecoration::updateCapacityShow),
                                      "UPDATEITEMCNT", nullptr);
  } else if (id == kWinnower) {
    CCSafeNotificationCenter* safe = CCSafeNotificationCenter::sharedNotificationCenter();
    safe->addObserver(this, callfuncO_selector(TKIsoDecoration::updateWinnower),
                      "MFBFBConnectResult", nullptr);
    safe->addObserver(this, callfuncO_selector(TKIsoDecoration::updateWinnower), "MFBLogoutSucess",
                      nullptr);
    for (const char* name : {"WINNOWERLEVELUP", "WINNOWER"}) {
      NotifyUtil::shared()->removeObserver(this, name);
      NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoDecoration::updateWinnower),
                                        name, nullptr);
    }
  }
  if (isLinkIso()) {
    TKIsoDecLinkController::shared()->addIsoEntity(this);
  }
}

bool TKIsoDecoration::isLinkIso() { return row() != nullptr && row()->can_link == 1; }

// Skeleton items need both the .json and .atlas files; barns pass without a file check and build
// their own looks; other items need the "_1_SW.png" picture in a sheet or as a loose file.
bool TKIsoDecoration::checkRes() {
  TKBuildingDefault* r = row();
  if (r == nullptr) {
    return false;
  }
  const std::string& n = r->name;
  if (r->isSpin == 1) {
    return fileExists(n + ".json") && fileExists(n + ".atlas");
  }
  if (r->id == kSeedBarn || r->id == kMaterialBarn) {
    return true;
  }
  // The pictures live in the sheets as well as loose files.
  const std::string image = n + "_1_SW.png";
  return TKTextureController::shared()->createSpriteFrameFromSheet(image.c_str()) != nullptr ||
         fileExists(image);
}

// Missing resources still get an empty node as skin, so the base skin setup runs and the entity
// stays placeable.
void TKIsoDecoration::initSkin() {
  if (!checkRes()) {
    CCNode* empty = CCNode::create();
    setSkin(empty);
    addChild(empty);
    TKIsoEntity::initSkin();
    return;
  }
  if (itemId() == kMaterialBarn) {
    initMaterialBarnSkin();
    return;
  }
  // row() cannot be null here because checkRes returned true.
  if (row()->isSpin != 1) {
    initSpriteSkin();
  } else {
    initSpineSkin();
  }
}

// Skin offset: x = a2 + width/2 - o0, y = o1 - a3 - height. A 100x80 sprite with a0=10, a1=30,
// a2=5, a3=4 sits at (45, -54).
void TKIsoDecoration::initSpriteSkin() {
  const int id = itemId();
  const float a0 = assetPos(0), a1 = assetPos(1), a2 = assetPos(2), a3 = assetPos(3);
  CCNode* skin = CCNode::create();
  setSkin(skin);
  std::string image = rowName() + "_1_SW.png";
  float o0 = a0;
  float o1 = a1;
  int level = 1;
  if (id == kSeedBarn) {
    // Removes every child before the level look is built, so an earlier sprite, skin or tip is not
    // kept beside the new one.
    removeAllChildrenWithCleanup(true);
    TKGameSession* s = TKGameObjectManager::shared()->getSession();
    level = s != nullptr ? s->getStorageLevel(id) : 1;
    // The seed barn's level picks its offset group: level 2 reads entries 4 and 5, while a2 and a3
    // still come from the first group.
    o0 = assetPos(4 * level - 4);
    o1 = assetPos(4 * level - 3);
    image = rowName() + "_" + std::to_string(level) + "_SW.png";
  }
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(image.c_str());
  // Retaining the new sprite before releasing the old keeps exactly one owned reference, even if
  // both are the same object.
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(m_sprite);
  m_sprite = sprite;
  // The base picture is look 0; changeSkin ignores a request equal to the current look, so this
  // reset lets a later look change apply.
  m_linkSkin = 0;
  if (m_sprite != nullptr) {
    m_sprite->setAnchorPoint(CCPoint(0.5f, 0.0f));
    m_sprite->setTag(id);
    const CCSize size = m_sprite->getContentSize();
    skin->setPosition(CCPoint(a2 + size.width / 2 - o0, o1 - a3 - size.height));
    skin->addChild(m_sprite);
  }
  if (m_model != nullptr) {
    setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  }
  if (id == kSeedBarn) {
    initCapacityInfo(std::to_string(id), level);
    addBuildingTip();
  }
  // Joining pieces leave their look to the link controller; other pieces take their display size
  // and content offset from the sprite here.
  if (isLinkIso()) {
    TKIsoDecLinkController::shared()->decIsochangSkin(this);
  } else if (m_sprite != nullptr) {
    setDisplayContentSize(m_sprite, false);
    setContentPositionOffset(skin->getPositionX(), skin->getPositionY(), false);
    adjustByAnchorPoint(m_sprite->getAnchorPoint());
  }
  addChild(skin);
  TKIsoEntity::initSkin();
}

void TKIsoDecoration::initSpineSkin() {
  const int id = itemId();
  TKDecorationNode* node = TKDecorationNode::create();
  CC_SAFE_RETAIN(node);
  CC_SAFE_RELEASE(m_decorationNode);
  m_decorationNode = node;
  if (id == kWinnower) {
    updateWinnower(nullptr);
    updateWinnower(CCString::create("1"));
  } else {
    m_decorationNode->setState_Decoration(rowName(), kStatePlain, true, nullptr);
  }
  m_decorationNode->setTag(id);
  setSkin(m_decorationNode);
  // m_model is not checked because reaching this point required a row, which requires a model.
  placeDecorationNode(m_decorationNode, m_model->isoX, m_model->isoY);
  addChild(m_decorationNode);
  TKIsoEntity::initSkin();
}

// For w=2, h=3 at (10, 20) the view sits at grid (10, 20), the node at grid (12, 23) relative to
// it, and the display width is the x distance from grid (10, 23) to grid (12, 20). A row height
// above a tiny epsilon overrides the node height minus 50.
void TKIsoDecoration::placeDecorationNode(TKDecorationNode* node, int x, int y) {
  const int w = row()->gridWidth;
  const int h = row()->gridHeight;
  const CCPoint p0 = TKMap::gridToOpengl(x, y);
  const CCPoint p1 = TKMap::gridToOpengl(x + w, y + h);
  const CCPoint l = TKMap::gridToOpengl(x, y + h);
  const CCPoint r = TKMap::gridToOpengl(x + w, y);
  setPosition(p0);
  node->setPosition(p1 - p0);
  float height = node->getHeight() - 50.0f;
  if (row()->height > 0.000001f) {
    height = row()->height;
  }
  setDisplayContentRect(CCRect(getPositionX(), getPositionY(), (r - l).x, height));
  setContentPositionOffset(l.x - getPositionX(), height + p1.y - getPositionY(), true);
}

// Looks 1 and 2 share one picture, look 2 mirrored by a negative x scale; look 3 has its own.
// Offsets come from entries 4*skin to 4*skin+3, so look 2 reads entries 8 to 11.
void TKIsoDecoration::changeSkin(int skin) {
  if (skin == m_linkSkin || m_sprite == nullptr || skin < 0 || skin > 3) {
    return;
  }
  const std::string n = rowName();
  std::string image;
  switch (skin) {
    case 0:
      image = n + "_1_SW.png";
      break;
    case 1:
    case 2:
      image = n + "_1" + "_1_SW.png";
      break;
    default:
      image = n + "_2" + "_1_SW.png";
      break;
  }
  // The look is recorded before the frame lookup, so a missing frame still counts as applied and
  // the same look is not retried.
  m_linkSkin = skin;
  const float o0 = assetPos(4 * skin), o1 = assetPos(4 * skin + 1);
  const float o2 = assetPos(4 * skin + 2), o3 = assetPos(4 * skin + 3);
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(image.c_str())) {
    m_sprite->setDisplayFrame(frame);
  }
  m_sprite->setScaleX(skin == 2 ? -1.0f : 1.0f);
  const CCSize size = m_sprite->getContentSize();
  if (m_skin != nullptr) {
    m_skin->setPosition(CCPoint(o2 + size.width / 2 - o0, o1 - o3 - size.height));
    setDisplayContentSize(m_sprite, false);
    setContentPositionOffset(m_skin->getPositionX(), m_skin->getPositionY(), false);
    adjustByAnchorPoint(m_sprite->getAnchorPoint());
  }
}

// Look 2 stretches the footprint two rows toward smaller y, look 1 two columns toward smaller x: a
// 1x1 piece at (10, 20) in look 2 covers (10, 18, 1, 3).
void TKIsoDecoration::getIsoRect2(TKRect& rect) {
  if (!isLinkIso()) {
    getIsoRect(rect);
    return;
  }
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  const int w = row()->gridWidth;
  const int h = row()->gridHeight;
  switch (m_linkSkin) {
    case 2:
      rect = TKRect(x, y - 2, w, h + 2);
      break;
    case 1:
      rect = TKRect(x - 2, y, w + 2, h);
      break;
    default:
      rect = TKRect(x, y, w, h);
      break;
  }
}

// Look 3 joins both ways, so a cell is in front when it passes either stretched corner. Otherwise
// it must be strictly past the rectangle's origin on both axes: in look 1 at (10, 20) the origin x
// is 8, so (9, 21) is in front.
bool TKIsoDecoration::checkfront(int gx, int gy) {
  if (m_linkSkin == 3 && m_model != nullptr) {
    const int x = m_model->isoX;
    const int y = m_model->isoY;
    return (gx > x && gy > y - 2) || (gx > x - 2 && gy > y);
  }
  TKRect r;
  getIsoRect2(r);
  return gx > r.x && gy > r.y;
}

void TKIsoDecoration::onClick() {
  TKBuildingDefault* r = row();
  if (r == nullptr) {
    return;
  }
  const int id = r->id;
  // Pig decorations respond even while visiting, with a bounce and a pig call.
  if (r->interaction == "pig") {
    doOnClickAction();
    doInteraction();
    return;
  }
  if (visiting() && id != kFireworks && id != kBirdHouse) {
    return;
  }
  CCNode* squash = m_skin != nullptr ? m_skin->getChildByTag(id) : nullptr;
  // m_canScale blocks a second squash until the first ends, so repeated taps do not stack scale
  // actions; _setCanScale reopens it.
  if (squash != nullptr && m_canScale) {
    m_canScale = false;
    CCActionInterval* up = CCScaleBy::create(0.1f, 1.0f, 1.2f);
    squash->runAction(CCSequence::create(
        up, up->reverse(),
        CCCallFunc::create(this, callfunc_selector(TKIsoDecoration::_setCanScale)), nullptr));
  }
  if (id == kSeedBarn || id == kMaterialBarn) {
    openStorage();
  } else if (id == kWinnower) {
    openWinnower();
  } else if (id == kMischief) {
    misChiefClicked();
  } else {
    doOnClickAction();
  }
  // The click animation starts only after the previous one finished, but the sound plays on every
  // tap.
  if (id == kFireworks || id == kBirdHouse) {
    auto* node = dynamic_cast<TKDecorationNode*>(m_skin);
    if (node != nullptr && node->getisPlayOver()) {
      node->setState_Decoration(r->name, kStateClick, false, nullptr);
    }
    TKAudioEngine::shared()->playEffect(id == kFireworks ? "LevelupFireworks" : "BirdSing", false);
  }
}

void TKIsoDecoration::_setCanScale() { m_canScale = true; }

void TKIsoDecoration::doOnClickAction() {
  if (m_model != nullptr) {
    // Resetting to the grid point first means a tap during a running hop does not leave the piece
    // shifted upward.
    setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  }
  CCActionInterval* hop = CCMoveBy::create(0.1f, CCPoint(0, 20));
  runAction(CCSequence::create(hop, hop->reverse(), nullptr));
}

void TKIsoDecoration::misChiefClicked() {
  if (m_decorationNode == nullptr) {
    return;
  }
  // m_mischiefState reuses the skeleton state numbers: 0 plays the click once, whose end callback
  // switches to the looping open state; a tap during click or open returns to plain.
  if (m_mischiefState == 0) {
    m_mischiefState = kStateClick;
    m_decorationNode->setState_Decoration(
        rowName(), kStateClick, false,
        CCCallFuncO::create(this, callfuncO_selector(TKIsoDecoration::misChiefClickedCallBack),
                            nullptr));
  } else if (m_mischiefState == kStateOpen || m_mischiefState == kStateClick) {
    m_mischiefState = 0;
    m_decorationNode->setState_Decoration(rowName(), kStatePlain, false, nullptr);
  }
}

void TKIsoDecoration::misChiefClickedCallBack(CCObject* /*sender*/) {
  if (m_decorationNode == nullptr) {
    return;
  }
  m_mischiefState = kStateOpen;
  m_decorationNode->setState_Decoration(rowName(), kStateOpen, true, nullptr);
}

// The countdown fires at 0 and reloads to 20..59; it only does anything for pig decorations.
void TKIsoDecoration::onGameTick() {
  if (m_interactionCountdown == 0) {
    m_interactionCountdown = std::rand() % 40 + 20;
    doInteraction();
  } else {
    --m_interactionCountdown;
  }
  const int id = itemId();
  if (id != kFireworks && id != kBirdHouse) {
    return;
  }
  // The period is re-rolled every tick: 16 or 17 while visiting, 181 or 182 for bird houses, 121
  // or 122 for fireworks; the animation plays when the shared counter is a multiple of that tick's
  // period.
  int period = 1;
  if (visiting()) {
    period = std::rand() % 2 + 16;
  } else if (id == kBirdHouse) {
    period = std::rand() % 2 + 181;
  } else {
    period = std::rand() % 2 + 121;
  }
  int& counter = id == kFireworks ? s_fireworksTickCount : s_birdTickCount;
  ++counter;
  // Keeps the counter non-negative so the modulo test below never sees a negative value.
  if (counter < 0) {
    counter = 0;
  }
  if (counter % period == 0) {
    doTwoDecClickState(0);
  }
}

void TKIsoDecoration::doTwoDecClickState(int /*unused*/) {
  auto* node = dynamic_cast<TKDecorationNode*>(m_skin);
  if (node != nullptr && node->getisPlayOver()) {
    node->setState_Decoration(rowName(), kStateClick, false, nullptr);
  }
}

void TKIsoDecoration::runInteraction() {
  if (m_decorationNode != nullptr) {
    m_decorationNode->setState_Decoration(rowName(), kStatePlay, false, nullptr);
  }
}

void TKIsoDecoration::doInteraction() {
  if (row() == nullptr || row()->interaction != "pig" || m_model == nullptr) {
    return;
  }
  // The flag passed on is true when the piece lies outside the area of rows above 68 and columns
  // 10 to 55.
  const bool insideRail = m_model->isoY > 68 && m_model->isoX >= 10 && m_model->isoX <= 55;
  CCArray* pigs = PetManger::shared()->getCanPlayPetArray("pig", !insideRail);
  if (pigs == nullptr || pigs->count() == 0) {
    return;
  }
  auto* pig = dynamic_cast<TKIsoPet*>(
      pigs->objectAtIndex(static_cast<unsigned int>(std::rand()) % pigs->count()));
  if (pig != nullptr) {
    pig->runToPlay(std::to_string(itemId()), m_model->dataId);
  }
}

// Joining pieces get no refresh tool and the winnower cannot be put back. The result wraps the
// pair list with an empty second list.
CCArray* TKIsoDecoration::currentActionTools() {
  // A flat list of pairs: the tool's name, then its kind.
  CCArray* tools = CCArray::create();
  if (!isLinkIso()) {
    tools->addObject(CCString::create("refreshBtn"));
    tools->addObject(CCInteger::create(11));
  }
  if (itemId() != kWinnower) {
    tools->addObject(CCString::create("dec_recover"));
    tools->addObject(CCInteger::create(13));
  }
  return CCArray::create(tools, CCArray::create(), nullptr);
}

void TKIsoDecoration::flyReward(CCDictionary* reward) {
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

// The retain and final release keep this view alive while it is unlinked, removed from the player
// and sent off. Joining pieces leave the link controller and free their tiles first.
void TKIsoDecoration::onDecorationRecover() {
  TKBuildingDefault* r = row();
  if (r == nullptr || m_model == nullptr) {
    return;
  }
  retain();  // the stage may hold the last reference
  if (isLinkIso()) {
    TKIsoDecLinkController::shared()->endRefreshIso(this, true);
    clearTiles();
    TKIsoDecLinkController::shared()->deleteIsoEntity(this);
  }
  // Read before the model's view is removed, since the command and the refusal record both need
  // it.
  const int dataId = m_model->dataId;
  CCDictionary* stored = CCDictionary::create();
  stored->setObject(CCString::create("1"), std::to_string(r->id));
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(stored, "decoration");
  flyReward(reward);
  // The flight records the stored piece without its data id; the piece put
  // back keeps the one the server knows, so placing it again names it.
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me != nullptr && me->decorationOwn != nullptr) {
    auto* ids = dynamic_cast<CCArray*>(me->decorationOwn->objectForKey(static_cast<long>(r->id)));
    auto* last = ids != nullptr ? dynamic_cast<CCInteger*>(ids->lastObject()) : nullptr;
    if (last != nullptr && last->getValue() == 0) {
      ids->replaceObjectAtIndex(ids->count() - 1, CCInteger::create(dataId));
    }
  }
  // A piece put back while the player holds it leaves the move: a refusal
  // brings it back onto the map layer, not onto the held layer.
  CCNode* home = getParent();
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    if (home != nullptr && home == stage->getMovableLayer()) {
      home = r->baseType == "road" ? stage->getFloorLayer() : stage->getBuildingLayer();
    }
    // Ends the move state when this piece was the one being moved.
    if (stage->getMovingEntity() == this) stage->moveStateRefresh();
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/DecorationRecover");
  command->add("itemtype", r->type);
  command->add("dataid", dataId);
  command->setFailCallback(CCCallFuncO::create(StoredDecoration::create(m_model, home),
                                               callfuncO_selector(StoredDecoration::onRefused),
                                               nullptr));
  command->doSend();
  if (me != nullptr) {
    me->removeTKIsoEntity(this, false);
  }
  release();
}

// Credits the row's output_exp as the "exp" entry, flown from this view like a collection.
void TKIsoDecoration::addBuyExp() {
  TKBuildingDefault* r = row();
  if (r == nullptr) {
    return;
  }
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::create(std::to_string(r->output_exp)), "exp");
  flyReward(reward);
}

// Only the winnower registered with the safe centre, so only it removes those two observers; the
// capacity info is released and nulled so the destructor's release does nothing.
void TKIsoDecoration::dispose() {
  if (itemId() == kWinnower) {
    CCSafeNotificationCenter* safe = CCSafeNotificationCenter::sharedNotificationCenter();
    CCLog("CCSafeNotificationCenter-removeObserver0");
    safe->removeObserver(this, "MFBFBConnectResult");
    CCLog("CCSafeNotificationCenter-removeObserver2");
    safe->removeObserver(this, "MFBLogoutSucess");
    CCLog("CCSafeNotificationCenter-removeObserver1");
  }
  CC_SAFE_RELEASE_NULL(m_capacityInfo);
  TKIsoEntity::dispose();
}

}  // namespace TillKeep

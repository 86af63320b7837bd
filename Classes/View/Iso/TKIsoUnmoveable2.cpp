/*
 * Gives the zoo's fixed map objects their pictures and behaviour on top of TKIsoUnmoveable:
 * fences, a door, a bell, achievement boards, a pool, a mating house and a toy that floats in the
 * pool. initSkin picks the picture builder by building id, and onClick and onGameTick dispatch on
 * the same id, so each instance acts as just one of these kinds. Several kinds subscribe to
 * NotifyUtil names so that other objects can make them redraw. The door state is kept in
 * TKStaticData, where the bell and the door both read it. Mating-house moves are sent as ZooCmd
 * commands whose local change is put back if the server refuses them.
 */
#include "View/Iso/TKIsoUnmoveable2.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKUnmoveable.h"
#include "NewTutorial/TKTANewManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/IsoStage/TKLayerBG.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKAnimalSwimmingNode.h"
#include "View/Widget/TKDecorationNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCCallFuncO;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::CCString;

namespace {

const int kZooHouseItemId = 220051;
// Tool kind that marks a dragged animal headed for the mating house; currentActionTools hands it
// out and onMateHouseOver accepts no other kind.
const int kMateHouseTool = 22;
// The tip sprite and the guide arrow are found again as children under these tags, so each is
// added only once.
const int kMatingTipTag = 999;
const int kGuideArrowTag = 111;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// False when there is no session, otherwise true while useGuide1 is nonzero.
bool newbieGuide() {
  TKGameSession* s = session();
  return s != nullptr && s->useGuide1 != 0;
}
// A draw of the animals' random source (rand()-like).
int zooRand() { return TKIsoPet::nextRandom(); }

// Always zeroes all four slots first, so a null row or a list shorter than four leaves zeros; each
// text is parsed as a float and truncated, so "12.7" gives 12, and entries past the fourth are
// ignored.
void assetPos(TKBuildingDefault* row, int a[4]) {
  a[0] = a[1] = a[2] = a[3] = 0;
  if (row == nullptr) return;
  for (size_t i = 0; i < row->assetposinfoVec.size() && i < 4; ++i) {
    a[i] = static_cast<int>(std::atof(row->assetposinfoVec[i].c_str()));
  }
}

// All four railing ids share one picture builder and one update notification.
bool isRailing(int id) {
  return id == TKIsoUnmoveable2::kRailingNorth || id == TKIsoUnmoveable2::kRailingEast ||
         id == TKIsoUnmoveable2::kRailingSouth || id == TKIsoUnmoveable2::kRailingWest;
}

CCPoint grid(int x, int y) { return TKMap::gridToOpengl(x, y); }

// Falls back to showing the key itself when the localization has no raw text for it.
void floatingText(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  TKShowScrollingText::create(raw != nullptr ? raw : key, CCPoint(0, 0), 3.0f, engine2d::ccBLACK,
                              32.0f);
}

// The unit step of a kick direction on the grid.
GridPoint unitOf(const std::string& direction) {
  // NE and SW step along y, NW and SE along x; any other text gives a zero step, which
  // doLapsAction never reaches because it returns on an empty direction first.
  if (direction == "NE") return GridPoint(0, -1);
  if (direction == "NW") return GridPoint(-1, 0);
  if (direction == "SW") return GridPoint(0, 1);
  if (direction == "SE") return GridPoint(1, 0);
  return GridPoint(0, 0);
}

}  // namespace

// A failed init deletes the object and returns null; otherwise it is autoreleased, so the caller
// has to retain it or add it to a parent.
TKIsoUnmoveable2* TKIsoUnmoveable2::create() {
  auto* view = new TKIsoUnmoveable2();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

TKIsoUnmoveable2::~TKIsoUnmoveable2() {
  // The melody particles and the two skin nodes were retained by this class, so they are released
  // here.
  stopMelody();
  CC_SAFE_RELEASE_NULL(lapsNode);
  CC_SAFE_RELEASE_NULL(mateNode);
}

bool TKIsoUnmoveable2::init() {
  if (!TKIsoUnmoveable::init()) return false;
  setClassName("TKIsoUnmoveable2");
  isBellRinging = false;
  bellTicks = 0;
  // The first automatic swim call comes after a random 0 to 179 ticks rather than on the first
  // tick.
  swimCountdown = zooRand() % 180;
  return true;
}

void TKIsoUnmoveable2::initDataById(int itemId) { TKIsoUnmoveable::initDataById(itemId); }

void TKIsoUnmoveable2::initDataById(CCString* itemId) {
  // A null id is ignored and leaves the view without data.
  if (itemId != nullptr) initDataById(itemId->intValue());
}

void TKIsoUnmoveable2::dispose() {
  // Melodies are stopped before the base class tears the view down.
  stopMelody();
  TKIsoUnmoveable::dispose();
}

// -- pictures ---------------------------------------------------------------------

void TKIsoUnmoveable2::initSkin() {
  // Without a model row there is nothing to draw, so the view keeps no skin.
  if (m_model == nullptr || m_model->buildingRow == nullptr) return;
  TKBuildingDefault* row = m_model->buildingRow;
  const int id = getBuildingId();
  NotifyUtil* centre = NotifyUtil::shared();
  if (isRailing(id)) {
    // Each observer is removed before it is added, so calling initSkin again does not stack a
    // second registration.
    centre->removeObserver(this, "ANIMALRAILINGUPDATE");
    centre->addObserver(this, callfuncO_selector(TKIsoUnmoveable2::initRailingSkin),
                        "ANIMALRAILINGUPDATE", nullptr);
    initRailingSkin();
    return;
  }
  if (id == kPool) {
    initPoolSkin();
    return;
  }
  if (id == kMateHouse) {
    initMateHouseSkin();
    return;
  }
  if (id == kLaps) {
    initLapsSkin();
    return;
  }
  // Every other kind, including the boards, the door and the bell, gets the base skin first; the
  // board and door steps below then change that skin.
  TKIsoUnmoveable::initSkin();
  if (row->linkAchieve > 0) {
    initAnimalAchiSkin(CCString::create(std::to_string(row->linkAchieve)));
    centre->removeObserver(this, "ANIMALACHICHANGE");
    centre->addObserver(this, callfuncO_selector(TKIsoUnmoveable2::initAnimalAchiSkin),
                        "ANIMALACHICHANGE", nullptr);
  }
  if (id == kDoor) {
    // A door left open stays passable after a restart.
    if (isDoorOpen()) clearTiles();
    initDoorSkin();
    centre->removeObserver(this, "ANIMALDOORSKIN");
    // Any post of ANIMALDOORSKIN flips the door, because refreshDoorState toggles the stored state
    // rather than setting it.
    centre->addObserver(this, callfuncO_selector(TKIsoUnmoveable2::refreshDoorState),
                        "ANIMALDOORSKIN", nullptr);
  }
}

// -- railing ----------------------------------------------------------------------

std::string TKIsoUnmoveable2::getRailingSkinByLevel(int level) {
  // Level 0 is the end piece and level 1 the middle piece; any other level gives an empty name.
  if (level == 0) return "BrownRailings_1_SW.png";
  if (level == 1) return "BrownRailings_1_1_SW.png";
  return "";
}

void TKIsoUnmoveable2::initRailingSkin() {
  // The skin has to be set before filling, because the filler returns at once when m_skin is null.
  setSkin(CCNode::create());
  initRailingSkin(nullptr);
  addChild(m_skin);
  if (m_model != nullptr) setPosition(grid(m_model->isoX, m_model->isoY));
  TKIsoEntity::initSkin();
}

void TKIsoUnmoveable2::initRailingSkin(CCObject* /*object*/) {
  // Also runs on each ANIMALRAILINGUPDATE, so it rebuilds all pieces from scratch rather than
  // adding to them.
  if (m_skin == nullptr || m_model == nullptr || m_model->buildingRow == nullptr) return;
  TKBuildingDefault* row = m_model->buildingRow;
  m_skin->removeAllChildrenWithCleanup(true);
  const int id = getBuildingId();
  const int w = row->gridWidth;
  const int h = row->gridHeight;
  int count = 0;
  bool endFirst = true;
  CCPoint first, step, anchor;
  float scaleX = 1.0f;
  bool drift = false;
  CCSize display;
  // North and east fences run along the grid height and are mirrored; with a height of 9 there are
  // 9 / 3 + 1 = 4 pieces.
  if (id == kRailingNorth || id == kRailingEast) {
    count = h / 3 + 1;
    first = CCPoint(-40, -10);
    step = CCPoint(-95, -45);
    anchor = CCPoint(1, 1);
    scaleX = -1.0f;
    drift = true;
    display = CCSize(1927, 1033);
  } else if (id == kRailingSouth) {
    // The south fence uses one piece fewer and no end piece; with a width of 9 there are 3 pieces,
    // all drawn from the middle image.
    count = w / 3;
    endFirst = false;
    first = CCPoint(25, -47);
    step = CCPoint(96, -48);
    anchor = CCPoint(0, 1);
    display = CCSize(660, 380);
  } else {
    count = w / 3 + 1;
    first = CCPoint(35, -15);
    step = CCPoint(96, -48);
    anchor = CCPoint(0, 1);
    display = CCSize(660, 380);
  }
  CCPoint at = first;
  for (int i = 0; i < count; ++i) {
    if (i == 1) {
      // For north, east and the remaining fence the second piece sits at step itself rather than
      // first plus step; for south it is first plus step, (25 + 96, -47 - 48) = (121, -95).
      at = id == kRailingSouth ? CCPoint(first.x + step.x, first.y + step.y) : step;
    } else if (i > 1) {
      // The mirrored fences drift a little more with each piece: piece 2 of a north fence lands at
      // (-95 - 95 + 0.3, -45 - 45 - 0.5) = (-189.7, -90.5).
      const float dx = drift ? 0.15f * i : 0.0f;
      const float dy = drift ? -0.25f * i : 0.0f;
      at = CCPoint(at.x + step.x + dx, at.y + step.y + dy);
    }
    // Only the first piece of an end-first fence uses the end image; a missing image still gives
    // an empty sprite so the piece count stays the same.
    const std::string image = getRailingSkinByLevel(i == 0 && endFirst ? 0 : 1);
    CCSprite* piece = TKTextureController::shared()->createSpriteTryFromSheet(image.c_str());
    if (piece == nullptr) piece = CCSprite::create();
    piece->setScaleX(scaleX);
    piece->setAnchorPoint(anchor);
    piece->setPosition(at);
    m_skin->addChild(piece);
  }
  int a[4];
  assetPos(row, a);
  // The skin is shifted by the asset offsets, x by a[2] - a[0] and y by a[1] - a[3].
  m_skin->setPosition(CCPoint(static_cast<float>(a[2] - a[0]), static_cast<float>(a[1] - a[3])));
  setDisplayContentSize(display);
  setContentPosition(getPosition());
  setContentPositionOffset(m_skin);
  adjustByAnchorPoint(anchor);
}

// -- door -------------------------------------------------------------------------

const char* TKIsoUnmoveable2::doorKey() {
  // Visiting a friend uses a separate key, so the friend's door state is stored apart from the
  // player's own.
  return visiting() ? "ANIMALDOOR_STATE_FRIEND" : "ANIMALDOOR_STATE";
}

// With no stored value the door counts as closed.
bool TKIsoUnmoveable2::isDoorOpen() { return TKStaticData::shared()->getInt(doorKey(), 0) != 0; }

void TKIsoUnmoveable2::initDoorSkin() {
  if (m_skin == nullptr || m_model == nullptr) return;
  // The door picture is the skin child tagged with the building id; without it the door is left as
  // drawn.
  auto* sprite = dynamic_cast<CCSprite*>(m_skin->getChildByTag(getBuildingId()));
  if (sprite == nullptr) return;
  const bool open = isDoorOpen();
  engine2d::CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
      open ? "AnimalDoor_1_SW.png" : "AnimalDoor_1_SW_close.png");
  if (frame != nullptr) sprite->setDisplayFrame(frame);
  int a[4];
  assetPos(m_model->buildingRow, a);
  const CCSize size = sprite->getContentSize();
  if (open) {
    // The open and closed pictures are aligned by different asset offsets: open uses a[2] and
    // a[3], closed uses a[0] and a[1].
    m_skin->setPosition(CCPoint(size.width / 2 - a[2], a[3] - size.height));
  } else {
    m_skin->setPosition(CCPoint(size.width / 2 - a[0], a[1] - size.height));
  }
  setDisplayContentSize(size);
  setContentPosition(getPosition());
  setContentPositionOffset(m_skin);
  adjustByAnchorPoint(sprite->getAnchorPoint());
}

void TKIsoUnmoveable2::refreshDoorState(CCObject* /*object*/) {
  // Toggles the stored state: an open door is closed and its tiles are blocked again with
  // initTiles, a closed door is opened and its tiles are cleared so the door can be walked
  // through.
  if (isDoorOpen()) {
    TKStaticData::shared()->setInt(doorKey(), 0);
    initTiles();
  } else {
    TKStaticData::shared()->setInt(doorKey(), 1);
    clearTiles();
  }
  initDoorSkin();
}

void TKIsoUnmoveable2::onAnimalDoorClick() {
  // The running-home count is set to -1 before the toggle, where the bell sets it to 0.
  PetManger::shared()->setRunningHomeCount(-1);
  refreshDoorState(nullptr);
  NotifyUtil::shared()->postNotification("ONANIMALDOORCLICK");
}

// -- bell -------------------------------------------------------------------------

void TKIsoUnmoveable2::onBellClick() {
  // Ignored while the bell is already ringing, so only one ring and one set of melodies run at a
  // time.
  if (getBuildingId() != kBell || isBellRinging || m_model == nullptr) return;
  TKBuildingDefault* row = m_model->buildingRow;
  if (auto* skeleton = dynamic_cast<TKDecorationNode*>(m_skin)) {
    skeleton->setState_Decoration(row->name, 5, false, nullptr);
  }
  TKAudioEngine::shared()->playEffect("bell", false);
  bellTicks = 0;
  // Each particle system is retained and kept in melodyParticles, so stopMelody can still reach it
  // after it has removed itself on finishing.
  static const char* const kMelodies[3] = {"melody_001.plist", "melody_002.plist",
                                           "melody_003.plist"};
  for (int i = 0; i < 3; ++i) {
    engine2d::CCParticleSystem* melody = engine2d::CCParticleSystemQuad::create(kMelodies[i]);
    if (melody == nullptr) continue;
    melody->setPosition(CCPoint(0, 0));
    melody->setPositionType(engine2d::kCCPositionTypeGrouped);
    melody->setAutoRemoveOnFinish(true);
    addChild(melody);
    melody->retain();
    melodyParticles[i] = melody;
  }
  isBellRinging = true;
  // A closed door is opened through the door's own observer; an open door gets no post, because
  // posting would toggle it shut.
  if (!isDoorOpen()) NotifyUtil::shared()->postNotification("ANIMALDOORSKIN");
  PetManger* manager = PetManger::shared();
  manager->setRunningHomeCount(0);
  // The bell's tile is handed to PetManger along with the zoo house item id.
  manager->whistleHouse(kZooHouseItemId, m_model->isoX, m_model->isoY, false, true);
}

void TKIsoUnmoveable2::stopMelody() {
  // Each slot is nulled after its release, so this can run more than once, from bellTick, dispose
  // and the destructor.
  for (auto*& melody : melodyParticles) {
    if (melody == nullptr) continue;
    melody->stopSystem();
    melody->removeFromParentAndCleanup(true);
    melody->release();
    melody = nullptr;
  }
}

void TKIsoUnmoveable2::bellTick() {
  // When the count reaches kBellTicks the melodies stop and the flag clears; the increment after
  // the reset leaves the count at 1, and the next onBellClick sets it back to 0.
  if (!isBellRinging) return;
  if (bellTicks == kBellTicks) {
    stopMelody();
    isBellRinging = false;
    bellTicks = 0;
  }
  ++bellTicks;
}

// -- achievement boards -----------------------------------------------------------

int TKIsoUnmoveable2::hasGetIndex(TKUserPicture* picture) {
  // Counts the collected entries in the picture, then adds bonuses that depend on which pictures
  // sit in the player's own list at positions 4 and 5.
  if (picture == nullptr) return 0;
  int n = 0;
  const int entries = picture->collected != nullptr ? static_cast<int>(picture->collected->count()) : 0;
  for (int i = 0; i < entries; ++i) {
    if (picture->hasGetIndex(i)) ++n;
  }
  TKGameSession* s = session();
  CCArray* own = s != nullptr ? s->getpictureInfo() : nullptr;
  // Returns 0 for a missing list, an index past its end or an entry that is not a TKUserPicture.
  auto ownPage = [own](unsigned int index) {
    if (own == nullptr || index >= own->count()) return 0;
    auto* p = dynamic_cast<TKUserPicture*>(own->objectAtIndex(index));
    return p != nullptr ? p->pictureId : 0;
  };
  // Picture 50001 with entry 0 collected gains one point for each of positions 4 and 5 holding
  // 50005 and 50006, so up to two points.
  if (picture->pictureId == 50001 && picture->hasGetIndex(0)) {
    if (ownPage(4) == 50005) ++n;
    if (ownPage(5) == 50006) ++n;
  } else if (picture->pictureId == 50002 && picture->hasGetIndex(1) && ownPage(5) == 50006) {
    ++n;
  } else if (picture->pictureId == 50003 && picture->hasGetIndex(1) && ownPage(4) == 50005) {
    ++n;
  }
  return n;
}

// Runs both directly from initSkin and on each ANIMALACHICHANGE, whose object is an achievement id
// as text.
void TKIsoUnmoveable2::initAnimalAchiSkin(CCObject* achievementId) {
  auto* text = dynamic_cast<CCString*>(achievementId);
  if (text == nullptr || m_model == nullptr || m_model->buildingRow == nullptr || m_skin == nullptr) {
    return;
  }
  TKBuildingDefault* row = m_model->buildingRow;
  // Notifications for other achievements are ignored, so each board only reacts to its own id.
  if (text->m_sString != std::to_string(row->linkAchieve)) return;
  std::string name = row->name;
  TKGameSession* s = session();
  // A friend's pictures are counted while visiting, the player's own otherwise.
  CCArray* pictures = s == nullptr ? nullptr : (visiting() ? s->getFpictureInfo() : s->getpictureInfo());
  for (unsigned int i = 0; pictures != nullptr && i < pictures->count(); ++i) {
    auto* picture = dynamic_cast<TKUserPicture*>(pictures->objectAtIndex(i));
    if (picture == nullptr || picture->pictureId != row->linkAchieve) continue;
    const int n = hasGetIndex(picture);
    // Fewer than 4 collected hides the board, 4 to 7 adds "_1" and 8 or more adds "_2"; for
    // example, 5 gives the frame "<name>_1_1_SW.png".
    if (n < 4) {
      name.clear();
    } else if (n < 8) {
      name += "_1";
    } else {
      name += "_2";
    }
  }
  // When no picture matches the board's achievement the name keeps the row name, so the board
  // stays visible with its base frame.
  if (name.empty()) {
    m_skin->setVisible(false);
    return;
  }
  m_skin->setVisible(true);
  auto* sprite = dynamic_cast<CCSprite*>(m_skin->getChildByTag(getBuildingId()));
  engine2d::CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet((name + "_1_SW.png").c_str());
  if (sprite != nullptr && frame != nullptr) sprite->setDisplayFrame(frame);
}

void TKIsoUnmoveable2::onAnimalAchiClick() {
  // Only a visible board in the player's own home reacts to a tap.
  if (visiting() || m_skin == nullptr || !m_skin->isVisible() || m_model == nullptr) return;
  TKAchievementDefault* achievement = TKAchievementDefault::create(
      std::to_string(m_model->buildingRow->linkAchieve));
  if (achievement == nullptr) return;
  // The achievement and its animal are only checked for existence; the book opens only when both
  // are found.
  auto* animal = dynamic_cast<TKAnimalDefault*>(
      TKDatabaseDefault::shared()->objectForKey(CommUtil::toInt(achievement->tabimg)));
  if (animal == nullptr) return;
  // The book opens on its first page until it can be turned from here.
  if (TKPopup* book = TKAnimalBookLayer::shared()->getPopup()) {
    TKPopupManager::shared()->showPopup(book, true, nullptr, nullptr, false);
  }
}

// -- mate house -------------------------------------------------------------------

void TKIsoUnmoveable2::initMateHouseSkin() {
  TKBuildingDefault* row = m_model->buildingRow;
  // The mating house listens to a notification named after its own building name, which redraws
  // the mating tip.
  NotifyUtil::shared()->removeObserver(this, row->name.c_str());
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoUnmoveable2::onPlayerDataUpdate),
                                    row->name.c_str(), nullptr);
  // A rebuilt skin replaces the old retained node, so repeated initSkin calls do not keep stale
  // nodes.
  CC_SAFE_RELEASE_NULL(mateNode);
  mateNode = TKDecorationNode::create();
  mateNode->retain();
  mateNode->setState_Decoration(row->name, 0, true, nullptr);
  mateNode->setTag(getBuildingId());
  const int x = m_model->isoX, y = m_model->isoY;
  const int w = row->gridWidth, h = row->gridHeight;
  setPosition(grid(x, y));
  const CCPoint at = getPosition();
  // The node is offset by the screen distance from tile (x + 2, y + 2) to the far corner (x + w, y
  // + h).
  mateNode->setPosition(grid(x + w, y + h) - grid(x + 2, y + 2));
  // The touch rectangle is as wide as the screen span between the east and south corners of the
  // footprint and as tall as the row's height.
  setDisplayContentRect(CCRect(at.x, at.y, (grid(x + w, y) - grid(x, y + h)).x, row->height));
  setContentPositionOffset(grid(x, y + h).x - at.x, row->height + grid(x + w, y + h).y - at.y, true);
  setSkin(mateNode);
  addChild(mateNode);
  onPlayerDataUpdate(nullptr);
  TKIsoEntity::initSkin();
}

void TKIsoUnmoveable2::onPlayerDataUpdate(CCObject* /*object*/) {
  if (getBuildingId() != kMateHouse) return;
  // The tip is created on first use and found again by its tag afterwards.
  auto* tip = dynamic_cast<CCSprite*>(getChildByTag(kMatingTipTag));
  if (tip == nullptr) {
    tip = TKTextureController::shared()->createSpriteTryFromSheet("newanimalMatingTip.png");
    if (tip == nullptr) tip = CCSprite::create();
    tip->setTag(kMatingTipTag);
    tip->setPosition(CCPoint(0, 30));
    addChild(tip);
  }
  PetManger* manager = PetManger::shared();
  // While visiting, the tip shows nothing unless the friend's home has a mate.
  if (visiting() && !manager->hasMateInFriendHome()) {
    tip->setVisible(false);
    return;
  }
  // While a mate is waiting, the tip shows, updateInRut1Visible is posted with 0 and, when the
  // mate guide is due, one guide arrow is added.
  const bool waiting = manager->hasMate();
  tip->setVisible(waiting);
  if (!waiting) return;
  NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(0));
  if (manager->needMateGuide() && getChildByTag(kGuideArrowTag) == nullptr) {
    CommUtil::addArrow(kGuideArrowTag, CCPoint(0, 60), this);
  }
}

void TKIsoUnmoveable2::showMateResult() {
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  // The window's centre in the stage's own coordinates.
  CCPoint centre(0, 0);
  // The stage is taken as the parent's parent; without a parent the centre stays at (0, 0).
  if (CCNode* stageLayer = getParent() != nullptr ? getParent()->getParent() : nullptr) {
    const engine2d::CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
    centre = stageLayer->convertToNodeSpace(CCPoint(win.width / 2, win.height / 2));
  }
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  panel->setViewData(viewport != nullptr ? viewport->getCurZoomScale() : 1.0f, centre);
  TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  // Scrolling is turned back on once the panel has been shown.
  if (viewport != nullptr) viewport->setForceStopScroll(false);
}

void TKIsoUnmoveable2::onMateHouseClick() {
  PetManger* manager = PetManger::shared();
  // When visiting, an in-rut animal with a mate already waiting shows an error, an in-rut animal
  // with no mate is passed the click, and with no in-rut animal the result panel opens only if the
  // friend's home has a mate.
  if (visiting()) {
    CCArray* inRut = manager->getInRutPetArray();
    if (inRut->count() > 0) {
      if (manager->hasMate()) {
        floatingText("mating_error_tip");
      } else {
        if (auto* animal = dynamic_cast<TKIsoNewAnimal*>(inRut->objectAtIndex(0))) {
          animal->onMateHouseClick();
        }
      }
    } else if (manager->hasMateInFriendHome()) {
      showMateResult();
    }
    return;
  }
  // In the player's own home with no mate, an empty house shows an error and a non-empty one shows
  // the click tips for this building.
  if (!manager->hasMate()) {
    if (manager->getMateHousePetArray()->count() == 0) {
      floatingText("mating_error_tip");
    } else {
      ClickTips::shared()->show(this, kMateHouse);
    }
    return;
  }
  // The mate guide arrow is removed and marked as seen before the result panel opens.
  if (manager->needMateGuide()) {
    removeChildByTag(kGuideArrowTag, true);
    TKStaticData::shared()->setNewMateGuide(true);
  }
  if (newbieGuide()) {
    TKTANewManager::shared()->removeArrow();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickMateIcon"));
  }
  showMateResult();
}

// Returns a two-element array: first a list of (animal, tool kind 22) pairs, one pair per animal
// in the mating house, then an empty list; any other building gets an empty pair list.
CCArray* TKIsoUnmoveable2::currentActionTools() {
  CCArray* tools = CCArray::create();
  if (getBuildingId() == kMateHouse) {
    CCArray* animals = PetManger::shared()->getMateHousePetArray();
    for (unsigned int i = 0; i < animals->count(); ++i) {
      tools->addObject(animals->objectAtIndex(i));
      tools->addObject(CCInteger::create(kMateHouseTool));
    }
  }
  return CCArray::create(tools, CCArray::create(), nullptr);
}

void TKIsoUnmoveable2::onFingerOver() {
  if (getBuildingId() == kMateHouse) onMateHouseOver();
}

void TKIsoUnmoveable2::mateHouseCommand(TKNewAnimal* animal, const char* action) {
  TKNewAnimalHouse* house = animal->getNewHouse();
  // The animal goes into rut (or out of it) at once.
  const int before = animal->mateState;
  // "moveIn" puts the animal in rut as state 1; any other action sets 0.
  const int after = std::string(action) == "moveIn" ? 1 : 0;
  animal->mateState = after;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ZooCmd");
  command->add("itemindex", animal->dataId);
  // An animal without a house or house row is sent with the type "zoo" and a data id of 0.
  command->add("itemtype", house != nullptr && house->buildingRow != nullptr
                               ? house->buildingRow->type
                               : std::string("zoo"));
  command->add("itemid", animal->itemId);
  command->add("dataid", house != nullptr ? house->dataId : 0);
  command->add("action", action);
  // A refusal puts back what this command changed.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(animal);
  // On refusal the state is put back only if it still holds the value this command set, so a newer
  // change is not undone; animalMateHouse is posted either way.
  undo->onRefused = [animal, before, after](TKNetResult*) {
    if (animal->mateState == after) animal->mateState = before;
    NotifyUtil::shared()->postNotification("animalMateHouse");
  };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoUnmoveable2::onMateHouseOver() {
  // Only a drag carrying the mating-house tool kind counts, and only when its target is an animal
  // view with data.
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  if (tool == nullptr || tool->kind != kMateHouseTool) return;
  auto* dragged = dynamic_cast<TKIsoNewAnimal*>(tool->target);
  if (dragged == nullptr || dragged->getNewAnimal() == nullptr) return;
  // Animals that are playing or already mating are left where they are.
  if (TKIsoPet::isPlayingState(dragged->getStateText()) ||
      dragged->getStateText() == TKIsoPet::MATEING) {
    return;
  }
  CCArray* inRut = PetManger::shared()->getInRutPetArray();
  // Every in-rut animal is sent out before the dragged one is sent in, so the moveOut commands go
  // first.
  for (unsigned int i = 0; i < inRut->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(inRut->objectAtIndex(i));
    TKNewAnimal* animal = view != nullptr ? view->getNewAnimal() : nullptr;
    if (animal != nullptr) mateHouseCommand(animal, "moveOut");
  }
  mateHouseCommand(dragged->getNewAnimal(), "moveIn");
  CursorController::shared()->removeCursor();
}

// -- taps and ticks ---------------------------------------------------------------

void TKIsoUnmoveable2::onClick() {
  // With no mate waiting, a tap that falls inside an in-rut animal's box goes to that animal
  // instead of the building.
  if (m_skin == nullptr || m_model == nullptr) return;
  PetManger* manager = PetManger::shared();
  if (!manager->hasMate()) {
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    const CCPoint touch = stage != nullptr ? stage->getLastTouchPos() : CCPoint(0, 0);
    CCArray* inRut = manager->getInRutPetArray();
    for (unsigned int i = 0; i < inRut->count(); ++i) {
      auto* view = dynamic_cast<TKIsoNewAnimal*>(inRut->objectAtIndex(i));
      if (view == nullptr || view->getSkinNode() == nullptr) continue;
      const CCPoint at = view->getPosition();
      const float w = view->getSkinNode()->getWidth();
      const float h = view->getSkinNode()->getHeight();
      // The bounds are strict, so a touch exactly on an edge of the box misses the animal.
      if (touch.x > at.x && touch.x < at.x + w && touch.y > at.y && touch.y < at.y + h) {
        view->onClick();
        return;
      }
    }
  }
  const int id = getBuildingId();
  // Any id in the board range counts as an achievement board.
  if (id >= kBoardFirst && id <= kBoardLast) {
    onAnimalAchiClick();
  } else if (id == kDoor) {
    onAnimalDoorClick();
  } else if (id == kBell) {
    onBellClick();
  } else if (id == kPool) {
    // When visiting, only clean animals are called to swim.
    callToGoSwiming(visiting());
  } else if (id == kMateHouse) {
    onMateHouseClick();
  }
}

void TKIsoUnmoveable2::onGameTick() {
  const int id = getBuildingId();
  if (id == kBell) {
    bellTick();
  } else if (id == kPool) {
    poolTick();
  } else if (id == kLaps) {
    lapsTick();
  }
}

// -- pool -------------------------------------------------------------------------

TKIsoUnmoveable2::PoolRange TKIsoUnmoveable2::poolRange() {
  // A missing pool row gives a default range.
  PoolRange range;
  auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(kPool));
  if (row == nullptr) return range;
  std::vector<std::string> parts;
  CommUtil::splitStr(row->iso_pos, "_", parts);
  const int px = parts.size() > 0 ? CommUtil::toInt(parts[0]) : 0;
  const int py = parts.size() > 1 ? CommUtil::toInt(parts[1]) : 0;
  // The range starts a fifth of the pool's size inside its corner and spans 15 tiles inclusive;
  // iso_pos "30_40" with a 20 by 20 grid gives x 34 to 48 and y 44 to 58.
  range.minX = px + row->gridWidth / 5;
  range.minY = py + row->gridHeight / 5;
  range.maxX = range.minX + 14;
  range.maxY = range.minY + 14;
  return range;
}

bool TKIsoUnmoveable2::isInsideZone(int x, int y) {
  // Reads a building's corner from its "x_y" iso_pos text and its size from the row; fails on a
  // missing row or fewer than two parts.
  auto footprint = [](int id, int& fx, int& fy, int& fw, int& fh) {
    auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
    if (row == nullptr) return false;
    std::vector<std::string> parts;
    CommUtil::splitStr(row->iso_pos, "_", parts);
    if (parts.size() < 2) return false;
    fx = CommUtil::toInt(parts[0]);
    fy = CommUtil::toInt(parts[1]);
    fw = row->gridWidth;
    fh = row->gridHeight;
    return true;
  };
  int wx = 0, wy = 0, ww = 0, wh = 0, ex = 0, ey = 0, ew = 0, eh = 0;
  // If either the north or the east railing cannot be read, no tile counts as inside.
  if (!footprint(kRailingNorth, wx, wy, ww, wh) || !footprint(kRailingEast, ex, ey, ew, eh)) {
    return false;
  }
  // The side rails start on the front fence's row and run down the zone.
  return x >= wx + ww && x < ex && y > wy && y < wy + wh && y < ey + eh;
}

void TKIsoUnmoveable2::initPoolSkin() {
  TKBuildingDefault* row = m_model->buildingRow;
  const std::string name = row->name;
  setSkin(CCNode::create());
  // The water sprite always exists, even when its image is missing, so the size and offset below
  // can be computed.
  CCSprite* water = CommUtil::imageToSprite((name + "_1_SW.png").c_str(), false);
  if (water == nullptr) water = CCSprite::create();
  water->setAnchorPoint(CCPoint(0.5f, 0));
  // Four decoration pieces are placed at fixed offsets, and any piece whose image is missing is
  // skipped.
  static const float kPieces[4][2] = {{519, 423}, {-443, 300}, {13, 73}, {-594, 480}};
  for (int i = 0; i < 4; ++i) {
    const std::string piece = name + std::to_string(i + 1) + ".png";
    CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(piece.c_str());
    if (sprite == nullptr) continue;
    sprite->setPosition(CCPoint(kPieces[i][0], kPieces[i][1]));
    m_skin->addChild(sprite);
  }
  int a[4];
  assetPos(row, a);
  const CCSize size = water->getContentSize();
  // For a 400 by 300 water image with offsets {10, 20, 30, 40} the offset is (30 + 200 - 10, 20 -
  // 40 - 300) = (220, -320), used for both the water and the decorations.
  const CCPoint offset(a[2] + size.width / 2 - a[0], a[1] - a[3] - size.height);
  water->setPosition(offset);
  m_skin->setPosition(offset);
  water->setTag(getBuildingId());
  // The water lies under every map object; the decorations stay with the view.
  CCNode* holder = CCNode::create();
  holder->addChild(water);
  holder->setPosition(grid(m_model->isoX, m_model->isoY));
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  // Without a stage or background layer the water is not added anywhere.
  if (stage != nullptr && stage->getBgLayer() != nullptr) {
    stage->getBgLayer()->addChild(holder);
  }
  setPosition(grid(m_model->isoX, m_model->isoY));
  setDisplayContentSize(size);
  setContentPosition(getPosition());
  setContentPositionOffset(m_skin);
  adjustByAnchorPoint(water->getAnchorPoint());
  addChild(m_skin);
  TKIsoEntity::initSkin();
}

void TKIsoUnmoveable2::callToGoSwiming(bool onlyClean) {
  // Nothing is called to swim while the newbie guide runs, and only the first candidate is sent.
  if (newbieGuide()) return;
  CCArray* candidates = PetManger::shared()->getCanSwimPetArray(onlyClean);
  if (candidates == nullptr || candidates->count() == 0) return;
  auto* first = dynamic_cast<TKIsoPet*>(candidates->objectAtIndex(0));
  if (first != nullptr) first->runToSwim();
}

void TKIsoUnmoveable2::poolTick() {
  // While kPoolBusySwimmers or more animals swim the countdown stays where it is.
  if (PetManger::shared()->getSwimCount() >= kPoolBusySwimmers) return;
  if (swimCountdown == 0) {
    // After each call the next one comes 60 to 179 ticks later.
    swimCountdown = zooRand() % 120 + 60;
    callToGoSwiming(true);
  } else {
    --swimCountdown;
  }
}

// -- laps toy ---------------------------------------------------------------------

void TKIsoUnmoveable2::initLapsSkin() {
  TKBuildingDefault* row = m_model->buildingRow;
  const int x = m_model->isoX, y = m_model->isoY;
  const int w = row->gridWidth, h = row->gridHeight;
  // A rebuilt skin releases the previously retained node first.
  CC_SAFE_RELEASE_NULL(lapsNode);
  lapsNode = TKAnimalSwimmingNode::create();
  lapsNode->retain();
  lapsNode->setState(row->name.c_str(), row->name.c_str());
  lapsNode->setTag(getBuildingId());
  setPosition(grid(x, y));
  const CCPoint at = getPosition();
  // The node is offset by the distance from tile (x - 2, y - 2) to the far corner, raised by 10.
  lapsNode->setPosition(grid(x + w, y + h) - grid(x - 2, y - 2) + CCPoint(0, 10));
  setDisplayContentRect(CCRect(at.x, at.y, (grid(x + w, y) - grid(x, y + h)).x, row->height));
  setContentPositionOffset(grid(x, y + h).x - at.x, row->height + grid(x + w, y + h).y - at.y, true);
  setSkin(lapsNode);
  addChild(lapsNode);
  auto* pool = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(kPool));
  const int pw = pool != nullptr ? pool->gridWidth : 0;
  const int ph = pool != nullptr ? pool->gridHeight : 0;
  // The toy starts on a random tile in a 14 by 14 square a fifth of the pool's size inside the
  // building's own corner; with a 20 by 20 pool at (30, 40), a roll of 3 and 7 puts it on tile
  // (37, 51).
  const int dx = zooRand() % 14;
  const int dy = zooRand() % 14;
  setPosition(grid(x + pw / 5 + dx, y + ph / 5 + dy));
  TKIsoEntity::initSkin();
}

void TKIsoUnmoveable2::lapsTick() {
  // Each swimming animal's tile is checked against the toy on every tick, so an animal next to the
  // toy kicks it again and again.
  CCArray* swimmers = PetManger::shared()->getSwimmingPetArray();
  for (unsigned int i = 0; i < swimmers->count(); ++i) {
    auto* animal = dynamic_cast<TKIsoNewAnimal*>(swimmers->objectAtIndex(i));
    if (animal != nullptr) doLapsAction(TKMap::openGlToGrid(animal->getPosition()));
  }
}

std::string TKIsoUnmoveable2::kickDirection(const GridPoint& toy, const GridPoint& cell) {
  const int tx = toy.x, ty = toy.y, ax = cell.x, ay = cell.y;
  // Directions are tried in order and the first match wins; with the toy at (10, 10) an animal at
  // (11, 11) kicks NE, at (12, 10) NW, at (10, 9) SW and at (10, 11) SE.
  if ((ax == tx + 1 && ay == ty + 1) || (ay == ty + 2 && ax >= tx && ax <= tx + 2)) return "NE";
  if ((ax == tx + 1 && ay == ty) || (ax == tx + 2 && ay >= ty - 1 && ay <= ty + 1)) return "NW";
  if ((ax == tx && ay == ty) || (ay == ty - 1 && ax >= tx - 1 && ax <= tx + 1)) return "SW";
  if ((ax == tx && ay == ty + 1) || (ax == tx - 1 && ay >= ty && ay <= ty + 2)) return "SE";
  return "";
}

int TKIsoUnmoveable2::outOfPoolRange(const GridPoint& target, const std::string& direction) {
  const PoolRange r = poolRange();
  // A target inside the pool range gives 0; otherwise the result is how far the target passes the
  // edge it is heading for, and negative when it is off another edge.
  if (target.x >= r.minX && target.x <= r.maxX && target.y >= r.minY && target.y <= r.maxY) {
    return 0;
  }
  // For example, with minY 8 a NE kick aimed at y 5 gives 8 - 5 = 3.
  if (direction == "NE") return r.minY - target.y;
  if (direction == "NW") return r.minX - target.x;
  if (direction == "SW") return target.y - r.maxY;
  if (direction == "SE") return target.x - r.maxX;
  return 0;
}

void TKIsoUnmoveable2::doLapsAction(const GridPoint& cell) {
  if (getBuildingId() != kLaps) return;
  // The toy's own tile is taken from its current screen position, so a kick mid-slide starts from
  // where the toy is at that moment.
  const GridPoint toy = TKMap::openGlToGrid(getPosition());
  const std::string direction = kickDirection(toy, cell);
  if (direction.empty()) return;
  const GridPoint u = unitOf(direction);
  // A kick always aims five tiles away in the kick direction.
  const GridPoint target(toy.x + 5 * u.x, toy.y + 5 * u.y);
  // A slide already running is cancelled so the new one starts from the current position.
  stopAllActions();
  int r = outOfPoolRange(target, direction);
  // An overshoot is at most the slide itself (a toy already beyond the edge
  // slides straight back), and a target off another edge slides in full.
  if (r > 5) r = 5;
  if (r < 0) r = 0;
  // Turns a tile count along the kick direction into a screen offset, measured relative to grid(0,
  // 0).
  auto by = [&u](int tiles) {
    return grid(tiles * u.x, tiles * u.y) - grid(0, 0);
  };
  engine2d::CCActionInterval* slide = nullptr;
  // With no overshoot the toy slides five tiles in 2.5 s; with r = 3 it goes 2 tiles forward in
  // 1.0 s and then 3 tiles back in 1.5 s, and with r = 5 it only slides five tiles back.
  if (r == 0) {
    slide = engine2d::CCMoveBy::create(2.5f, by(5));
  } else {
    slide = engine2d::CCSequence::create(engine2d::CCMoveBy::create((5 - r) * 0.5f, by(5 - r)),
                                         engine2d::CCMoveBy::create(r * 0.5f, by(-r)), nullptr);
  }
  runAction(engine2d::CCEaseSineOut::create(slide));
}

}  // namespace TillKeep

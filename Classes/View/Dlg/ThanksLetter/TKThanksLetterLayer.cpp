/*
 * Runs the thank-you letter book as one shared popup that shows two pages at a time and turns them
 * with a camera orbit. Four gift definitions parsed from text form the table, and the spread
 * number p (1 up to the entry count) decides through fillPage what each page shows. Four
 * TKThanksLetterItem pages are used: two on the resting spread (mainPage) and two on the turning
 * pages (assistPageLeft/Right). A drag tilts a turning page by hand; past 0.7 of the lift span,
 * changePage animates the turn through continueChangePage* to changePageCallBack, which refills
 * the spread and unlocks touches. Taps on a pressed page go to its onCellClick.
 */
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKAudioEngine.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterItem.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Popup tag of the book; isShown looks for it in the popup container 2400.
constexpr int kBookTag = 2450;
constexpr int kPopupContainer = 2400;
// Indexes into m_items: the two resting pages, then the two turning pages.
constexpr int kSpreadLeft = 0, kSpreadRight = 1, kTurnLeft = 2, kTurnRight = 3;
constexpr float kDegToRad = 0.01745329252f;
// A page lifts after 50 points of travel and turns by itself at 0.7
// (after 155 points).
constexpr float kLiftStart = 50.0f;
constexpr float kLiftSpan = 150.0f;
// 0.7 of the 90° turn is 63°, which changePage takes as the angle the automatic turn starts from.
constexpr float kTurnAt = 0.7f;

// Each definition holds "key:value" fields separated by ';'. The reward holds comma-separated
// id-amount pairs, which the page splits for its two icons.
const char* const kGiftDefinitions[] = {
    "name:littlebox;needCnt:5;reward:230104-1,100020-1;type:1",
    "name:mediumbox;needCnt:10;reward:230071-1,100020-3;type:2",
    "name:bigbox;needCnt:20;reward:230070-1,100020-5;type:3",
    "name:hugebox;needCnt:30;reward:230105-1,100020-10;type:4",
};

void showNode(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}
// Reorders among siblings; a null node or one without a parent is left alone.
void setZ(CCNode* node, int z) {
  if (node != nullptr && node->getParent() != nullptr) node->getParent()->reorderChild(node, z);
}
}  // namespace

TKThanksLetterLayer* TKThanksLetterLayer::s_instance = nullptr;

// Created and initialized on the first call; it lives until purgePopup releases it.
TKThanksLetterLayer* TKThanksLetterLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKThanksLetterLayer();
    s_instance->init();
  }
  return s_instance;
}

TKThanksLetterLayer::TKThanksLetterLayer() {
  setCCBFileName("thanksLetterLayer.ccbi");
  setPopupTag(kBookTag);
  setClassName("TKThanksLetterLayer");
  setAllowCleanOnClose(false);
}

TKThanksLetterLayer::~TKThanksLetterLayer() {
  // Clears the singleton when the instance goes away by other means than purgePopup.
  if (s_instance == this) s_instance = nullptr;
  NotifyUtil::shared()->removeObserver(this, "ThankLetterBox");
  // The member fields are gathered as CCNode** so one loop releases and nulls all of them.
  CCNode** members[] = {reinterpret_cast<CCNode**>(&closeBtn), &mainPage, &pageLeft, &pageRight,
                        reinterpret_cast<CCNode**>(&newspaperCell1),
                        reinterpret_cast<CCNode**>(&newspaperCell2),
                        reinterpret_cast<CCNode**>(&pageNumL), reinterpret_cast<CCNode**>(&pageNumR),
                        &assistPageLeft, &assistPageRight,
                        reinterpret_cast<CCNode**>(&newspaperCell1_2),
                        reinterpret_cast<CCNode**>(&newspaperCell2_2),
                        reinterpret_cast<CCNode**>(&assistPageNumL),
                        reinterpret_cast<CCNode**>(&assistPageNumR)};
  for (CCNode** member : members) CC_SAFE_RELEASE_NULL(*member);
  for (TKThanksLetterItem*& item : m_items) CC_SAFE_RELEASE_NULL(item);
  CC_SAFE_RELEASE(m_giftTable);
}

bool TKThanksLetterLayer::init() { return true; }

// Only the current instance drops the singleton and its own reference; a second call finds
// s_instance null and does nothing.
void TKThanksLetterLayer::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

// Example: "name:littlebox;needCnt:5;..." becomes an entry {name: littlebox, needCnt: 5, ...}
// under integer key 0. A field without ':' is skipped, and the value is everything after the first
// colon.
CCDictionary* TKThanksLetterLayer::buildGiftTable() {
  CCDictionary* table = CCDictionary::create();
  for (int i = 0; i < 4; ++i) {
    CCDictionary* entry = CCDictionary::create();
    std::vector<std::string> fields;
    CommUtil::splitStr(kGiftDefinitions[i], ";", fields);
    for (const std::string& field : fields) {
      const size_t colon = field.find(':');
      if (colon == std::string::npos) continue;
      entry->setObject(CCString::create(field.substr(colon + 1)), field.substr(0, colon));
    }
    table->setObject(entry, i);
  }
  return table;
}

// Only indexes 0 to 3 are valid; any other index gives null.
TKThanksLetterItem* TKThanksLetterLayer::getItem(int index) const {
  return index >= 0 && index < 4 ? m_items[index] : nullptr;
}

// Returns the bound node for a layout name, or null for an unknown name.
CCNode* TKThanksLetterLayer::member(const char* name) const {
  const std::string n = name;
  if (n == "closeBtn") return closeBtn;
  if (n == "mainPage") return mainPage;
  if (n == "pageLeft") return pageLeft;
  if (n == "pageRight") return pageRight;
  if (n == "newspaperCell1") return newspaperCell1;
  if (n == "newspaperCell2") return newspaperCell2;
  if (n == "pageNumL") return pageNumL;
  if (n == "pageNumR") return pageNumR;
  if (n == "assistPageLeft") return assistPageLeft;
  if (n == "assistPageRight") return assistPageRight;
  if (n == "newspaperCell1_2") return newspaperCell1_2;
  if (n == "newspaperCell2_2") return newspaperCell2_2;
  if (n == "assistPageNumL") return assistPageNumL;
  if (n == "assistPageNumR") return assistPageNumR;
  return nullptr;
}

// Binds the named node to its field. Another target, a null name or an unknown name reports the
// name as not bound.
bool TKThanksLetterLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "closeBtn") {
    bindRetainedMember(closeBtn, node);
  } else if (n == "mainPage") {
    bindRetainedMember(mainPage, node);
  } else if (n == "pageLeft") {
    bindRetainedMember(pageLeft, node);
  } else if (n == "pageRight") {
    bindRetainedMember(pageRight, node);
  } else if (n == "newspaperCell1") {
    bindRetainedMember(newspaperCell1, node);
  } else if (n == "newspaperCell2") {
    bindRetainedMember(newspaperCell2, node);
  } else if (n == "pageNumL") {
    bindRetainedMember(pageNumL, node);
  } else if (n == "pageNumR") {
    bindRetainedMember(pageNumR, node);
  } else if (n == "assistPageLeft") {
    bindRetainedMember(assistPageLeft, node);
  } else if (n == "assistPageRight") {
    bindRetainedMember(assistPageRight, node);
  } else if (n == "newspaperCell1_2") {
    bindRetainedMember(newspaperCell1_2, node);
  } else if (n == "newspaperCell2_2") {
    bindRetainedMember(newspaperCell2_2, node);
  } else if (n == "assistPageNumL") {
    bindRetainedMember(assistPageNumL, node);
  } else if (n == "assistPageNumR") {
    bindRetainedMember(assistPageNumR, node);
  } else {
    return false;
  }
  return true;
}

SEL_MenuHandler TKThanksLetterLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// Only the close button has a handler; every other control name resolves to null.
SEL_CCControlHandler TKThanksLetterLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onCloseButtonClick") {
    return cccontrol_selector(TKThanksLetterLayer::onCloseButtonClick);
  }
  return nullptr;
}

void TKThanksLetterLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {}

// Cells are tagged 0 and 1. The turning pages rest at z -150, behind the spread at -100; a page in
// motion is raised to -50, above it. Page objects are recreated on each call, and the old ones are
// released first.
void TKThanksLetterLayer::initialize() {
  m_pageNumber = 1;
  if (newspaperCell1 != nullptr) {
    newspaperCell1->setVisible(true);
    newspaperCell1->setTag(0);
  }
  if (newspaperCell2 != nullptr) {
    newspaperCell2->setVisible(true);
    newspaperCell2->setTag(1);
  }
  for (CCNode* page : {assistPageLeft, assistPageRight}) {
    setZ(page, -150);
    showNode(page, false);
  }
  setZ(mainPage, -100);
  if (closeBtn != nullptr) {
    closeBtn->setTouchPriority(0);
    closeBtn->setEnabled(true);
  }
  m_turning = false;
  m_locked = false;
  // m_prepared makes the next drag fill the turning page before tilting it.
  m_prepared = true;
  CCNode* cells[4] = {newspaperCell1, newspaperCell2, newspaperCell1_2, newspaperCell2_2};
  // Loaded in the order spread left, turning left, spread right, turning right.
  for (int index : {kSpreadLeft, kTurnLeft, kSpreadRight, kTurnRight}) {
    CC_SAFE_RELEASE_NULL(m_items[index]);
    TKThanksLetterItem* item = TKThanksLetterItem::create();
    if (cells[index] != nullptr) item->newThanksLetterItem(cells[index]);
    item->retain();
    m_items[index] = item;
  }
  CC_SAFE_RELEASE(m_giftTable);
  m_giftTable = buildGiftTable();
  m_giftTable->retain();
  // With the four definitions, the book has 4 spreads.
  m_pageCount = static_cast<int>(m_giftTable->count());
}

// The observer is added on each activation and removed in onClose. When TKNpcManager reports
// give-thank data and the session holds non-empty letter data, the book shows the cover spread
// without turning; otherwise the opening turn runs.
void TKThanksLetterLayer::onActive() {
  NotifyUtil::shared()->addObserver(
      this, callfuncO_selector(TKThanksLetterLayer::updateMsgLayer), "ThankLetterBox", nullptr);
  m_pageNumber = 1;
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  CCDictionary* letters = s != nullptr ? s->getThanksLetterData() : nullptr;
  if (TKNpcManager::shared()->getGiveThankData() && letters != nullptr && letters->count() > 0) {
    initTradeDataLeft(mainPage);
    initTradeDataRight(mainPage);
    return;
  }
  // The opening turn: the cover lifts and the book opens on spread 2.
  m_turning = true;
  showNode(pageLeft, false);
  showNode(assistPageLeft, false);
  showNode(assistPageRight, true);
  initTradeDataRight(assistPageRight);
  setZ(assistPageRight, -50);
  // runOrbit reads these orbit fields, so they are set before the call.
  m_radius = 1;
  m_deltaRadius = 0;
  m_angleX = 0;
  m_deltaAngleX = 0;
  runOrbit(assistPageRight, 0.8f, 0, 90,
           callfunc_selector(TKThanksLetterLayer::continueChangePageRight));
  // Set right after the orbit starts. This way the resting right page shows spread 2 beneath the
  // lifting cover, and continueChangePageRight fills the left turning page from spread 2.
  m_pageNumber = 2;
  initTradeDataRight(mainPage);
}

void TKThanksLetterLayer::onClose() {
  NotifyUtil::shared()->removeObserver(this, "ThankLetterBox");
}

// The turning pages are hidden after closing, because a turn may still be under way.
void TKThanksLetterLayer::onCloseButtonClick(CCObject*, unsigned int) {
  close();
  showNode(assistPageLeft, false);
  showNode(assistPageRight, false);
}

void TKThanksLetterLayer::updateMsgLayer(CCObject*) {}

// -- filling pages --------------------------------------------------------------------

void TKThanksLetterLayer::fillPage(bool left, CCNode* node, int p) {
  // Fills one page of spread p. Numbers run left 2p-2 and right 2p-1 out of 2n-2, so with 4
  // entries spread 2 reads "- 2/6 -" and "- 3/6 -". The left page shows entry 2p-4, or the end
  // page on spread n; the right page shows entry 2p-3, or the cover on spread 1. Spread 2 thus
  // shows entries 0 and 1, and spread 3 entries 2 and 3. Only resting pages are hidden: the left
  // on spread 1 and the right on spread n.
  const int n = m_pageCount;
  const bool spread = node == mainPage;
  CCLabelTTF* label =
      left ? (spread ? pageNumL : assistPageNumL) : (spread ? pageNumR : assistPageNumR);
  TKThanksLetterItem* item = m_items[left ? (spread ? kSpreadLeft : kTurnLeft)
                                          : (spread ? kSpreadRight : kTurnRight)];
  const int number = left ? 2 * p - 2 : 2 * p - 1;
  if (label != nullptr) {
    label->setString(("- " + CommUtil::int2String(number) + "/" +
                      CommUtil::int2String(2 * n - 2) + " -")
                         .c_str());
  }
  if (left) {
    if (spread) {
      if (p == 1) {
        showNode(pageLeft, false);
        return;
      }
      showNode(pageLeft, true);
    }
    if (item == nullptr) return;
    if (p == n) {
      item->setThanksLetterItem(CCString::create("ThkTrailerPage"));
    } else if (m_giftTable != nullptr) {
      item->setThanksLetterItem(m_giftTable->objectForKey(2 * p - 4));
    }
    return;
  }
  if (spread) {
    if (p == n) {
      showNode(pageRight, false);
      return;
    }
    showNode(pageRight, true);
  }
  if (item == nullptr) return;
  if (p == 1) {
    // The missing entry -1 first (nothing), then the cover.
    item->setThanksLetterItem(m_giftTable != nullptr ? m_giftTable->objectForKey(-1) : nullptr);
    item->setThanksLetterItem(CCString::create("ThkTopPage"));
  } else if (m_giftTable != nullptr) {
    item->setThanksLetterItem(m_giftTable->objectForKey(2 * p - 3));
  }
}

// Both helpers use the current m_pageNumber; callers shift it for a moment to fill a neighbouring
// spread.
void TKThanksLetterLayer::initTradeDataLeft(CCNode* node) { fillPage(true, node, m_pageNumber); }

void TKThanksLetterLayer::initTradeDataRight(CCNode* node) { fillPage(false, node, m_pageNumber); }

// -- touches -----------------------------------------------------------------------------

bool TKThanksLetterLayer::isShown() {
  // The book counts as shown when popup container 2400 holds a child tagged 2450.
  CCNode* popups = UIUtil::getContainerByTag(kPopupContainer);
  return popups != nullptr && popups->getChildByTag(kBookTag) != nullptr;
}

bool TKThanksLetterLayer::inCell(CCNode* cell, const CCPoint& at) {
  if (cell == nullptr || cell->getParent() == nullptr) return false;
  // boundingBox is in parent coordinates, so the touch point is converted into the parent's space
  // first.
  return cell->boundingBox().containsPoint(cell->getParent()->convertToNodeSpace(at));
}

// Clears the pressed flags and the press scaling, so a drag is not taken for a tap.
void TKThanksLetterLayer::releasePress() {
  for (int index : {kSpreadLeft, kSpreadRight}) {
    if (m_items[index] != nullptr) m_items[index]->setPressed(false);
  }
  for (CCNode* cell : {static_cast<CCNode*>(newspaperCell1), static_cast<CCNode*>(newspaperCell2)}) {
    if (cell != nullptr && cell->getScale() < 1.0f) cell->setScale(1.0f);
  }
}

// The start point is recorded only while shown and unlocked, so a touch during a turn keeps the
// old one. Pressed cells shrink to 0.8 as feedback, except the left cell on the last spread and
// the right cell on the first. Returning true keeps the moved and ended events coming.
bool TKThanksLetterLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  const CCPoint at = touch->getLocation();
  if (isShown() && !m_locked) {
    m_touchStartX = at.x;
    m_touchStartY = at.y;
    m_moved = false;
  }
  if (inCell(newspaperCell1, at)) {
    if (m_items[kSpreadLeft] != nullptr) m_items[kSpreadLeft]->setPressed(true);
    if (m_pageNumber != m_pageCount) newspaperCell1->setScale(0.8f);
  }
  if (inCell(newspaperCell2, at)) {
    if (m_items[kSpreadRight] != nullptr) m_items[kSpreadRight]->setPressed(true);
    if (m_pageNumber != 1) newspaperCell2->setScale(0.8f);
  }
  return true;
}

void TKThanksLetterLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
  const CCPoint at = touch->getLocation();
  // A 20-point dead zone on both axes ignores small jitter.
  if (std::fabs(at.x - m_touchStartX) < 20 && std::fabs(at.y - m_touchStartY) < 20) return;
  // The page sound plays once per turn; changePageCallBack arms it again.
  if (m_soundPending) {
    TKAudioEngine::shared()->playSound("PageTurnOver");
    m_soundPending = false;
  }
  if (isShown() && !m_locked && !m_moved) {
    const float w = CCDirector::sharedDirector()->getWinSize().width / 2;
    // The half of the screen where the touch began picks the direction: the right half turns
    // forward with a leftward drag, the left half turns back. Example: starting on the right and
    // moving 125 points left gives d = (125 - 50) / 150 = 0.5, a 45° tilt. At 155 points d reaches
    // 0.7 and the page turns by itself.
    if (m_touchStartX > w && m_pageNumber != m_pageCount) {
      showNode(assistPageRight, true);
      m_direction = true;
      const float d = (m_touchStartX - at.x - kLiftStart) / kLiftSpan;
      if (d < kTurnAt) {
        dragPage(d, 0, 90);
      } else if (!m_turning) {
        setZ(assistPageLeft, -150);
        setZ(assistPageRight, -150);
        // The sign chooses the direction (negative means forward), and the magnitude 30 passes
        // changePage's threshold of 20. m_turning keeps later move events from starting the turn
        // again.
        changePage(-30);
      }
    } else if (m_touchStartX < w && m_pageNumber != 1) {
      showNode(assistPageLeft, true);
      m_direction = false;
      const float d = (at.x - m_touchStartX - kLiftStart) / kLiftSpan;
      if (d < kTurnAt) {
        dragPage(d, 0, -90);
      } else if (!m_turning) {
        setZ(assistPageLeft, -150);
        setZ(assistPageRight, -150);
        changePage(30);
      }
    }
  }
  // Any movement beyond the dead zone cancels a pending tap.
  releasePress();
}

void TKThanksLetterLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
  const CCPoint at = touch->getLocation();
  if (isShown() && !m_locked) {
    const float w = CCDirector::sharedDirector()->getWinSize().width / 2;
    float d = 0;
    bool side = false;
    if (m_touchStartX > w && m_pageNumber != m_pageCount) {
      side = true;
      d = (m_touchStartX - at.x - kLiftStart) / kLiftSpan;
    } else if (m_touchStartX < w && m_pageNumber != 1) {
      side = true;
      d = (at.x - m_touchStartX - kLiftStart) / kLiftSpan;
    }
    if (side) {
      // A page lifted but not turned (d between 0 and 0.7, with the drag already prepared) swings
      // back. Travel under 50 points (d <= 0) resets the spread at once. At 0.7 or more the
      // automatic turn is already running and is left alone.
      if (d > 0 && d < kTurnAt && !m_prepared) {
        dragPageEnd(d);
      } else if (d <= 0) {
        changePageCallBack();
      }
    }
  }
  // A tap reaches a page only if that page is visible, the book is unlocked and the page is still
  // marked pressed.
  if (pageLeft != nullptr && pageLeft->isVisible() && !m_locked && m_items[kSpreadLeft] != nullptr &&
      m_items[kSpreadLeft]->isPressed()) {
    m_items[kSpreadLeft]->onCellClick();
  }
  if (pageRight != nullptr && pageRight->isVisible() && !m_locked &&
      m_items[kSpreadRight] != nullptr && m_items[kSpreadRight]->isPressed()) {
    m_items[kSpreadRight]->onCellClick();
  }
  for (CCNode* cell : {static_cast<CCNode*>(newspaperCell1), static_cast<CCNode*>(newspaperCell2)}) {
    if (cell != nullptr && cell->getScale() < 1.0f) cell->setScale(1.0f);
  }
}

// -- page turns -------------------------------------------------------------------------

void TKThanksLetterLayer::orbitEye(float t, float startZ, float deltaZ, float startX, float deltaX,
                                   float* x, float* y, float* z) {
  // Spherical coordinates: the eye sits at distance ZEye, at zenith za from the z axis and azimuth
  // xa in the xy plane. Example: t 0.5 with deltaZ 90 and no azimuth gives za = 45°, so the eye is
  // at (0.707r, 0, 0.707r).
  const float r = CCCamera::getZEye();
  const float za = (startZ + t * deltaZ) * kDegToRad;
  const float xa = (startX + t * deltaX) * kDegToRad;
  *x = std::sin(za) * std::cos(xa) * r;
  *y = std::sin(za) * std::sin(xa) * r;
  *z = std::cos(za) * r;
}

void TKThanksLetterLayer::takeRadiansFromCamera(CCNode* page) {
  // Values that are not numbers come from the page's camera, as an orbit
  // camera action would take them.
  if (!std::isnan(m_radius) && !std::isnan(m_angleZ) && !std::isnan(m_angleX)) return;
  float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
  page->getCamera()->getEyeXYZ(&ex, &ey, &ez);
  page->getCamera()->getCenterXYZ(&cx, &cy, &cz);
  const float dx = ex - cx, dy = ey - cy, dz = ez - cz;
  float r = std::sqrt(dx * dx + dy * dy + dz * dz);
  float s = std::sqrt(dx * dx + dy * dy);
  // These guards avoid division by zero when the eye sits on the center or straight above it.
  if (s == 0) s = FLT_EPSILON;
  if (r == 0) r = FLT_EPSILON;
  const float zenith = std::acos(dz / r);
  // asin only covers -90° to 90°, so an eye with negative dx takes pi minus that angle.
  const float azimuth = dx < 0 ? 3.1415927f - std::asin(dy / s) : std::asin(dy / s);
  if (std::isnan(m_radius)) m_radius = r / CCCamera::getZEye();
  if (std::isnan(m_angleZ)) m_angleZ = zenith / kDegToRad;
  if (std::isnan(m_angleX)) m_angleX = azimuth / kDegToRad;
  m_radZ = m_angleZ * kDegToRad;
  m_radX = m_angleX * kDegToRad;
}

// On a drag's first call (m_prepared), the turning page takes the current page's content, and the
// resting page beneath it shows the neighbouring spread; m_pageNumber is shifted for this and then
// restored. Travel under 50 points clamps progress to 0. The eye is then placed at progress times
// deltaAngleZ, e.g. t 0.5 with 90 gives 45°.
void TKThanksLetterLayer::dragPage(float t, float startAngleZ, float deltaAngleZ) {
  if (closeBtn != nullptr) closeBtn->setEnabled(false);
  if (m_prepared) {
    if (m_direction) {
      m_draggedPage = assistPageRight;
      initTradeDataRight(assistPageRight);
      ++m_pageNumber;
      initTradeDataRight(mainPage);
      --m_pageNumber;
    } else {
      m_draggedPage = assistPageLeft;
      initTradeDataLeft(assistPageLeft);
      --m_pageNumber;
      initTradeDataLeft(mainPage);
      ++m_pageNumber;
    }
    m_prepared = false;
  }
  if (m_draggedPage == nullptr) return;
  const float progress = t > 0 ? t : 0;
  takeRadiansFromCamera(m_draggedPage);
  // The orbit starts from zenith 0 and radius 1 on each step, so the tilt follows t alone.
  m_radius = 1;
  m_deltaRadius = 0;
  m_angleZ = startAngleZ;
  m_deltaAngleZ = deltaAngleZ;
  m_angleX = 0;
  m_deltaAngleX = 0;
  m_radZ = m_angleZ * kDegToRad;
  m_radDeltaZ = m_deltaAngleZ * kDegToRad;
  m_radX = 0;
  m_radDeltaX = 0;
  setZ(m_draggedPage, -50);
  float x = 0, y = 0, z = 0;
  orbitEye(progress, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX, &x, &y, &z);
  m_draggedPage->getCamera()->setEyeXYZ(x, y, z);
}

void TKThanksLetterLayer::runOrbit(CCNode* page, float duration, float startZ, float deltaZ,
                                   SEL_CallFunc then) {
  // The orbit uses the radius and azimuth fields as set; changes made to them after the call do
  // not reach a running action.
  if (page == nullptr) return;
  page->runAction(CCSequence::create(
      CCOrbitCamera::create(duration, m_radius, m_deltaRadius, startZ, deltaZ, m_angleX,
                            m_deltaAngleX),
      CCCallFunc::create(this, then), nullptr));
}

// Example: t 0.5 going forward swings the page from 45° back to 0 over 0.25 s. changePageCallBack
// then redraws the unchanged spread.
void TKThanksLetterLayer::dragPageEnd(float t) {
  m_locked = true;
  if (closeBtn != nullptr) closeBtn->setEnabled(false);
  if (m_direction) {
    runOrbit(assistPageRight, t * 0.5f, t * 90, -t * 90,
             callfunc_selector(TKThanksLetterLayer::changePageCallBack));
  } else {
    runOrbit(assistPageLeft, t * 0.5f, -t * 90, t * 90,
             callfunc_selector(TKThanksLetterLayer::changePageCallBack));
  }
}

// Going forward, the right turning page finishes its lift from 63° to 90° in 0.18 s. m_pageNumber
// advances after the orbit starts, so the resting right page shows the new spread and
// continueChangePageRight fills the back of the page from it. Going back mirrors this with the
// left pages.
void TKThanksLetterLayer::changePage(float x) {
  m_locked = true;
  if (closeBtn != nullptr) closeBtn->setEnabled(false);
  if (m_turning || std::fabs(x) <= 20) return;
  m_moved = true;
  if (x < 0) {
    // There is no page past the last spread, and none before the first in the other branch.
    if (m_pageNumber == m_pageCount) return;
    m_turning = true;
    initTradeDataRight(assistPageRight);
    setZ(assistPageRight, -50);
    runOrbit(assistPageRight, 0.18f, 63, 27,
             callfunc_selector(TKThanksLetterLayer::continueChangePageRight));
    ++m_pageNumber;
    initTradeDataRight(mainPage);
  } else {
    if (m_pageNumber == 1) return;
    m_turning = true;
    initTradeDataLeft(assistPageLeft);
    setZ(assistPageLeft, -50);
    runOrbit(assistPageLeft, 0.18f, -63, -27,
             callfunc_selector(TKThanksLetterLayer::continueChangePageLeft));
    --m_pageNumber;
    initTradeDataLeft(mainPage);
  }
}

// Second half of a forward turn: the back of the page, now the new spread's left page, settles
// from -90° to flat over 0.4 s.
void TKThanksLetterLayer::continueChangePageRight() {
  showNode(assistPageRight, false);
  showNode(assistPageLeft, true);
  m_locked = true;
  if (closeBtn != nullptr) closeBtn->setEnabled(false);
  initTradeDataLeft(assistPageLeft);
  setZ(assistPageLeft, -50);
  runOrbit(assistPageLeft, 0.4f, -90, 90,
           callfunc_selector(TKThanksLetterLayer::changePageCallBack));
}

// Mirror of continueChangePageRight for a backward turn: the new spread's right page settles from
// 90° to flat.
void TKThanksLetterLayer::continueChangePageLeft() {
  showNode(assistPageLeft, false);
  showNode(assistPageRight, true);
  m_locked = true;
  if (closeBtn != nullptr) closeBtn->setEnabled(false);
  initTradeDataRight(assistPageRight);
  setZ(assistPageRight, -50);
  runOrbit(assistPageRight, 0.4f, 90, -90,
           callfunc_selector(TKThanksLetterLayer::changePageCallBack));
}

// Ends every turn or swing-back. It refills the resting spread for the current page number, sinks
// and hides the turning pages, unlocks touches and the close button, and arms both the next drag's
// preparation and the page sound.
void TKThanksLetterLayer::changePageCallBack() {
  initTradeDataLeft(mainPage);
  initTradeDataRight(mainPage);
  setZ(assistPageLeft, -150);
  setZ(assistPageRight, -150);
  m_turning = false;
  m_locked = false;
  if (closeBtn != nullptr) closeBtn->setEnabled(true);
  m_prepared = true;
  m_soundPending = true;
  showNode(assistPageLeft, false);
  showNode(assistPageRight, false);
}

}  // namespace TillKeep

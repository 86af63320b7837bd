/*
 * A prize wheel: a panel sprite, the container's first child, carries twelve cells every 30
 * degrees built from the data string, and a finger drags it round. A quick enough release starts a
 * spin that eases to a stop with the prize cell, taken from field 12 of the data, at the top of
 * the panel. It posts "StartRotate" and "RotateFinished" under "TKROTATENOTIFY". Touches are
 * refused while cells are being built, while spinning, or while disabled, when a cover lies over
 * the panel. addRotatePanel must run before cells or touches.
 */
#include "View/Widget/TKRotateView.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Ext/TKTextureController.h"
#include "touch_dispatcher/CCTouchTime.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const char* const kNotification = "TKROTATENOTIFY";

// Each entry is a cell's angle from the top in degrees, clockwise positive, with its sine for x
// and cosine for y. The angle plus 1000, 2000 or 2500 tags the cell's background, item picture and
// count label.
struct CellGeometry {
  int angle;
  float sine;
  float cosine;
};
// The stored values, 0.866 rather than the exact root.
const CellGeometry kCells[12] = {
    {0, 0, 1},           {30, 0.5f, 0.866f},    {60, 0.866f, 0.5f},    {90, 1, 0},
    {120, 0.866f, -0.5f}, {150, 0.5f, -0.866f}, {180, 0, -1},          {-150, -0.5f, -0.866f},
    {-120, -0.866f, -0.5f}, {-90, -1, 0},       {-60, -0.866f, 0.5f},  {-30, -0.5f, 0.866f},
};

// When the touch report being handled happened, as a 32-bit millisecond
// stamp of the engine clock (the platform's input time when it gave one).
// A slow frame reads a whole flick at once; its reports' own times still
// tell how fast the finger went.
int reportTime() {
  const double ms = touchReportTimeMs();
  if (ms <= 0) return CommUtil::millisecondNow();
  // Truncates to 32 bits and reads the result as int, so stamps wrap; callers only subtract them
  // as unsigned.
  return static_cast<int>(static_cast<uint32_t>(static_cast<long long>(ms)));
}

// Fields 0 to 11 are cells as "id:count", and field 12 is the prize index.
std::vector<std::string> fields(const std::string& data) {
  std::vector<std::string> out;
  CommUtil::splitStr(data, ",", out);
  return out;
}

}  // namespace

TKRotateView* TKRotateView::create() {
  TKRotateView* view = new TKRotateView();
  if (view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

TKRotateView::~TKRotateView() { CC_SAFE_RELEASE(m_touches); }

bool TKRotateView::init() { return initWithViewSize(0, nullptr); }

// Without a container, a CCLayer anchored at its lower-left corner is made. The touch array is
// created with new and released in the destructor.
bool TKRotateView::initWithViewSize(int, CCNode* container) {
  if (!CCLayer::init()) return false;
  m_container = container;
  if (m_container == nullptr) {
    m_container = CCLayer::create();
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(CCPoint(0, 0));
  }
  setTouchEnabled(true);
  m_touches = new CCArray();
  m_touches->init();
  addChild(m_container);
  return true;
}

// Does not swallow touches, so nodes below still receive them.
void TKRotateView::registerWithTouchDispatcher() {
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                          false);
}

void TKRotateView::setTouchEnabled(bool enabled) {
  CCLayer::setTouchEnabled(enabled);
  if (!enabled) {
    m_dragging = false;
    m_moved = false;
    if (m_touches != nullptr) m_touches->removeAllObjects();
  }
}

void TKRotateView::addRotatePanel() {
  TKTextureController* textures = TKTextureController::shared();
  CCSprite* panel = textures->createSpriteTryFromSheet("rotatebg.png");
  const CCSize size = panel->getContentSize();
  panel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // getPanelChild always reads child 0, so the panel must be added first. m_radius places cells 60
  // points inside the panel's edge, and their labels 40 further in.
  panel->setPosition(CCPoint(34 + size.width / 2, 22 + size.height / 2));
  m_container->addChild(panel);
  CCSprite* pointer = textures->createSpriteTryFromSheet("rotatezhizhen.png");
  pointer->setAnchorPoint(CCPoint(0.5f, 0.5f));
  pointer->setPosition(CCPoint(34 + size.width / 2, 37 + size.height / 2));
  m_container->addChild(pointer);
  m_radius = size.width / 2 - 60;
}

CCNode* TKRotateView::getPanelChild() {
  if (m_container == nullptr || m_container->getChildrenCount() == 0) return nullptr;
  return dynamic_cast<CCNode*>(m_container->getChildren()->objectAtIndex(0));
}

CCRect TKRotateView::getViewRect() {
  CCNode* panel = getPanelChild();
  if (panel == nullptr) return CCRect(0, 0, 0, 0);
  const CCSize size = panel->getContentSize();
  const CCPoint position = panel->getPosition();
  return CCRect(position.x - size.width / 2, position.y - size.height / 2, size.width,
                size.height);
}

// Measured from (half width, half height) of the panel's size, with y negated so a clockwise
// finger gives a growing angle, as CCNode rotation does. A point to the right gives 0, one below
// gives 90, and the exact centre gives 0.
float TKRotateView::getAngleByTouchPoint(const CCPoint& point) {
  CCNode* panel = getPanelChild();
  const CCSize size = panel != nullptr ? panel->getContentSize() : CCSize(0, 0);
  const float vx = point.x - size.width / 2;
  const float vy = point.y - size.height / 2;
  if (vx == 0 && vy == 0) return 0;
  return static_cast<float>(atan2(-vy, vx) / 3.1415926 * 180);
}

// The running angle is folded by one 360 at most, so 370 shows as 10 and 730 as 370.
void TKRotateView::setContentOffsetForMove() {
  m_dragAngle += m_lastDelta;
  float applied = m_dragAngle;
  if (applied >= 360) {
    applied -= 360;
  } else if (applied <= -360) {
    applied += 360;
  }
  if (CCNode* panel = getPanelChild()) panel->setRotation(applied);
}

void TKRotateView::_addRotateCell(int index, const char* cellText) {
  CCNode* panel = getPanelChild();
  if (panel == nullptr || index < 0 || index > 11) return;
  const CellGeometry& g = kCells[index];
  const CCSize size = panel->getContentSize();
  const CCPoint c(size.width / 2, size.height / 2);
  const float r = m_radius;
  TKTextureController* textures = TKTextureController::shared();
  // The background is made once per angle and kept; the item and label are replaced on each call.
  if (panel->getChildByTag(g.angle + 1000) == nullptr) {
    CCSprite* background = textures->createSpriteTryFromSheet("rotatecellbg.png");
    background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    background->setPosition(CCPoint(c.x + g.sine * r, c.y + g.cosine * r));
    panel->addChild(background, 0, g.angle + 1000);
  }
  std::vector<std::string> parts;
  // A missing count shows as "X " alone.
  CommUtil::splitStr(cellText != nullptr ? cellText : "", ":", parts);
  const std::string id = parts.empty() ? "" : parts[0];
  const std::string count = parts.size() > 1 ? parts[1] : "";

  panel->removeChildByTag(g.angle + 2000, true);
  const std::string picture = (id == "100022" ? std::string("100022_1") : id) + ".png";
  CCSprite* item = textures->createSpriteTryFromSheet(picture.c_str());
  item->setAnchorPoint(CCPoint(0.5f, 0.5f));
  item->setPosition(CCPoint(c.x + g.sine * r, c.y + g.cosine * r));
  item->setRotation(static_cast<float>(g.angle));
  item->setScale(0.6f);
  panel->addChild(item, 0, g.angle + 2000);

  panel->removeChildByTag(g.angle + 2500, true);
  CCLabelTTF* label = CCLabelTTF::create("", "SecOrigBB.ttf", 15);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", ccc3(92, 64, 23));
  label->setString(("X " + count).c_str());
  label->setFontSize(15);
  label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  label->setPosition(CCPoint(c.x + g.sine * (r - 40), c.y + g.cosine * (r - 40)));
  label->setRotation(static_cast<float>(g.angle));
  panel->addChild(label, 0, g.angle + 2500);
}

void TKRotateView::_clearRotateCells() {
  CCNode* panel = getPanelChild();
  if (panel == nullptr) return;
  for (const CellGeometry& g : kCells) {
    panel->removeChildByTag(g.angle + 2000, true);
    panel->removeChildByTag(g.angle + 2500, true);
  }
}

void TKRotateView::stopSpin() {
  unschedule(schedule_selector(TKRotateView::rotatingHandler));
  m_spinning = false;
}

void TKRotateView::setRotateData(const std::string& data, bool animate) {
  m_rotateData = data;
  if (animate) {
    addAnimationRotateCells();
    return;
  }
  stopSpin();
  CCNode* panel = getPanelChild();
  // The cells are laid out at rotation 0, and the previous rotation is put back afterwards.
  const float rotation = panel != nullptr ? panel->getRotation() : 0;
  if (panel != nullptr) panel->setRotation(0);
  const std::vector<std::string> f = fields(data);
  // Short data (the server always sends thirteen fields) fills what it has.
  for (int i = 0; i < 12 && static_cast<size_t>(i) < f.size(); ++i) _addRotateCell(i, f[i].c_str());
  m_prizeIndex = prizeIndexOf(f);
  if (panel != nullptr) panel->setRotation(rotation);
}

// Adds one cell per tick every 1/12 s, and the thirteenth tick unschedules. Calling again cancels
// a build already running.
void TKRotateView::addAnimationRotateCells() {
  if (m_buildingCells) unschedule(schedule_selector(TKRotateView::_addAnimationRotateCell));
  m_buildingCells = true;
  stopSpin();
  _clearRotateCells();
  if (CCNode* panel = getPanelChild()) panel->setRotation(0);
  m_prizeIndex = prizeIndexOf(fields(m_rotateData));
  m_cellCounter = 0;
  schedule(schedule_selector(TKRotateView::_addAnimationRotateCell), 1.0f / 12);
}

void TKRotateView::_addAnimationRotateCell(float) {
  if (m_cellCounter < 12) {
    const std::vector<std::string> f = fields(m_rotateData);
    if (static_cast<size_t>(m_cellCounter) < f.size()) {
      _addRotateCell(m_cellCounter, f[m_cellCounter].c_str());
    }
    ++m_cellCounter;
    return;
  }
  m_buildingCells = false;
  unschedule(schedule_selector(TKRotateView::_addAnimationRotateCell));
}

void TKRotateView::notify(const char* what) {
  CCNotificationCenter::sharedNotificationCenter()->postNotification(kNotification,
                                                                     CCString::create(what));
}

bool TKRotateView::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // While disabled, a touch only posts "TouchBegan". At most three fingers are tracked, and after
  // a drag has moved no new finger is taken until all are up.
  if (!isVisible() || m_spinning || m_buildingCells) return false;
  if (!m_enabled) {
    notify("TouchBegan");
    return false;
  }
  if (m_touches->count() >= 3 || m_moved) return false;
  const CCPoint point = convertTouchToNodeSpace(touch);
  if (!getViewRect().containsPoint(point)) return false;
  if (!m_touches->containsObject(touch)) m_touches->addObject(touch);
  m_touchStartTime = reportTime();
  // Only the first finger sets the start point and start angle; a second finger stops ccTouchMoved
  // from turning the panel.
  if (m_touches->count() == 1) {
    m_lastTouchPoint = point;
    CCNode* panel = getPanelChild();
    m_dragAngle = m_startAngle = panel != nullptr ? panel->getRotation() : 0;
    m_moved = false;
    m_dragging = true;
  }
  return true;
}

void TKRotateView::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (!isVisible() || m_spinning || !m_enabled) return;
  if (!m_touches->containsObject(touch) || m_touches->count() != 1 || !m_dragging) return;
  m_lastMoveTime = reportTime();
  const float oldAngle = getAngleByTouchPoint(m_lastTouchPoint);
  const CCPoint point = convertTouchToNodeSpace(touch);
  // The point is stored even outside the panel, so a returning finger measures its turn from where
  // it left.
  m_lastTouchPoint = point;
  m_moved = true;
  if (!getViewRect().containsPoint(point)) return;
  float delta = getAngleByTouchPoint(point) - oldAngle;
  // A turn across the 180-degree seam is unwrapped: 170 to -170 gives -340, taken as +20.
  if (delta >= -360 && delta < -180) {
    delta += 360;
  } else if (delta > 180 && delta <= 360) {
    delta -= 360;
  }
  m_lastDelta = delta;
  setContentOffsetForMove();
}

void TKRotateView::ccTouchEnded(CCTouch* touch, CCEvent*) {
  // The finger is let go in any case: a wheel locked or hidden meanwhile
  // must take the next touch once it is back.
  m_touches->removeObject(touch);
  if (m_touches->count() == 0) clearDrag();
  if (!isVisible() || !m_enabled) return;
  CCNode* panel = getPanelChild();
  if (panel == nullptr || m_spinning) return;
  const int now = reportTime();
  const float turned = fabsf(panel->getRotation() - m_startAngle);
  // A spin needs 15 degrees turned since touch-down, a last step of at least 6 (degrees times 100
  // over milliseconds since the last move), and at least 60 degrees per second overall. For
  // example, 12 degrees with the last move 19 ms before release gives 1200/20 = 60, and 90 degrees
  // over 300 ms gives 300 per second.
  if (turned < 15) return;
  // Times are 32-bit millisecond stamps: only their differences count, and
  // the speeds are worked out in floating point (a flick lasts well under a
  // second).
  const double sinceMove = static_cast<double>(static_cast<int>(
      static_cast<unsigned>(now) + 1u - static_cast<unsigned>(m_lastMoveTime)));
  // The +1 in sinceMove keeps the division finite when release and last move share a millisecond.
  const double releaseSpeed = fabs(m_lastDelta) * 100 / sinceMove;
  if (!(releaseSpeed >= 6)) return;
  const double held = static_cast<double>(
      static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(m_touchStartTime)));
  if (held <= 0) return;
  const double averageSpeed = turned / (held / 1000.0);
  if (averageSpeed < 60) return;
  if (m_prizeIndex < 0) {
    // Without a prize cell from the server the wheel cannot end a spin
    // anywhere honest: it stays where it was dragged.
    CCLog("TKRotateView: no valid prize cell in the wheel data; no spin");
    return;
  }

  m_spinning = true;
  panel->setRotation(0);
  // The panel restarts at 0 and turns whole rounds so that cell i, at 30·i degrees, lands at 0.
  // Example: prize 2 at 400 degrees per second, clockwise, gives turns = 2 and a target of 720 -
  // 60 + 720 = 1380, and 60 + 1380 = 1440 is four full rounds.
  const int turns = static_cast<int>(averageSpeed) / 360 + 1;
  if (m_lastDelta > 0) {
    m_targetAngle = static_cast<float>(720 - 30 * m_prizeIndex + 360 * turns);
  } else {
    m_targetAngle = static_cast<float>(-30 * m_prizeIndex - 360 - 360 * turns);
  }
  notify("StartRotate");
  m_spinDuration = static_cast<float>(fabsf(m_targetAngle) / averageSpeed);
  m_tickInterval = 1.0f / 24;
  // For that example, 1380/400 = 3.45 s makes 82 ticks of 1/24 s, with at least one tick.
  m_stepCount = static_cast<int>(m_spinDuration / (1.0f / 24));
  if (m_stepCount < 1) m_stepCount = 1;
  m_stepCounter = 0;
  schedule(schedule_selector(TKRotateView::rotatingHandler), m_tickInterval);
}

void TKRotateView::ccTouchCancelled(CCTouch* touch, CCEvent*) {
  m_touches->removeObject(touch);
  if (m_touches->count() == 0) clearDrag();
}

void TKRotateView::clearDrag() {
  m_dragging = false;
  m_moved = false;
}

// Field 12 must be one or two decimal digits naming 0 to 11. Anything else, or fewer than 13
// fields, gives -1.
int TKRotateView::prizeIndexOf(const std::vector<std::string>& fields) {
  if (fields.size() < 13) return -1;
  const std::string& text = fields[12];
  if (text.empty() || text.size() > 2) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
  }
  const int index = CommUtil::toInt(text);
  return index <= 11 ? index : -1;
}

// Each tick turns |target|·(a² - b²)/10000 as a and b step from 100 down to 0. The steps sum to
// exactly |target| and shrink each tick, so the spin eases out; with n = 4 the shares are 7/16,
// 5/16, 3/16 and 1/16.
void TKRotateView::rotatingHandler(float) {
  CCNode* panel = getPanelChild();
  if (panel == nullptr) return;
  const double n = m_stepCount;
  const double k = m_stepCounter;
  const double d = 100.0 / n;
  const double a = 100 - d * k;
  const double b = 100 - d * (k + 1);
  const double step = (a * a - b * b) / 10000.0 * fabs(m_targetAngle);
  const bool clockwise = m_lastDelta > 0;
  const double angle = clockwise ? panel->getRotation() + step : panel->getRotation() - step;
  // Reaching the target, or running out of ticks, ends the spin, and rotateFinished snaps the
  // panel to the exact target.
  if ((clockwise && angle >= m_targetAngle) || (!clockwise && angle <= m_targetAngle)) {
    rotateFinished();
    return;
  }
  panel->setRotation(static_cast<float>(angle));
  ++m_stepCounter;
  if (m_stepCounter >= m_stepCount) rotateFinished();
}

void TKRotateView::rotateFinished() {
  if (!m_spinning) return;
  unschedule(schedule_selector(TKRotateView::rotatingHandler));
  m_spinning = false;
  if (CCNode* panel = getPanelChild()) panel->setRotation(m_targetAngle);
  notify("RotateFinished");
}

// Locking drops any held finger and lays the cover (tag kCoverTag) centred on the panel, scaled to
// panel width over cover width plus 0.1. Enabling only removes the cover.
void TKRotateView::setEnabled(bool enabled) {
  m_enabled = enabled;
  if (!enabled) {
    // A finger held while the wheel locks no longer turns it.
    if (m_touches != nullptr) m_touches->removeAllObjects();
    clearDrag();
  }
  if (m_container == nullptr) return;
  m_container->removeChildByTag(kCoverTag, true);
  if (enabled) return;
  CCNode* panel = getPanelChild();
  CCSprite* cover = TKTextureController::shared()->createSpriteTryFromSheet("rotatemode.png");
  cover->setAnchorPoint(CCPoint(0.5f, 0.5f));
  if (panel != nullptr) {
    cover->setPosition(panel->getPosition());
    const float coverWidth = cover->getContentSize().width;
    if (coverWidth > 0) cover->setScale(panel->getContentSize().width / coverWidth + 0.1f);
  }
  m_container->addChild(cover, 0, kCoverTag);
}

}  // namespace TillKeep

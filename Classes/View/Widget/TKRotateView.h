#pragma once
// The lucky wheel: a panel of twelve prize cells turned by a finger. A quick
// enough flick spins it several turns with a slowing motion and stops it
// with the winning cell (given with the data) under the pointer. The owner
// hears "TKROTATENOTIFY" with "TouchBegan" (a locked wheel was touched),
// "StartRotate" or "RotateFinished".

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKRotateView : public engine2d::CCLayer {
 public:
  /// Tag of the cover that shows the wheel is locked.
  static constexpr int kCoverTag = 3000;

  static TKRotateView* create();
  ~TKRotateView() override;
  bool init() override;
  /// The integer is not used; a null container gets a plain layer.
  bool initWithViewSize(int unused, engine2d::CCNode* container);

  void registerWithTouchDispatcher() override;
  void setTouchEnabled(bool enabled) override;

  /// The panel "rotatebg.png" and the pointer "rotatezhizhen.png".
  void addRotatePanel();
  /// Thirteen fields: twelve "id:count" cells and the prize index (0 to
  /// 11). With `animate` the cells come back one every 1/12 s. Without a
  /// valid prize index the wheel turns under a finger but never spins.
  void setRotateData(const std::string& data, bool animate);
  /// Locks (with the cover) or unlocks the wheel.
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  engine2d::CCNode* getPanelChild();
  engine2d::CCRect getViewRect();
  /// Clockwise degrees (-180 to 180) of a view-space point seen from the
  /// centre of the panel's size.
  float getAngleByTouchPoint(const engine2d::CCPoint& point);
  void setContentOffsetForMove();

  void _addRotateCell(int index, const char* cellText);
  void _clearRotateCells();
  void addAnimationRotateCells();
  void _addAnimationRotateCell(float dt);
  void rotatingHandler(float dt);
  void rotateFinished();
  /// Field 13 as a prize cell 0 to 11; -1 when missing or anything else.
  static int prizeIndexOf(const std::vector<std::string>& fields);

  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchCancelled(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  bool isSpinning() const { return m_spinning; }
  bool isBuildingCells() const { return m_buildingCells; }
  bool isDragging() const { return m_dragging; }
  /// The prize cell, or -1 when the data gave none in 0 to 11.
  int getPrizeIndex() const { return m_prizeIndex; }
  float getTargetAngle() const { return m_targetAngle; }
  float getRadius() const { return m_radius; }
  float getSpinDuration() const { return m_spinDuration; }
  int getStepCount() const { return m_stepCount; }
  float getLastDelta() const { return m_lastDelta; }
  const std::string& getRotateData() const { return m_rotateData; }
  engine2d::CCNode* getContainer() const { return m_container; }

 private:
  void clearDrag();
  void stopSpin();
  void notify(const char* what);

  float m_dragAngle = 0;
  float m_startAngle = 0;
  int m_touchStartTime = 0;
  int m_lastMoveTime = 0;
  bool m_spinning = false;
  int m_prizeIndex = 0;
  float m_radius = 100;
  int m_cellCounter = 0;
  bool m_buildingCells = false;
  float m_targetAngle = 0;
  float m_lastDelta = 0;
  std::string m_rotateData;
  bool m_enabled = true;
  float m_spinDuration = 0;
  float m_tickInterval = 0;
  int m_stepCount = 0;
  int m_stepCounter = 0;
  bool m_dragging = false;
  engine2d::CCNode* m_container = nullptr;
  bool m_moved = false;
  engine2d::CCPoint m_lastTouchPoint;
  engine2d::CCArray* m_touches = nullptr;
};

}  // namespace TillKeep

#pragma once
// Shows part of a sprite by a percentage: a pie sector sweeping around a
// midpoint (radial) or a rectangle growing from a midpoint (bar). The
// vertex list is rebuilt whenever the percentage, the kind, the direction or
// the sprite changes; colours come from the sprite.

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

class CCSprite;

typedef enum {
  /// Counter-clockwise sweep when reversed, clockwise otherwise.
  kCCProgressTimerTypeRadial,
  /// A rectangle growing from the midpoint at the bar change rate.
  kCCProgressTimerTypeBar,
} CCProgressTimerType;

class CCProgressTimer : public CCNodeRGBA {
 public:
  CCProgressTimer();
  ~CCProgressTimer() override;

  static CCProgressTimer* create(CCSprite* sp);
  bool initWithSprite(CCSprite* sp);

  CCProgressTimerType getType() { return m_eType; }
  float getPercentage() { return m_fPercentage; }
  CCSprite* getSprite() { return m_pSprite; }
  /// Clamped to 0..100; the drawing follows at once.
  virtual void setPercentage(float fPercentage);
  void setSprite(CCSprite* pSprite);
  void setType(CCProgressTimerType type);
  void setReverseProgress(bool reverse);
  bool isReverseDirection() { return m_bReverseDirection; }
  void setReverseDirection(bool value) { setReverseProgress(value); }

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

  virtual CCPoint getMidpoint() { return m_tMidpoint; }
  /// Clamped to the unit square.
  virtual void setMidpoint(CCPoint point);
  virtual CCPoint getBarChangeRate() { return m_tBarChangeRate; }
  virtual void setBarChangeRate(CCPoint rate) { m_tBarChangeRate = rate; }

  void draw() override;

  int getVertexDataCount() const { return m_nVertexDataCount; }
  const ccV2F_C4B_T2F* getVertexData() const { return m_pVertexData; }

 protected:
  ccTex2F textureCoordFromAlphaPoint(CCPoint alpha);
  ccVertex2F vertexFromAlphaPoint(CCPoint alpha);
  void updateProgress();
  void updateBar();
  void updateRadial();
  void updateColor();
  CCPoint boundaryTexCoord(char index);
  void freeVertexData();

  CCProgressTimerType m_eType;
  float m_fPercentage;
  CCSprite* m_pSprite;
  int m_nVertexDataCount;
  ccV2F_C4B_T2F* m_pVertexData;
  CCPoint m_tMidpoint;
  CCPoint m_tBarChangeRate;
  bool m_bReverseDirection;

 private:
  CCProgressTimer(const CCProgressTimer&);
  CCProgressTimer& operator=(const CCProgressTimer&);
};

NS_CC_END

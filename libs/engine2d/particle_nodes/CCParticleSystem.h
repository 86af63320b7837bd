#pragma once
// A node that emits, moves and retires a bounded pool of particles once per
// frame, in gravity mode (speed, gravity, radial and tangential
// acceleration) or radius mode (particles circle the source while their
// radius changes). Its look comes from a particle property list or from its
// accessors. Drawing is left to a subclass through updateQuadWithParticle,
// postStep and draw.
//
// Random terms use rand(): seed it with srand() for a repeatable run.

#include <string>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

NS_CC_BEGIN

class CCDictionary;
class CCParticleBatchNode;

enum {
  /// Duration of a system that emits forever.
  kCCParticleDurationInfinity = -1,
  /// End size (or end radius) equal to the start value.
  kCCParticleStartSizeEqualToEndSize = -1,
  kCCParticleStartRadiusEqualToEndRadius = -1,
};

enum {
  kCCParticleModeGravity = 0,
  kCCParticleModeRadius = 1,
};

typedef enum {
  /// Particles stay where they were emitted in world space.
  kCCPositionTypeFree = 0,
  /// Particles follow the system's parent.
  kCCPositionTypeRelative = 1,
  /// Particles move with the system.
  kCCPositionTypeGrouped = 2,
} tCCPositionType;

typedef struct sCCParticle {
  CCPoint pos;
  CCPoint startPos;
  ccColor4F color;
  ccColor4F deltaColor;
  float size;
  float deltaSize;
  float rotation;
  float deltaRotation;
  float timeToLive;
  unsigned int atlasIndex;
  struct {
    CCPoint dir;
    float radialAccel;
    float tangentialAccel;
  } modeA;
  struct {
    float angle;
    float degreesPerSecond;
    float radius;
    float deltaRadius;
  } modeB;
} tCCParticle;

class CCParticleSystem : public CCNode, public CCTextureProtocol {
 public:
  CCParticleSystem();
  ~CCParticleSystem() override;

  static CCParticleSystem* create(const char* plistFile);
  static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

  /// A pool of 150 particles.
  bool init() override;
  /// Reads a particle property list; false when it cannot be read or is
  /// invalid.
  virtual bool initWithFile(const char* plistFile);
  /// Reads the particle property list's keys. `dirname` (ending in "/", or
  /// empty for the resource root) is where the texture file is looked for: it
  /// replaces the directory written in the name. Null keeps the name as
  /// written.
  virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname = "");
  virtual bool initWithTotalParticles(unsigned int numberOfParticles);

  /// Emits one particle; false when the pool is full.
  bool addParticle();
  void initParticle(tCCParticle* particle);
  /// Stops emitting; live particles finish their lives.
  void stopSystem();
  /// Emits again from the start; live particles are retired at the next step.
  void resetSystem();
  bool isFull();

  virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
  virtual void postStep();
  void update(float dt) override;
  virtual void updateWithNoTime();

  virtual CCParticleBatchNode* getBatchNode() { return m_pBatchNode; }
  virtual void setBatchNode(CCParticleBatchNode* batchNode);
  virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
  virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
  virtual unsigned int getParticleCount() { return m_uParticleCount; }
  virtual float getDuration() { return m_fDuration; }
  virtual void setDuration(float v) { m_fDuration = v; }
  virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
  virtual void setSourcePosition(const CCPoint& v) { m_tSourcePosition = v; }
  virtual const CCPoint& getPosVar() { return m_tPosVar; }
  virtual void setPosVar(const CCPoint& v) { m_tPosVar = v; }
  virtual float getLife() { return m_fLife; }
  virtual void setLife(float v) { m_fLife = v; }
  virtual float getLifeVar() { return m_fLifeVar; }
  virtual void setLifeVar(float v) { m_fLifeVar = v; }
  virtual float getAngle() { return m_fAngle; }
  virtual void setAngle(float v) { m_fAngle = v; }
  virtual float getAngleVar() { return m_fAngleVar; }
  virtual void setAngleVar(float v) { m_fAngleVar = v; }

  virtual const CCPoint& getGravity() { return modeA.gravity; }
  virtual void setGravity(const CCPoint& v) { modeA.gravity = v; }
  virtual float getSpeed() { return modeA.speed; }
  virtual void setSpeed(float v) { modeA.speed = v; }
  virtual float getSpeedVar() { return modeA.speedVar; }
  virtual void setSpeedVar(float v) { modeA.speedVar = v; }
  virtual float getTangentialAccel() { return modeA.tangentialAccel; }
  virtual void setTangentialAccel(float v) { modeA.tangentialAccel = v; }
  virtual float getTangentialAccelVar() { return modeA.tangentialAccelVar; }
  virtual void setTangentialAccelVar(float v) { modeA.tangentialAccelVar = v; }
  virtual float getRadialAccel() { return modeA.radialAccel; }
  virtual void setRadialAccel(float v) { modeA.radialAccel = v; }
  virtual float getRadialAccelVar() { return modeA.radialAccelVar; }
  virtual void setRadialAccelVar(float v) { modeA.radialAccelVar = v; }
  virtual bool getRotationIsDir() { return modeA.rotationIsDir; }
  virtual void setRotationIsDir(bool v) { modeA.rotationIsDir = v; }

  virtual float getStartRadius() { return modeB.startRadius; }
  virtual void setStartRadius(float v) { modeB.startRadius = v; }
  virtual float getStartRadiusVar() { return modeB.startRadiusVar; }
  virtual void setStartRadiusVar(float v) { modeB.startRadiusVar = v; }
  virtual float getEndRadius() { return modeB.endRadius; }
  virtual void setEndRadius(float v) { modeB.endRadius = v; }
  virtual float getEndRadiusVar() { return modeB.endRadiusVar; }
  virtual void setEndRadiusVar(float v) { modeB.endRadiusVar = v; }
  virtual float getRotatePerSecond() { return modeB.rotatePerSecond; }
  virtual void setRotatePerSecond(float v) { modeB.rotatePerSecond = v; }
  virtual float getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
  virtual void setRotatePerSecondVar(float v) { modeB.rotatePerSecondVar = v; }

  virtual bool isActive() { return m_bIsActive; }
  virtual bool isBlendAdditive();
  virtual void setBlendAdditive(bool value);
  virtual float getStartSize() { return m_fStartSize; }
  virtual void setStartSize(float v) { m_fStartSize = v; }
  virtual float getStartSizeVar() { return m_fStartSizeVar; }
  virtual void setStartSizeVar(float v) { m_fStartSizeVar = v; }
  virtual float getEndSize() { return m_fEndSize; }
  virtual void setEndSize(float v) { m_fEndSize = v; }
  virtual float getEndSizeVar() { return m_fEndSizeVar; }
  virtual void setEndSizeVar(float v) { m_fEndSizeVar = v; }
  virtual const ccColor4F& getStartColor() { return m_tStartColor; }
  virtual void setStartColor(const ccColor4F& v) { m_tStartColor = v; }
  virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
  virtual void setStartColorVar(const ccColor4F& v) { m_tStartColorVar = v; }
  virtual const ccColor4F& getEndColor() { return m_tEndColor; }
  virtual void setEndColor(const ccColor4F& v) { m_tEndColor = v; }
  virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
  virtual void setEndColorVar(const ccColor4F& v) { m_tEndColorVar = v; }
  virtual float getStartSpin() { return m_fStartSpin; }
  virtual void setStartSpin(float v) { m_fStartSpin = v; }
  virtual float getStartSpinVar() { return m_fStartSpinVar; }
  virtual void setStartSpinVar(float v) { m_fStartSpinVar = v; }
  virtual float getEndSpin() { return m_fEndSpin; }
  virtual void setEndSpin(float v) { m_fEndSpin = v; }
  virtual float getEndSpinVar() { return m_fEndSpinVar; }
  virtual void setEndSpinVar(float v) { m_fEndSpinVar = v; }
  virtual float getEmissionRate() { return m_fEmissionRate; }
  virtual void setEmissionRate(float v) { m_fEmissionRate = v; }
  virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
  virtual void setTotalParticles(unsigned int v) { m_uTotalParticles = v; }
  CCTexture2D* getTexture() override { return m_pTexture; }
  void setTexture(CCTexture2D* texture) override;
  ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
  void setBlendFunc(ccBlendFunc blendFunc) override;
  virtual bool getOpacityModifyRGB() { return m_bOpacityModifyRGB; }
  virtual void setOpacityModifyRGB(bool v) { m_bOpacityModifyRGB = v; }
  virtual tCCPositionType getPositionType() { return m_ePositionType; }
  virtual void setPositionType(tCCPositionType v) { m_ePositionType = v; }
  virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
  virtual void setAutoRemoveOnFinish(bool v) { m_bIsAutoRemoveOnFinish = v; }
  virtual int getEmitterMode() { return m_nEmitterMode; }
  virtual void setEmitterMode(int v) { m_nEmitterMode = v; }

  void setScale(float s) override;
  void setRotation(float newRotation) override;
  void setScaleX(float newScaleX) override;
  void setScaleY(float newScaleY) override;

  /// Full path of the property list read, "" without one.
  const std::string& getPlistFile() const { return m_sPlistFile; }
  float getElapsed() const { return m_fElapsed; }
  /// The live particles, in slots 0 to getParticleCount() - 1.
  tCCParticle* getParticles() { return m_pParticles; }
  /// The live particles whose quads the last step wrote.
  unsigned int getParticleIndex() const { return m_uParticleIdx; }

 protected:
  /// The end of a two-phase create: `system` autoreleased when its init
  /// succeeded (`ok`), else deleted and null. A failed load may already have
  /// scheduled the system's update, which is taken off first.
  template <typename T>
  static T* finishCreate(T* system, bool ok) {
    if (ok) {
      system->autorelease();
      return system;
    }
    system->unscheduleUpdate();
    delete system;
    return nullptr;
  }

  virtual void updateBlendFunc();

  std::string m_sPlistFile;
  float m_fElapsed;
  struct {
    CCPoint gravity;
    float speed;
    float speedVar;
    float tangentialAccel;
    float tangentialAccelVar;
    float radialAccel;
    float radialAccelVar;
    bool rotationIsDir;
  } modeA;
  struct {
    float startRadius;
    float startRadiusVar;
    float endRadius;
    float endRadiusVar;
    float rotatePerSecond;
    float rotatePerSecondVar;
  } modeB;
  tCCParticle* m_pParticles;
  float m_fEmitCounter;
  unsigned int m_uParticleIdx;
  CCParticleBatchNode* m_pBatchNode;
  unsigned int m_uAtlasIndex;
  bool m_bTransformSystemDirty;
  unsigned int m_uAllocatedParticles;
  bool m_bIsActive;
  unsigned int m_uParticleCount;
  float m_fDuration;
  CCPoint m_tSourcePosition;
  CCPoint m_tPosVar;
  float m_fLife;
  float m_fLifeVar;
  float m_fAngle;
  float m_fAngleVar;
  float m_fStartSize;
  float m_fStartSizeVar;
  float m_fEndSize;
  float m_fEndSizeVar;
  ccColor4F m_tStartColor;
  ccColor4F m_tStartColorVar;
  ccColor4F m_tEndColor;
  ccColor4F m_tEndColorVar;
  float m_fStartSpin;
  float m_fStartSpinVar;
  float m_fEndSpin;
  float m_fEndSpinVar;
  float m_fEmissionRate;
  unsigned int m_uTotalParticles;
  CCTexture2D* m_pTexture;
  ccBlendFunc m_tBlendFunc;
  bool m_bOpacityModifyRGB;
  tCCPositionType m_ePositionType;
  bool m_bIsAutoRemoveOnFinish;
  int m_nEmitterMode;

 private:
  CCParticleSystem(const CCParticleSystem&);
  CCParticleSystem& operator=(const CCParticleSystem&);
};

NS_CC_END

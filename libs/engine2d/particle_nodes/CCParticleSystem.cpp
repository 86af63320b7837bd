/*
 * Runs a particle emitter over a fixed pool of tCCParticle slots, whose first m_uParticleCount
 * entries are the live ones. Setup goes through initWithTotalParticles, either directly or from a
 * property-list dictionary that also loads the texture. update, scheduled each frame, emits at the
 * emission rate and ages and moves live particles in gravity or radius mode. It retires dead ones
 * by moving the last live particle into their slot. Per-particle output goes through
 * updateQuadWithParticle and postStep, which do nothing here, and changing the texture or blend
 * pair can switch the pair to match premultiplied alpha.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "support/CCPointExtension.h"
#include "support/base64.h"
#include "support/zip_support/ZipUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// A random value in [-1, 1).
inline float randomMinus1To1() {
  return static_cast<float>(rand()) * (1.0f / 2147483648.0f) * 2.0f - 1.0f;
}

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

CCParticleSystem::CCParticleSystem()
    : m_fElapsed(0),
      m_pParticles(nullptr),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_pBatchNode(nullptr),
      m_uAtlasIndex(0),
      m_bTransformSystemDirty(false),
      m_uAllocatedParticles(0),
      m_bIsActive(true),
      m_uParticleCount(0),
      m_fDuration(0),
      m_tSourcePosition(CCPoint(0, 0)),
      m_tPosVar(CCPoint(0, 0)),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor{0, 0, 0, 0},
      m_tStartColorVar{0, 0, 0, 0},
      m_tEndColor{0, 0, 0, 0},
      m_tEndColorVar{0, 0, 0, 0},
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_pTexture(nullptr),
      m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_bOpacityModifyRGB(false),
      m_ePositionType(kCCPositionTypeFree),
      m_bIsAutoRemoveOnFinish(false),
      m_nEmitterMode(kCCParticleModeGravity) {
  modeA.gravity = CCPoint(0, 0);
  modeA.speed = modeA.speedVar = 0;
  modeA.tangentialAccel = modeA.tangentialAccelVar = 0;
  modeA.radialAccel = modeA.radialAccelVar = 0;
  modeA.rotationIsDir = false;
  modeB.startRadius = modeB.startRadiusVar = 0;
  modeB.endRadius = modeB.endRadiusVar = 0;
  modeB.rotatePerSecond = modeB.rotatePerSecondVar = 0;
}

CCParticleSystem::~CCParticleSystem() {
  free(m_pParticles);
  m_pParticles = nullptr;
  CC_SAFE_RELEASE(m_pTexture);
}

CCParticleSystem* CCParticleSystem::create(const char* plistFile) {
  CCParticleSystem* system = new CCParticleSystem();
  return finishCreate(system, system->initWithFile(plistFile));
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
  CCParticleSystem* system = new CCParticleSystem();
  return finishCreate(system, system->initWithTotalParticles(numberOfParticles));
}

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithFile(const char* plistFile) {
  if (plistFile == nullptr) {
    return false;
  }
  m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
  CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
  if (dict == nullptr) {
    return false;  // a missing or unreadable property list
  }
  // The directory comes from the name as given, not the resolved path, and keeps its slash:
  // "fx/fire.plist" gives "fx/", while a bare "fire.plist" gives "".
  const std::string path = plistFile;
  const size_t slash = path.rfind('/');
  const std::string dirname = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const bool ok = initWithDictionary(dict, dirname.c_str());
  dict->release();
  return ok;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname) {
  if (dictionary == nullptr) {
    return false;
  }
  auto f = [dictionary](const char* key) { return dictionary->valueForKey(key)->floatValue(); };
  auto i = [dictionary](const char* key) { return dictionary->valueForKey(key)->intValue(); };

  // The pool is sized first because initWithTotalParticles resets the blend pair and emitter mode,
  // which the keys below then override; a negative count is rejected.
  const int maxParticles = i("maxParticles");
  if (maxParticles < 0 || !initWithTotalParticles(static_cast<unsigned int>(maxParticles))) {
    return false;
  }
  m_fAngle = f("angle");
  m_fAngleVar = f("angleVariance");
  m_fDuration = f("duration");
  m_tBlendFunc.src = static_cast<GLenum>(i("blendFuncSource"));
  m_tBlendFunc.dst = static_cast<GLenum>(i("blendFuncDestination"));
  m_tStartColor = {f("startColorRed"), f("startColorGreen"), f("startColorBlue"),
                   f("startColorAlpha")};
  m_tStartColorVar = {f("startColorVarianceRed"), f("startColorVarianceGreen"),
                      f("startColorVarianceBlue"), f("startColorVarianceAlpha")};
  m_tEndColor = {f("finishColorRed"), f("finishColorGreen"), f("finishColorBlue"),
                 f("finishColorAlpha")};
  m_tEndColorVar = {f("finishColorVarianceRed"), f("finishColorVarianceGreen"),
                    f("finishColorVarianceBlue"), f("finishColorVarianceAlpha")};
  m_fStartSize = f("startParticleSize");
  m_fStartSizeVar = f("startParticleSizeVariance");
  m_fEndSize = f("finishParticleSize");
  m_fEndSizeVar = f("finishParticleSizeVariance");
  setPosition(CCPoint(f("sourcePositionx"), f("sourcePositiony")));
  m_tPosVar = CCPoint(f("sourcePositionVariancex"), f("sourcePositionVariancey"));
  m_fStartSpin = f("rotationStart");
  m_fStartSpinVar = f("rotationStartVariance");
  m_fEndSpin = f("rotationEnd");
  m_fEndSpinVar = f("rotationEndVariance");

  // Only gravity and radius modes are accepted; any other value fails after the shared fields are
  // already set.
  m_nEmitterMode = i("emitterType");
  if (m_nEmitterMode == kCCParticleModeGravity) {
    modeA.gravity = CCPoint(f("gravityx"), f("gravityy"));
    modeA.speed = f("speed");
    modeA.speedVar = f("speedVariance");
    modeA.radialAccel = f("radialAcceleration");
    modeA.radialAccelVar = f("radialAccelVariance");
    modeA.tangentialAccel = f("tangentialAcceleration");
    modeA.tangentialAccelVar = f("tangentialAccelVariance");
    modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
  } else if (m_nEmitterMode == kCCParticleModeRadius) {
    // Radius mode starts at the maxRadius key and ends at minRadius, with no end variance.
    modeB.startRadius = f("maxRadius");
    modeB.startRadiusVar = f("maxRadiusVariance");
    modeB.endRadius = f("minRadius");
    modeB.endRadiusVar = 0;
    modeB.rotatePerSecond = f("rotatePerSecond");
    modeB.rotatePerSecondVar = f("rotatePerSecondVariance");
  } else {
    return false;
  }

  m_fLife = f("particleLifespan");
  m_fLifeVar = f("particleLifespanVariance");
  // Enough per second to keep the pool full over one lifetime: 150 slots and a life of 2 s give 75
  // per second.
  m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

  if (m_pBatchNode != nullptr) {
    return true;  // the batch's texture is used
  }
  m_bOpacityModifyRGB = false;

  std::string textureName = dictionary->valueForKey("textureFileName")->getCString();
  // A given directory (also the empty one of a property list at the resource
  // root) replaces the directory the name was written with: particle editors
  // store the author's own path, such as "/Users/x/fire.png", and the texture
  // sits beside the property list. Without a directory the name stays.
  if (dirname != nullptr) {
    const std::string dir = dirname;
    const size_t slash = textureName.rfind('/');
    // With dirname "fx/", both "fire.png" and "/Users/x/fire.png" become "fx/fire.png", and
    // "fx/fire.png" is kept as it is.
    if (slash == std::string::npos) {
      textureName = dir + textureName;
    } else if (dir != textureName.substr(0, slash + 1)) {
      textureName = dir + textureName.substr(slash + 1);
    }
  }

  if (!textureName.empty()) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // Popup notification is off while loading, so a missing file raises none, and its old setting
    // is restored; a failed load falls through to the embedded image data.
    const bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureName.c_str());
    files->setPopupNotify(notify);
    if (texture != nullptr) {
      setTexture(texture);
      return true;
    }
  }

  // Embedded data is base64 text of a compressed image: it is decoded, inflated, read as an image
  // and cached under textureName, and each buffer is freed on every path.
  const char* textureData = dictionary->valueForKey("textureImageData")->getCString();
  const size_t dataLen = strlen(textureData);
  if (dataLen == 0) {
    return true;  // no texture at all
  }
  unsigned char* decoded = nullptr;
  const int decodedLen = base64Decode(reinterpret_cast<const unsigned char*>(textureData),
                                      static_cast<unsigned int>(dataLen), &decoded);
  if (decoded == nullptr || decodedLen <= 0) {
    delete[] decoded;
    return false;
  }
  unsigned char* inflated = nullptr;
  const int inflatedLen =
      ZipUtils::ccInflateMemory(decoded, static_cast<unsigned int>(decodedLen), &inflated);
  delete[] decoded;
  if (inflated == nullptr || inflatedLen <= 0) {
    delete[] inflated;
    return false;
  }
  CCImage* image = new CCImage();
  const bool decodedImage =
      image->initWithImageData(inflated, inflatedLen, CCImage::kFmtUnKnown, 0, 0, 8);
  delete[] inflated;
  if (!decodedImage) {
    image->release();
    return false;
  }
  CCTexture2D* texture =
      CCTextureCache::sharedTextureCache()->addUIImage(image, textureName.c_str());
  image->release();
  if (texture == nullptr) {
    return false;
  }
  setTexture(texture);
  return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
  m_uTotalParticles = numberOfParticles;
  free(m_pParticles);
  // Slots start zeroed. A count of 0 gives no pool and still succeeds, while a failed allocation
  // zeroes both counts and fails.
  m_pParticles = numberOfParticles > 0
                     ? static_cast<tCCParticle*>(calloc(numberOfParticles, sizeof(tCCParticle)))
                     : nullptr;
  if (m_pParticles == nullptr && numberOfParticles > 0) {
    m_uAllocatedParticles = 0;
    m_uTotalParticles = 0;
    return false;
  }
  m_uAllocatedParticles = numberOfParticles;
  m_uParticleCount = 0;
  m_bIsActive = true;
  m_tBlendFunc.src = GL_ONE;
  m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  m_ePositionType = kCCPositionTypeFree;
  m_nEmitterMode = kCCParticleModeGravity;
  m_bIsAutoRemoveOnFinish = false;
  m_bTransformSystemDirty = false;
  // Makes update run each frame at priority 1.
  scheduleUpdateWithPriority(1);
  return true;
}

bool CCParticleSystem::isFull() { return m_uParticleCount == m_uTotalParticles; }

// Fails when the pool is full; the new particle takes the slot just after the live ones.
bool CCParticleSystem::addParticle() {
  if (isFull() || m_uParticleCount >= m_uAllocatedParticles) {
    return false;
  }
  initParticle(&m_pParticles[m_uParticleCount]);
  ++m_uParticleCount;
  return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle) {
  // Each value is its base plus its variance times a fresh random factor; a negative lifetime
  // becomes 0.
  particle->timeToLive = m_fLife + m_fLifeVar * randomMinus1To1();
  if (particle->timeToLive < 0) {
    particle->timeToLive = 0;
  }
  particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
  particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

  ccColor4F start;
  start.r = clampf(m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1(), 0, 1);
  start.g = clampf(m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1(), 0, 1);
  start.b = clampf(m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1(), 0, 1);
  start.a = clampf(m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1(), 0, 1);
  ccColor4F end;
  end.r = clampf(m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1(), 0, 1);
  end.g = clampf(m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1(), 0, 1);
  end.b = clampf(m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1(), 0, 1);
  end.a = clampf(m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1(), 0, 1);
  // Start-to-end changes become per-second rates over the lifetime: alpha from 1 to 0 over 2 s
  // gives deltaColor.a of -0.5.
  const float ttl = particle->timeToLive;
  particle->color = start;
  particle->deltaColor.r = (end.r - start.r) / ttl;
  particle->deltaColor.g = (end.g - start.g) / ttl;
  particle->deltaColor.b = (end.b - start.b) / ttl;
  particle->deltaColor.a = (end.a - start.a) / ttl;

  float startSize = m_fStartSize + m_fStartSizeVar * randomMinus1To1();
  startSize = startSize < 0 ? 0 : startSize;
  particle->size = startSize;
  // The sentinel end size keeps the size constant.
  if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
    particle->deltaSize = 0;
  } else {
    float endSize = m_fEndSize + m_fEndSizeVar * randomMinus1To1();
    endSize = endSize < 0 ? 0 : endSize;
    particle->deltaSize = (endSize - startSize) / ttl;
  }

  const float startA = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
  const float endA = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
  particle->rotation = startA;
  particle->deltaRotation = (endA - startA) / ttl;

  // Records where the emitter was at birth: in world space for free particles, as the node
  // position for relative ones, left as it was for any other type.
  if (m_ePositionType == kCCPositionTypeFree) {
    particle->startPos = convertToWorldSpace(CCPoint(0, 0));
  } else if (m_ePositionType == kCCPositionTypeRelative) {
    particle->startPos = m_obPosition;
  }

  // The angle with its variance, in radians. In gravity mode the velocity points that way at a
  // random speed, e.g. 90 degrees at speed 100 gives about (0, 100).
  const float a = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kDegreesToRadians;
  if (m_nEmitterMode == kCCParticleModeGravity) {
    const CCPoint v(cosf(a), sinf(a));
    const float s = modeA.speed + modeA.speedVar * randomMinus1To1();
    particle->modeA.dir = CCPoint(v.x * s, v.y * s);
    particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
    particle->modeA.tangentialAccel =
        modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
    if (modeA.rotationIsDir) {
      // The rotation is set to face the velocity, as its angle in degrees negated.
      particle->rotation = -ccpToAngle(particle->modeA.dir) * kRadiansToDegrees;
    }
  } else {
    const float startRadius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
    const float endRadius = modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
    particle->modeB.radius = startRadius;
    // The sentinel end radius keeps the radius fixed.
    particle->modeB.deltaRadius = modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius
                                      ? 0
                                      : (endRadius - startRadius) / ttl;
    particle->modeB.angle = a;
    // Stored in radians per second, so update adds it straight to the radian angle.
    particle->modeB.degreesPerSecond =
        (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
  }
}

// Emission stops at once; live particles keep aging and moving until they expire.
void CCParticleSystem::stopSystem() {
  m_bIsActive = false;
  m_fElapsed = m_fDuration;
  m_fEmitCounter = 0;
}

// Emission restarts from elapsed 0, and each live particle is marked dead, so the next update
// retires them all.
void CCParticleSystem::resetSystem() {
  m_bIsActive = true;
  m_fElapsed = 0;
  for (m_uParticleIdx = 0; m_uParticleIdx < m_uParticleCount; ++m_uParticleIdx) {
    m_pParticles[m_uParticleIdx].timeToLive = 0;
  }
}

void CCParticleSystem::update(float dt) {
  if (m_bIsActive && m_fEmissionRate != 0) {
    // Seconds per particle. The counter gathers time only while the pool has room, so a full pool
    // builds no backlog; at 75 per second and dt 1/60, one particle is added and about 0.0033 s
    // carries over.
    const float rate = 1.0f / m_fEmissionRate;
    if (m_uParticleCount < m_uTotalParticles) {
      m_fEmitCounter += dt;
    }
    while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
      // A full pool ends the burst: with an infinite rate (life 0) the
      // counter would never fall.
      if (!addParticle()) {
        break;
      }
      m_fEmitCounter -= rate;
    }
    m_fElapsed += dt;
    // Once elapsed time passes a finite duration, emission stops.
    if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) {
      stopSystem();
    }
  }

  m_uParticleIdx = 0;
  CCPoint currentPosition(0, 0);
  // The emitter's present place, found the same way as startPos in initParticle.
  if (m_ePositionType == kCCPositionTypeFree) {
    currentPosition = convertToWorldSpace(CCPoint(0, 0));
  } else if (m_ePositionType == kCCPositionTypeRelative) {
    currentPosition = m_obPosition;
  }

  // An invisible system neither ages nor moves its particles, and the transform-dirty flag stays
  // set.
  if (m_bVisible) {
    while (m_uParticleIdx < m_uParticleCount) {
      tCCParticle* p = &m_pParticles[m_uParticleIdx];
      p->timeToLive -= dt;
      if (p->timeToLive > 0) {
        if (m_nEmitterMode == kCCParticleModeGravity) {
          CCPoint radial(0, 0);
          // Radial acceleration points along the particle's offset from the emitter origin (none
          // at the origin); tangential is that direction turned a quarter turn. Velocity changes
          // before position.
          if (p->pos.x != 0 || p->pos.y != 0) {
            radial = ccpNormalize(p->pos);
          }
          CCPoint tangential(-radial.y, radial.x);
          tangential = tangential * p->modeA.tangentialAccel;
          radial = radial * p->modeA.radialAccel;
          const CCPoint tmp = (radial + tangential + modeA.gravity) * dt;
          p->modeA.dir = p->modeA.dir + tmp;
          p->pos = p->pos + p->modeA.dir * dt;
        } else {
          // The particle orbits the origin at its current angle and radius.
          p->modeB.angle += p->modeB.degreesPerSecond * dt;
          p->modeB.radius += p->modeB.deltaRadius * dt;
          p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
          p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
        }
        p->color.r += p->deltaColor.r * dt;
        p->color.g += p->deltaColor.g * dt;
        p->color.b += p->deltaColor.b * dt;
        p->color.a += p->deltaColor.a * dt;
        p->size += p->deltaSize * dt;
        p->size = p->size < 0 ? 0 : p->size;
        p->rotation += p->deltaRotation * dt;

        CCPoint newPos;
        if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
          // Taking away the emitter's movement since birth keeps free and relative particles where
          // they were emitted instead of carrying them with the node.
          const CCPoint diff = currentPosition - p->startPos;
          newPos = p->pos - diff;
        } else {
          newPos = p->pos;
        }
        updateQuadWithParticle(p, newPos);
        ++m_uParticleIdx;
      } else {
        // Retired: the last live particle takes this slot.
        if (m_uParticleIdx != m_uParticleCount - 1) {
          // The index is not advanced, so the particle moved into this slot is handled in the same
          // pass, and the live ones stay contiguous.
          m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
        }
        --m_uParticleCount;
        if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
          unscheduleUpdate();
          if (m_pParent != nullptr) {
            m_pParent->removeChild(this, true);  // may destroy this system
          }
          // Returns at once because this system may no longer exist.
          return;
        }
      }
    }
    m_bTransformSystemDirty = false;
  }
  // postStep runs only when there is no batch node.
  if (m_pBatchNode == nullptr) {
    postStep();
  }
}

void CCParticleSystem::updateWithNoTime() { update(0.0f); }

void CCParticleSystem::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) {
  CC_UNUSED_PARAM(particle);
  CC_UNUSED_PARAM(newPosition);
}

void CCParticleSystem::postStep() {}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode) {
  if (m_pBatchNode != batchNode) {
    m_pBatchNode = batchNode;
    if (batchNode != nullptr) {
      // Atlas indices follow slot order from 0.
      for (unsigned int i = 0; i < m_uTotalParticles && i < m_uAllocatedParticles; ++i) {
        m_pParticles[i].atlasIndex = i;
      }
    }
  }
}

void CCParticleSystem::setTexture(CCTexture2D* texture) {
  if (m_pTexture != texture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    updateBlendFunc();
  }
}

// Only the default pair (ONE, ONE_MINUS_SRC_ALPHA) is adjusted: a premultiplied texture keeps it
// and sets opacity-modifies-RGB, and any other texture switches to SRC_ALPHA. Custom pairs stay.
void CCParticleSystem::updateBlendFunc() {
  if (m_pTexture == nullptr) {
    return;
  }
  m_bOpacityModifyRGB = false;
  if (m_tBlendFunc.src == GL_ONE && m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
    if (m_pTexture->hasPremultipliedAlpha()) {
      m_bOpacityModifyRGB = true;
    } else {
      m_tBlendFunc.src = GL_SRC_ALPHA;
      m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
  }
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc) {
  if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
    m_tBlendFunc = blendFunc;
    updateBlendFunc();
  }
}

bool CCParticleSystem::isBlendAdditive() {
  return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE;
}

// Turning additive off picks the normal pair that fits the texture's alpha, or the premultiplied
// pair when there is no texture.
void CCParticleSystem::setBlendAdditive(bool additive) {
  if (additive) {
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE;
  } else if (m_pTexture != nullptr && !m_pTexture->hasPremultipliedAlpha()) {
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  } else {
    m_tBlendFunc.src = GL_ONE;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  }
}

// Scale and rotation changes mark the transform dirty; a visible update clears the flag.
void CCParticleSystem::setScale(float s) {
  m_bTransformSystemDirty = true;
  CCNode::setScale(s);
}

void CCParticleSystem::setRotation(float newRotation) {
  m_bTransformSystemDirty = true;
  CCNode::setRotation(newRotation);
}

void CCParticleSystem::setScaleX(float newScaleX) {
  m_bTransformSystemDirty = true;
  CCNode::setScaleX(newScaleX);
}

void CCParticleSystem::setScaleY(float newScaleY) {
  m_bTransformSystemDirty = true;
  CCNode::setScaleY(newScaleY);
}

NS_CC_END

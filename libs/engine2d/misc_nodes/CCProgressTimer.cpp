/*
 * Draws a percentage of a sprite, as a pie sector or a rectangle, by building its own vertex list
 * from the sprite's quad. Each setter that changes what is shown (percentage, sprite, kind,
 * direction) calls updateProgress, which hands off to updateRadial or updateBar. Those fill
 * m_pVertexData with unit-square points mapped through the sprite's quad to texture and vertex
 * coordinates, and updateColor paints them all one sprite colour. The midpoint and bar change rate
 * setters do not redraw, so their effect shows only at the next such call. draw passes the list to
 * GL from client memory as a fan or as one or two strips.
 */
#include "misc_nodes/CCProgressTimer.h"

#include <cfloat>
#include <cstdlib>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {
// The corners of the unit square in sweep order, two bits each.
constexpr int kProgressTextureCoords = 0x4b;
constexpr int kProgressTextureCoordsCount = 4;
}  // namespace

CCProgressTimer::CCProgressTimer()
    : m_eType(kCCProgressTimerTypeRadial),
      m_fPercentage(0.0f),
      m_pSprite(nullptr),
      m_nVertexDataCount(0),
      m_pVertexData(nullptr),
      m_tMidpoint(CCPoint(0, 0)),
      m_tBarChangeRate(CCPoint(0, 0)),
      m_bReverseDirection(false) {}

CCProgressTimer::~CCProgressTimer() {
  freeVertexData();
  CC_SAFE_RELEASE(m_pSprite);
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sp) {
  CCProgressTimer* timer = new CCProgressTimer();
  if (timer->initWithSprite(sp)) {
    timer->autorelease();
    return timer;
  }
  delete timer;
  return nullptr;
}

bool CCProgressTimer::initWithSprite(CCSprite* sp) {
  if (sp == nullptr) {
    return false;  // the content size comes from the sprite
  }
  // The constructor already stored 0, so this call changes nothing and builds nothing; the first
  // vertex list comes from setSprite below.
  setPercentage(0.0f);
  m_pVertexData = nullptr;
  m_nVertexDataCount = 0;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_eType = kCCProgressTimerTypeRadial;
  m_bReverseDirection = false;
  setMidpoint(CCPoint(0.5f, 0.5f));
  setBarChangeRate(CCPoint(1, 1));
  // Called after the kind, direction, midpoint and rate are set, because its updateProgress builds
  // the first vertex list from them.
  setSprite(sp);
  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  return true;
}

void CCProgressTimer::freeVertexData() {
  free(m_pVertexData);
  m_pVertexData = nullptr;
  m_nVertexDataCount = 0;
}

// The raw argument is compared, not the clamped one: after setPercentage(150) stores 100, another
// setPercentage(150) runs updateProgress again.
void CCProgressTimer::setPercentage(float fPercentage) {
  if (m_fPercentage != fPercentage) {
    m_fPercentage = clampf(fPercentage, 0, 100);
    updateProgress();
  }
}

// The new sprite is retained before the old one is released, and the content size follows it; the
// list is dropped so the update rebuilds it at the new sprite's corners.
void CCProgressTimer::setSprite(CCSprite* pSprite) {
  if (pSprite == nullptr || m_pSprite == pSprite) {
    return;
  }
  pSprite->retain();
  CC_SAFE_RELEASE(m_pSprite);
  m_pSprite = pSprite;
  setContentSize(m_pSprite->getContentSize());
  freeVertexData();
  // The new sprite shows the current percentage at once.
  updateProgress();
}

void CCProgressTimer::setType(CCProgressTimerType type) {
  if (type != m_eType) {
    freeVertexData();
    m_eType = type;
    // Redrawn at once in the new kind (not only at the next percentage).
    updateProgress();
  }
}

void CCProgressTimer::setReverseProgress(bool reverse) {
  if (m_bReverseDirection != reverse) {
    m_bReverseDirection = reverse;
    freeVertexData();
    updateProgress();
  }
}

// Clamped so the sweep centre and bar origin stay inside the sprite, e.g. (1.5, -0.2) becomes (1,
// 0).
void CCProgressTimer::setMidpoint(CCPoint point) {
  m_tMidpoint = ccpClamp(point, CCPoint(0, 0), CCPoint(1, 1));
}

// Interpolates between the quad's bottom-left and top-right texCoords, swapping the axes first for
// a rotated texture rect; u from 0.2 to 0.6 with alpha.x 0.5 gives 0.4.
ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint alpha) {
  ccTex2F ret = {0.0f, 0.0f};
  if (m_pSprite == nullptr) {
    return ret;
  }
  const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
  const CCPoint min(quad.bl.texCoords.u, quad.bl.texCoords.v);
  const CCPoint max(quad.tr.texCoords.u, quad.tr.texCoords.v);
  if (m_pSprite->isTextureRectRotated()) {
    const float t = alpha.x;
    alpha.x = alpha.y;
    alpha.y = t;
  }
  ret.u = min.x * (1.f - alpha.x) + max.x * alpha.x;
  ret.v = min.y * (1.f - alpha.y) + max.y * alpha.y;
  return ret;
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(CCPoint alpha) {
  ccVertex2F ret = {0.0f, 0.0f};
  if (m_pSprite == nullptr) {
    return ret;
  }
  const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
  const CCPoint min(quad.bl.vertices.x, quad.bl.vertices.y);
  const CCPoint max(quad.tr.vertices.x, quad.tr.vertices.y);
  ret.x = min.x * (1.f - alpha.x) + max.x * alpha.x;
  ret.y = min.y * (1.f - alpha.y) + max.y * alpha.y;
  return ret;
}

void CCProgressTimer::updateColor() {
  if (m_pSprite == nullptr || m_pVertexData == nullptr) {
    return;
  }
  const ccColor4B sc = m_pSprite->getQuad().tl.colors;
  for (int i = 0; i < m_nVertexDataCount; ++i) {
    m_pVertexData[i].colors = sc;
  }
}

void CCProgressTimer::updateProgress() {
  switch (m_eType) {
    case kCCProgressTimerTypeRadial:
      updateRadial();
      break;
    case kCCProgressTimerTypeBar:
      updateBar();
      break;
    default:
      break;
  }
}

// Forward, corner i takes x from bit 2i+1 and y from bit 2i; reversed, x comes from bit 7-2i and y
// from bit 6-2i. An index of 4 or more gives (0, 0).
CCPoint CCProgressTimer::boundaryTexCoord(char index) {
  if (index < kProgressTextureCoordsCount) {
    if (m_bReverseDirection) {
      return CCPoint(static_cast<float>((kProgressTextureCoords >> (7 - (index << 1))) & 1),
                     static_cast<float>((kProgressTextureCoords >> (7 - ((index << 1) + 1))) & 1));
    }
    return CCPoint(static_cast<float>((kProgressTextureCoords >> ((index << 1) + 1)) & 1),
                   static_cast<float>((kProgressTextureCoords >> (index << 1)) & 1));
  }
  return CCPoint(0, 0);
}

// Fan order: the midpoint, the top point above it, each corner the sweep has passed, then the
// point where the sweep ray leaves the unit square.
void CCProgressTimer::updateRadial() {
  if (m_pSprite == nullptr) {
    return;
  }
  const float alpha = m_fPercentage / 100.f;
  // A full turn in radians times the part not yet shown (the part shown when reversed); rotating
  // the top point by it about the midpoint gives the ray's direction.
  const float angle = 6.2831855f * (m_bReverseDirection ? alpha : 1.0f - alpha);
  const CCPoint topMid(m_tMidpoint.x, 1.f);
  const CCPoint percentagePt = ccpRotateByAngle(topMid, m_tMidpoint, angle);

  int index = 0;
  CCPoint hit(0, 0);
  // Exactly 0 gives 3 vertices ending back at the top; exactly 1 passes all four corners and
  // closes at the top with 7.
  if (alpha == 0.f) {
    hit = topMid;
    index = 0;
  } else if (alpha == 1.f) {
    hit = topMid;
    index = 4;
  } else {
    // The ray from the midpoint is tested against edges 0 to 4, and the edge it meets first, with
    // the smallest non-negative t, wins.
    float minT = FLT_MAX;
    for (int i = 0; i <= kProgressTextureCoordsCount; ++i) {
      const int pIndex = (i + (kProgressTextureCoordsCount - 1)) % kProgressTextureCoordsCount;
      CCPoint edgeA = boundaryTexCoord(static_cast<char>(i % kProgressTextureCoordsCount));
      CCPoint edgeB = boundaryTexCoord(static_cast<char>(pIndex));
      // The top edge is split at the top middle.
      if (i == 0) {
        edgeB = ccpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
      } else if (i == 4) {
        edgeA = ccpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
      }
      float s = 0, t = 0;
      if (ccpLineIntersect(edgeA, edgeB, m_tMidpoint, percentagePt, &s, &t)) {
        // On the two top halves a crossing with s outside 0..1 lies on the other half and is
        // skipped; the other edges are limited only by t.
        if ((i == 0 || i == 4) && !(0.f <= s && s <= 1.f)) {
          continue;
        }
        if (t >= 0.f && t < minT) {
          minT = t;
          index = i;
        }
      }
    }
    hit = m_tMidpoint + (percentagePt - m_tMidpoint) * minT;
  }

  // Midpoint, top point, index corners, then the hit: a hit on edge 2 gives 5 vertices.
  const int count = index + 3;
  bool sameIndexCount = true;
  // A new count means a different set of corners, so the buffer is made afresh and every vertex
  // rewritten; with the same count only the last vertex, the hit, moves.
  if (m_nVertexDataCount != count) {
    sameIndexCount = false;
    freeVertexData();
  }
  if (m_pVertexData == nullptr) {
    m_nVertexDataCount = count;
    // On a failed allocation the count returns to 0 and draw skips the timer.
    m_pVertexData = static_cast<ccV2F_C4B_T2F*>(calloc(count, sizeof(ccV2F_C4B_T2F)));
    if (m_pVertexData == nullptr) {
      m_nVertexDataCount = 0;
      return;
    }
  }
  updateColor();

  if (!sameIndexCount) {
    m_pVertexData[0].texCoords = textureCoordFromAlphaPoint(m_tMidpoint);
    m_pVertexData[0].vertices = vertexFromAlphaPoint(m_tMidpoint);
    m_pVertexData[1].texCoords = textureCoordFromAlphaPoint(topMid);
    m_pVertexData[1].vertices = vertexFromAlphaPoint(topMid);
    for (int i = 0; i < index; ++i) {
      const CCPoint alphaPoint = boundaryTexCoord(static_cast<char>(i));
      m_pVertexData[i + 2].texCoords = textureCoordFromAlphaPoint(alphaPoint);
      m_pVertexData[i + 2].vertices = vertexFromAlphaPoint(alphaPoint);
    }
  }
  m_pVertexData[m_nVertexDataCount - 1].texCoords = textureCoordFromAlphaPoint(hit);
  m_pVertexData[m_nVertexDataCount - 1].vertices = vertexFromAlphaPoint(hit);
}

void CCProgressTimer::updateBar() {
  if (m_pSprite == nullptr) {
    return;
  }
  const float alpha = m_fPercentage / 100.0f;
  // Each axis is half of (1 - rate + percentage × rate), so a rate of 0 keeps that axis full. Rate
  // (1, 0) at 50% with midpoint (0, 0.5) gives offset (0.25, 0.5), min (-0.25, 0), max (0.25, 1).
  const CCPoint alphaOffset =
      CCPoint(1.0f * (1.0f - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x,
              1.0f * (1.0f - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y) *
      0.5f;
  CCPoint min = m_tMidpoint - alphaOffset;
  CCPoint max = m_tMidpoint + alphaOffset;
  // A rectangle sticking out of the unit square slides back in at the same width: the example's
  // min.x of -0.25 makes max.x 0.5 and min.x 0.
  if (min.x < 0.f) {
    max.x += -min.x;
    min.x = 0.f;
  }
  if (max.x > 1.f) {
    min.x -= max.x - 1.f;
    max.x = 1.f;
  }
  if (min.y < 0.f) {
    max.y += -min.y;
    min.y = 0.f;
  }
  if (max.y > 1.f) {
    min.y -= max.y - 1.f;
    max.y = 1.f;
  }

  auto set = [this](int i, CCPoint a) {
    m_pVertexData[i].texCoords = textureCoordFromAlphaPoint(a);
    m_pVertexData[i].vertices = vertexFromAlphaPoint(a);
  };
  // Forward is one 4-vertex strip over the rectangle. Reversed is 8 vertices in two strips, from
  // the sprite's left edge to the rectangle and from the rectangle to the right edge, so the part
  // outside the bar shows.
  if (!m_bReverseDirection) {
    if (m_pVertexData == nullptr) {
      m_nVertexDataCount = 4;
      m_pVertexData = static_cast<ccV2F_C4B_T2F*>(calloc(4, sizeof(ccV2F_C4B_T2F)));
      if (m_pVertexData == nullptr) {
        m_nVertexDataCount = 0;
        return;
      }
    }
    set(0, CCPoint(min.x, max.y));
    set(1, CCPoint(min.x, min.y));
    set(2, CCPoint(max.x, max.y));
    set(3, CCPoint(max.x, min.y));
  } else {
    // The four outer corners never move, so they are written only when the list is made.
    if (m_pVertexData == nullptr) {
      m_nVertexDataCount = 8;
      m_pVertexData = static_cast<ccV2F_C4B_T2F*>(calloc(8, sizeof(ccV2F_C4B_T2F)));
      if (m_pVertexData == nullptr) {
        m_nVertexDataCount = 0;
        return;
      }
      set(0, CCPoint(0, 1));
      set(1, CCPoint(0, 0));
      set(6, CCPoint(1, 1));
      set(7, CCPoint(1, 0));
    }
    set(2, CCPoint(min.x, max.y));
    set(3, CCPoint(min.x, min.y));
    set(4, CCPoint(max.x, max.y));
    set(5, CCPoint(max.x, min.y));
  }
  updateColor();
}

// With VAO 0 and no array buffer bound, the attribute pointers read m_pVertexData straight from
// memory; a sprite without a texture binds texture 0.
void CCProgressTimer::draw() {
  if (m_pVertexData == nullptr || m_pSprite == nullptr || m_pShaderProgram == nullptr) {
    return;
  }
  ccGLEnable(m_eGLServerState);
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  const ccBlendFunc bf = m_pSprite->getBlendFunc();
  ccGLBlendFunc(bf.src, bf.dst);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
  ccGLBindTexture2D(m_pSprite->getTexture() ? m_pSprite->getTexture()->getName() : 0);
  ccGLBindVAO(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const char* base = reinterpret_cast<const char*>(m_pVertexData);
  const GLsizei stride = sizeof(ccV2F_C4B_T2F);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(ccV2F_C4B_T2F, vertices));
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(ccV2F_C4B_T2F, texCoords));
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        base + offsetof(ccV2F_C4B_T2F, colors));
  if (m_eType == kCCProgressTimerTypeRadial) {
    glDrawArrays(GL_TRIANGLE_FAN, 0, m_nVertexDataCount);
  } else if (m_eType == kCCProgressTimerTypeBar) {
    if (!m_bReverseDirection) {
      glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount);
    } else {
      // Vertices 0-3 and 4-7 are drawn as two strips and counted as two draws.
      glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount / 2);
      glDrawArrays(GL_TRIANGLE_STRIP, 4, m_nVertexDataCount / 2);
      ++g_uNumberOfDraws;
    }
  }
  ++g_uNumberOfDraws;
}

NS_CC_END

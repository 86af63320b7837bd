/*
 * Builds sprite frames from a texture or a file name and keeps each value twice, in pixels and in
 * points. The point-based initialisers scale their rectangle to pixels by the director's content
 * scale factor and hand off to the pixel-based ones, which divide by the same factor to fill the
 * point fields. The filename variants drop any held texture and store the name, so that getTexture
 * can fetch the texture from the texture cache later. The factory functions autorelease the new
 * frame.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "CCDirector.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

float contentScale() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

// Example: at scale 2 the point rect (10, 20, 30, 40) becomes (20, 40, 60, 80) in pixels, and
// rectToPoints divides it back.
CCRect rectToPixels(const CCRect& r, float s) {
  return CCRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

CCRect rectToPoints(const CCRect& r, float s) {
  return CCRect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

}  // namespace

CCSpriteFrame::CCSpriteFrame() : m_bRotated(false), m_pobTexture(nullptr) {}

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pobTexture); }

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
  CCSpriteFrame* frame = new CCSpriteFrame();
  frame->initWithTextureFilename(filename, rect);
  frame->autorelease();
  return frame;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  CCSpriteFrame* frame = new CCSpriteFrame();
  frame->initWithTexture(texture, rect);
  frame->autorelease();
  return frame;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect,
                                                bool rotated, const CCPoint& offset,
                                                const CCSize& originalSize) {
  CCSpriteFrame* frame = new CCSpriteFrame();
  frame->initWithTexture(texture, rect, rotated, offset, originalSize);
  frame->autorelease();
  return frame;
}

// The untrimmed size equals the scaled rect's size and the offset is zero, so a frame made this
// way has no trimming.
bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
  const CCRect pixels = rectToPixels(rect, contentScale());
  return initWithTexture(texture, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect) {
  const CCRect pixels = rectToPixels(rect, contentScale());
  return initWithTextureFilename(filename, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize) {
  // The new texture is retained before the old one is released; a null texture is accepted and
  // leaves the frame without one, which the filename path relies on.
  if (texture != m_pobTexture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
  }
  // The scale is read once here, so later changes to the director's factor leave the point values
  // as they are; e.g. a pixel offset (4, -6) at scale 2 is stored as (2, -3) in points.
  const float s = contentScale();
  m_obRectInPixels = rect;
  m_obRect = rectToPoints(rect, s);
  m_obOffsetInPixels = offset;
  m_obOffset = CCPoint(offset.x / s, offset.y / s);
  m_obOriginalSizeInPixels = originalSize;
  m_obOriginalSize = CCSize(originalSize.width / s, originalSize.height / s);
  m_bRotated = rotated;
  return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
  // The texture is dropped before the name is stored, so getTexture falls back to the cache
  // lookup; a null filename stores an empty name, for which getTexture returns null.
  CC_SAFE_RELEASE_NULL(m_pobTexture);
  m_strTextureFilename = filename ? filename : "";
  return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

CCObject* CCSpriteFrame::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  CCSpriteFrame* copy = new CCSpriteFrame();
  // The copy is built from the pixel values, so its point values are recomputed with the scale
  // factor current at copy time; setTexture then gives it the same texture, if any.
  copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated,
                                m_obOffsetInPixels, m_obOriginalSizeInPixels);
  copy->setTexture(m_pobTexture);
  return copy;
}

CCTexture2D* CCSpriteFrame::getTexture() {
  if (m_pobTexture) {
    return m_pobTexture;
  }
  if (!m_strTextureFilename.empty()) {
    // The texture found in the cache is not stored or retained by the frame.
    return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
  }
  return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
  if (m_pobTexture != texture) {
    CC_SAFE_RELEASE(m_pobTexture);
    CC_SAFE_RETAIN(texture);
    m_pobTexture = texture;
  }
}

NS_CC_END

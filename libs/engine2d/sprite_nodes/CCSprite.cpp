/*
 * Implements a textured quad node that draws either on its own or inside a sprite batch node.
 * Texture, rect, frame, flip and colour setters recompute the texture coordinates, local corner
 * positions and colours kept in m_sQuad. An unbatched sprite's draw() hands the quad to the shared
 * quad batch, or draws it directly when the batch refuses it. A batched sprite never draws:
 * transform setters mark it dirty, and updateTransform then writes its transformed corners into
 * the batch node's atlas at m_uAtlasIndex. Adding, removing and reordering children of a batched
 * sprite are mirrored into the batch node.
 */
#include "sprite_nodes/CCSprite.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccQuadBatch.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Texture-cache key under which the 2 × 2 white texture is stored and found again.
const char kWhiteTextureKey[] = "cc_2x2_white_image";

// The stand-in for a missing frame.
CCSpriteFrame* emptyFrame() { return CCSpriteFrame::create("empty.png", CCRect(0, 0, 10, 10)); }

// The cached 2 x 2 white texture, made on first need.
CCTexture2D* whiteTexture() {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* texture = cache->textureForKey(kWhiteTextureKey);
  if (texture == nullptr) {
    // Sixteen bytes set to 0xff make four pixels of four 8-bit components, all at their maximum.
    unsigned char pixels[16];
    memset(pixels, 0xff, sizeof(pixels));
    CCImage* image = new CCImage();
    if (image->initWithImageData(pixels, sizeof(pixels), CCImage::kFmtRawData, 2, 2, 8)) {
      // If the image cannot be initialised, nothing is added and the function returns null.
      texture = cache->addUIImage(image, kWhiteTextureKey);
    }
    image->release();
  }
  return texture;
}

template <class Init>
CCSprite* createWith(Init init) {
  CCSprite* sprite = new CCSprite();
  // A failed init deletes the sprite directly, since it was never autoreleased, and the caller
  // gets null.
  if (init(sprite)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

CCSprite::CCSprite()
    : m_pobTextureAtlas(nullptr),
      m_uAtlasIndex(CCSpriteIndexNotInitialized),
      m_pobBatchNode(nullptr),
      m_bDirty(false),
      m_bRecursiveDirty(false),
      m_bHasChildren(false),
      m_bShouldBeHidden(false),
      m_transformToBatch(CCAffineTransformMakeIdentity()),
      m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_pobTexture(nullptr),
      m_bRectRotated(false),
      m_bOpacityModifyRGB(false),
      m_bFlipX(false),
      m_bFlipY(false) {
  // Zeroing leaves positions, colours and texture coordinates at zero until an init fills them.
  memset(&m_sQuad, 0, sizeof(m_sQuad));
}

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

CCSprite* CCSprite::create() {
  return createWith([](CCSprite* s) { return s->init(); });
}

CCSprite* CCSprite::create(const char* file) {
  return createWith([file](CCSprite* s) { return s->initWithFile(file); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
  return createWith([texture](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return createWith([texture, &rect](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    return nullptr;
  }
  return createWith([frame](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
  CCRect rect;
  if (texture != nullptr) {
    rect.size = texture->getContentSize();
  }
  return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
  if (!CCNodeRGBA::init()) {
    return false;
  }
  m_pobBatchNode = nullptr;
  m_bRecursiveDirty = false;
  setDirty(false);

  // Texture setup resets the flags below: opacity starts premultiplied and the blend function
  // starts at one, one minus source alpha, before setTexture picks the final values.
  m_bOpacityModifyRGB = true;
  m_sBlendFunc.src = GL_ONE;
  m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  m_bFlipX = m_bFlipY = false;

  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_obOffsetPosition = CCPointZero;
  m_bHasChildren = false;

  // All four corners start opaque white; updateColor later replaces them from the node's displayed
  // colour and opacity.
  memset(&m_sQuad, 0, sizeof(m_sQuad));
  const ccColor4B white = {255, 255, 255, 255};
  m_sQuad.bl.colors = white;
  m_sQuad.br.colors = white;
  m_sQuad.tl.colors = white;
  m_sQuad.tr.colors = white;

  // The position-texture-colour program; draw() checks this program to decide whether the quad can
  // wait in the shared batch.
  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

  // setTexture must come before setTextureRect, because texture coordinates are divided by the
  // texture's pixel size.
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  // setBatchNode(nullptr) clears the atlas index and fills the quad's corners from the rect.
  setBatchNode(nullptr);
  return true;
}

bool CCSprite::initWithFile(const char* file) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
  if (texture == nullptr) {
    return false;
  }
  // Covers the whole texture, from origin (0, 0) to its content size.
  CCRect rect;
  rect.size = texture->getContentSize();
  return initWithTexture(texture, rect);
}

bool CCSprite::initWithFile(const char* file, const CCRect& rect) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
  if (texture == nullptr) {
    return false;
  }
  return initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    frame = emptyFrame();
  }
  const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
  // initWithTexture has already set the texture and rect; setDisplayFrame adds the frame's offset,
  // rotation and original size.
  setDisplayFrame(frame);
  return ok;
}

bool CCSprite::initWithSpriteFrameName(const char* name) {
  return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

// ---------------------------------------------------------------------------
// Texture rectangle and frames

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
  m_bRectRotated = rotated;
  // The content size is the untrimmed size, while m_obRect covers only the trimmed part taken from
  // the texture.
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);

  CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
  if (m_bFlipX) {
    relativeOffset.x = -relativeOffset.x;
  }
  if (m_bFlipY) {
    relativeOffset.y = -relativeOffset.y;
  }
  // Centres the trimmed rect in the content and adds the frame offset. Content 100 × 100, a rect
  // of 80 × 60 and an offset of (5, 0) give (15, 20); with flipX set, (5, 20).
  m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
  m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

  // A batched sprite gets its corners from updateTransform; an unbatched one keeps local corners,
  // set right away.
  if (m_pobBatchNode) {
    // The batch node's next draw writes the quad.
    setDirty(true);
  } else {
    setQuadVerticesFromRect();
  }
}

// Corners are in the sprite's own space with z at zero. An offset of (10, 20) and a rect of 80 ×
// 60 give bl (10, 20) and tr (90, 80).
void CCSprite::setQuadVerticesFromRect() {
  const float x1 = m_obOffsetPosition.x;
  const float y1 = m_obOffsetPosition.y;
  const float x2 = x1 + m_obRect.size.width;
  const float y2 = y1 + m_obRect.size.height;
  m_sQuad.bl.vertices = {x1, y1, 0};
  m_sQuad.br.vertices = {x2, y1, 0};
  m_sQuad.tl.vertices = {x1, y2, 0};
  m_sQuad.tr.vertices = {x2, y2, 0};
}

void CCSprite::setVertexRect(const CCRect& rect) { m_obRect = rect; }

void CCSprite::setTextureCoords(const CCRect& rectInPoints) {
  // Rects are in points and the texture is measured in pixels, so the rect is first scaled by the
  // content scale factor.
  const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
  const CCRect rect(rectInPoints.origin.x * scale, rectInPoints.origin.y * scale,
                    rectInPoints.size.width * scale, rectInPoints.size.height * scale);

  // A batched sprite uses the atlas's texture; without an atlas (never
  // expected while batched) its own texture.
  CCTexture2D* tex = m_pobBatchNode != nullptr && m_pobTextureAtlas != nullptr
                         ? m_pobTextureAtlas->getTexture()
                         : m_pobTexture;
  if (tex == nullptr) {
    return;
  }
  const float atlasWidth = static_cast<float>(tex->getPixelsWide());
  const float atlasHeight = static_cast<float>(tex->getPixelsHigh());
  // A zero-sized texture would divide by zero, so the old coordinates are kept.
  if (atlasWidth == 0.0f || atlasHeight == 0.0f) {
    return;
  }

  float left, right, top, bottom;
  // A rotated rect lies turned in the texture: its width runs along texture rows and its height
  // along columns. For that reason flipX swaps top and bottom here, not left and right.
  if (m_bRectRotated) {
    left = rect.origin.x / atlasWidth;
    right = (rect.origin.x + rect.size.height) / atlasWidth;
    top = rect.origin.y / atlasHeight;
    bottom = (rect.origin.y + rect.size.width) / atlasHeight;
    if (m_bFlipX) {
      std::swap(top, bottom);
    }
    if (m_bFlipY) {
      std::swap(left, right);
    }
    m_sQuad.bl.texCoords = {left, top};
    m_sQuad.br.texCoords = {left, bottom};
    m_sQuad.tl.texCoords = {right, top};
    m_sQuad.tr.texCoords = {right, bottom};
  } else {
    // Coordinates are normalised: rect (32, 0, 64, 32) in a 128 × 64 texture at scale 1 gives left
    // 0.25, right 0.75, top 0 and bottom 0.5.
    left = rect.origin.x / atlasWidth;
    right = (rect.origin.x + rect.size.width) / atlasWidth;
    top = rect.origin.y / atlasHeight;
    bottom = (rect.origin.y + rect.size.height) / atlasHeight;
    if (m_bFlipX) {
      std::swap(left, right);
    }
    if (m_bFlipY) {
      std::swap(top, bottom);
    }
    // The bottom-left corner samples the rect's bottom edge, which has the larger v; any flips
    // have already swapped the edges.
    m_sQuad.bl.texCoords = {left, bottom};
    m_sQuad.br.texCoords = {right, bottom};
    m_sQuad.tl.texCoords = {left, top};
    m_sQuad.tr.texCoords = {right, top};
  }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    frame = emptyFrame();
  }
  // The offset is stored before setTextureRect, which reads it to place the rect.
  m_obUnflippedOffsetPositionFromCenter = frame->getOffset();

  CCTexture2D* newTexture = frame->getTexture();
  // Only a different texture goes through setTexture, which also resets the blend function and the
  // opacity mode.
  if (newTexture != m_pobTexture) {
    setTexture(newTexture);
  }
  m_bRectRotated = frame->isRotated();
  setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    return false;
  }
  CCTexture2D* frameTexture = frame->getTexture();
  const GLuint frameName = frameTexture ? frameTexture->getName() : 0;
  const GLuint ownName = m_pobTexture ? m_pobTexture->getName() : 0;
  // Rotation and original size are not compared, so frames differing only in those count as
  // displayed.
  return frame->getRect().equals(m_obRect) && frameName == ownName &&
         frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
  // Rebuilds the frame in pixels from the point-based state: at scale 2, a 40 × 30 rect becomes 80
  // × 60.
  const float s = CCDirector::sharedDirector()->getContentScaleFactor();
  return CCSpriteFrame::createWithTexture(
      m_pobTexture,
      CCRect(m_obRect.origin.x * s, m_obRect.origin.y * s, m_obRect.size.width * s,
             m_obRect.size.height * s),
      m_bRectRotated,
      CCPoint(m_obUnflippedOffsetPositionFromCenter.x * s,
              m_obUnflippedOffsetPositionFromCenter.y * s),
      CCSize(m_obContentSize.width * s, m_obContentSize.height * s));
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
  CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
  if (animation == nullptr) {
    CCLog("CCSprite: no animation named %s", animationName ? animationName : "(null)");
    return;
  }
  CCArray* frames = animation->getFrames();
  // A negative index and an index past the end are both logged, and the frame stays as it was.
  if (frames == nullptr || frameIndex < 0 ||
      static_cast<unsigned int>(frameIndex) >= frames->count()) {
    CCLog("CCSprite: animation %s has no frame %d", animationName, frameIndex);
    return;
  }
  // The entries are taken as CCAnimationFrame objects without a check (static_cast).
  CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(frameIndex));
  setDisplayFrame(frame->getSpriteFrame());
}

// ---------------------------------------------------------------------------
// Texture and blending

void CCSprite::setTexture(CCTexture2D* texture) {
  if (texture == nullptr) {
    // A null texture means the shared white texture, so an untextured sprite shows its colour
    // alone.
    texture = whiteTexture();
  }
  // A batched sprite keeps its texture, because its texture coordinates are computed against the
  // batch node's atlas texture.
  if (m_pobBatchNode == nullptr && m_pobTexture != texture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    // The blend function and opacity mode follow whether the new texture's alpha is premultiplied.
    updateBlendFunc();
  }
}

CCTexture2D* CCSprite::getTexture() { return m_pobTexture; }

void CCSprite::updateBlendFunc() {
  if (m_pobTexture != nullptr && m_pobTexture->hasPremultipliedAlpha()) {
    m_sBlendFunc.src = GL_ONE;
    m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    // Premultiplied texels need premultiplied vertex colours, which updateColor produces while
    // this flag is true.
    setOpacityModifyRGB(true);
  } else {
    m_sBlendFunc.src = GL_SRC_ALPHA;
    m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setOpacityModifyRGB(false);
  }
}

// ---------------------------------------------------------------------------
// Colour and opacity

void CCSprite::updateColor() {
  ccColor4B color4 = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
  // Premultiplies the colour by the opacity: opacity 255 leaves red 100 at 100, and opacity 0
  // makes every channel 0.
  if (m_bOpacityModifyRGB) {
    const float alpha = _displayedOpacity / 255.0f;
    color4.r = static_cast<GLubyte>(color4.r * alpha);
    color4.g = static_cast<GLubyte>(color4.g * alpha);
    color4.b = static_cast<GLubyte>(color4.b * alpha);
  }
  m_sQuad.bl.colors = color4;
  m_sQuad.br.colors = color4;
  m_sQuad.tl.colors = color4;
  m_sQuad.tr.colors = color4;

  if (m_pobBatchNode) {
    // A sprite with an atlas slot writes its quad now; one without a slot is marked dirty so the
    // batch node writes it later.
    if (m_uAtlasIndex != CCSpriteIndexNotInitialized) {
      m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
    } else {
      setDirty(true);
    }
  }
}

void CCSprite::setOpacity(GLubyte opacity) {
  CCNodeRGBA::setOpacity(opacity);
  updateColor();
}

void CCSprite::setColor(const ccColor3B& color) {
  CCNodeRGBA::setColor(color);
  updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
  CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
  CCNodeRGBA::updateDisplayedColor(parentColor);
  updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
  // Only a real change recomputes the colours.
  if (m_bOpacityModifyRGB != modify) {
    m_bOpacityModifyRGB = modify;
    updateColor();
  }
}

bool CCSprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

// ---------------------------------------------------------------------------
// Flipping

void CCSprite::setFlipX(bool flipX) {
  if (m_bFlipX != flipX) {
    m_bFlipX = flipX;
    // Flipping re-runs setTextureRect with the current rect and size, so the texture coordinates
    // and the offset flip together.
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
  }
}

void CCSprite::setFlipY(bool flipY) {
  if (m_bFlipY != flipY) {
    m_bFlipY = flipY;
    setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
  }
}

// ---------------------------------------------------------------------------
// Batch membership

CCSpriteBatchNode* CCSprite::getBatchNode() { return m_pobBatchNode; }

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
  m_pobBatchNode = batchNode;
  if (batchNode == nullptr) {
    // Leaving a batch clears the atlas slot, and the corners go back to local ones built from the
    // rect.
    m_uAtlasIndex = CCSpriteIndexNotInitialized;
    m_pobTextureAtlas = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);
    setQuadVerticesFromRect();
  } else {
    // On joining a batch, the transform to the batch starts as identity until the next
    // updateTransform recomputes it.
    m_transformToBatch = CCAffineTransformMakeIdentity();
    m_pobTextureAtlas = batchNode->getTextureAtlas();
  }
}

void CCSprite::setDirtyRecursively(bool value) {
  m_bRecursiveDirty = value;
  setDirty(value);
  // Each sprite child is marked, and through its own call each descendant sprite as well.
  if (m_bHasChildren && m_pChildren) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pChildren, obj) {
      if (CCSprite* child = dynamic_cast<CCSprite*>(obj)) {
        child->setDirtyRecursively(true);
      }
    }
  }
}

void CCSprite::markTransformDirty() {
  // Only batched sprites need this. The recursive flag stops a run of setter calls from walking
  // the children again until updateTransform clears it.
  if (m_pobBatchNode && !m_bRecursiveDirty) {
    m_bRecursiveDirty = true;
    setDirty(true);
    if (m_bHasChildren) {
      setDirtyRecursively(true);
    }
  }
}

void CCSprite::setReorderChildDirtyRecursively() {
  // A sprite already marked has had its ancestors marked too, so the walk stops here.
  if (m_bReorderChildDirty) {
    return;
  }
  m_bReorderChildDirty = true;
  CCNode* node = m_pParent;
  // Marks each sprite ancestor up to, but not including, the batch node.
  while (node != nullptr && node != m_pobBatchNode) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(node)) {
      sprite->setReorderChildDirtyRecursively();
    }
    node = node->getParent();
  }
}

void CCSprite::updateTransform() {
  if (isDirty()) {
    // A parent that is the batch node, or is not a sprite, counts as no parent sprite; the
    // transform is then the node's own transform to its parent.
    CCSprite* parentSprite = (m_pParent != nullptr && m_pParent != m_pobBatchNode)
                                 ? dynamic_cast<CCSprite*>(m_pParent)
                                 : nullptr;
    // Hidden sprites, and children of hidden sprite parents, get all four corners at the origin,
    // so the atlas quad covers nothing. Children read m_bShouldBeHidden, so a parent must be
    // updated before its children.
    if (!m_bVisible || (parentSprite != nullptr && parentSprite->m_bShouldBeHidden)) {
      m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices =
          ccVertex3F{0, 0, 0};
      m_bShouldBeHidden = true;
    } else {
      m_bShouldBeHidden = false;
      if (parentSprite == nullptr) {
        m_transformToBatch = nodeToParentTransform();
      } else {
        // Concatenating with the parent's transform to the batch gives this sprite's transform
        // into the batch node's space.
        m_transformToBatch =
            CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
      }

      const float x1 = m_obOffsetPosition.x;
      const float y1 = m_obOffsetPosition.y;
      const float x2 = x1 + m_obRect.size.width;
      const float y2 = y1 + m_obRect.size.height;
      const CCAffineTransform& t = m_transformToBatch;
      const float z = m_fVertexZ;
      auto apply = [&t, z](float x, float y) {
        return ccVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z};
      };
      m_sQuad.bl.vertices = apply(x1, y1);
      m_sQuad.br.vertices = apply(x2, y1);
      m_sQuad.tl.vertices = apply(x1, y2);
      m_sQuad.tr.vertices = apply(x2, y2);
    }

    if (m_pobTextureAtlas) {
      // Written for hidden sprites too, so the atlas slot no longer shows the old quad.
      m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
    }
    m_bRecursiveDirty = false;
    setDirty(false);
  }
  // The base class step runs whether or not this sprite was dirty.
  CCNodeRGBA::updateTransform();
}

// ---------------------------------------------------------------------------
// Transform setters

void CCSprite::setPosition(const CCPoint& pos) {
  CCNodeRGBA::setPosition(pos);
  // The transform setters flag only batched sprites; an unbatched sprite is placed at draw time
  // from the current model-view.
  markTransformDirty();
}

void CCSprite::setRotation(float rotation) {
  CCNodeRGBA::setRotation(rotation);
  markTransformDirty();
}

void CCSprite::setRotationX(float rotationX) {
  CCNodeRGBA::setRotationX(rotationX);
  markTransformDirty();
}

void CCSprite::setRotationY(float rotationY) {
  CCNodeRGBA::setRotationY(rotationY);
  markTransformDirty();
}

void CCSprite::setSkewX(float sx) {
  CCNodeRGBA::setSkewX(sx);
  markTransformDirty();
}

void CCSprite::setSkewY(float sy) {
  CCNodeRGBA::setSkewY(sy);
  markTransformDirty();
}

void CCSprite::setScaleX(float scaleX) {
  CCNodeRGBA::setScaleX(scaleX);
  markTransformDirty();
}

void CCSprite::setScaleY(float scaleY) {
  CCNodeRGBA::setScaleY(scaleY);
  markTransformDirty();
}

void CCSprite::setScale(float scale) {
  CCNodeRGBA::setScale(scale);
  markTransformDirty();
}

void CCSprite::setVertexZ(float vertexZ) {
  CCNodeRGBA::setVertexZ(vertexZ);
  markTransformDirty();
}

void CCSprite::setAnchorPoint(const CCPoint& anchor) {
  CCNodeRGBA::setAnchorPoint(anchor);
  markTransformDirty();
}

void CCSprite::ignoreAnchorPointForPosition(bool value) {
  const bool changed = value != isIgnoreAnchorPointForPosition();
  CCNodeRGBA::ignoreAnchorPointForPosition(value);
  // It moves the sprite like any other transform setter, so a batched sprite
  // must rewrite its quad.
  if (changed) {
    // An unchanged value leaves the dirty flags alone.
    markTransformDirty();
  }
}

void CCSprite::setVisible(bool visible) {
  CCNodeRGBA::setVisible(visible);
  // Visibility also goes through the dirty path, because updateTransform collapses a hidden
  // sprite's quad.
  markTransformDirty();
}

// ---------------------------------------------------------------------------
// Children

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
  if (child == nullptr || child->getParent() != nullptr) {
    // The node refuses it (and says why).
    CCNodeRGBA::addChild(child, zOrder, tag);
    return;
  }
  if (m_pobBatchNode) {
    CCSprite* childSprite = dynamic_cast<CCSprite*>(child);
    // A child of a batched sprite that is not a sprite is logged and not added.
    if (childSprite == nullptr) {
      CCLog("CCSprite: a batched sprite takes only sprites as children");
      return;
    }
    // If the batch node cannot reserve quads, the child is not added either.
    if (!m_pobBatchNode->reserveQuadsFor(childSprite)) {
      return;
    }
    m_pobBatchNode->appendChild(childSprite);
    // The ancestors must be sorted again because the new child joins the batch node's drawing
    // order.
    if (!m_bReorderChildDirty) {
      setReorderChildDirtyRecursively();
    }
  }
  CCNodeRGBA::addChild(child, zOrder, tag);
  // m_bHasChildren lets the dirty-marking code skip the child walk for leaf sprites.
  m_bHasChildren = true;
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
  // Only an actual child is taken out of the atlas; the base class then detaches it.
  if (m_pobBatchNode && child != nullptr && m_pChildren && m_pChildren->containsObject(child)) {
    if (CCSprite* childSprite = dynamic_cast<CCSprite*>(child)) {
      m_pobBatchNode->removeSpriteFromAtlas(childSprite);
    }
  }
  CCNodeRGBA::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_pobBatchNode && m_pChildren) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pChildren, obj) {
      if (CCSprite* child = dynamic_cast<CCSprite*>(obj)) {
        // Every sprite child leaves the atlas before the base class removes them all.
        m_pobBatchNode->removeSpriteFromAtlas(child);
      }
    }
  }
  CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
  m_bHasChildren = false;
}

void CCSprite::reorderChild(CCNode* child, int zOrder) {
  // A null child or an unchanged z order does nothing.
  if (child == nullptr || zOrder == child->getZOrder()) {
    return;
  }
  if (m_pobBatchNode && !m_bReorderChildDirty) {
    setReorderChildDirtyRecursively();
    // The batch node is told to reorder only when this sprite was not already marked, so a run of
    // reorders signals it once.
    m_pobBatchNode->reorderBatch(true);
  }
  CCNodeRGBA::reorderChild(child, zOrder);
}

void CCSprite::sortAllChildren() {
  if (!m_bReorderChildDirty) {
    return;
  }
  // The node's insertion sort: by z order, then order of arrival; equal keys
  // keep their order.
  CCNodeRGBA::sortAllChildren();
  if (m_pobBatchNode && m_pChildren) {
    CCObject* obj = nullptr;
    // In a batched sprite, each child is sorted too, so the whole subtree is in order at once.
    CCARRAY_FOREACH(m_pChildren, obj) { static_cast<CCNode*>(obj)->sortAllChildren(); }
  }
  m_bReorderChildDirty = false;
}

// ---------------------------------------------------------------------------
// Drawing

void CCSprite::draw() {
  // Batched sprites are drawn by their batch node from the atlas.
  if (m_pobBatchNode) {
    return;  // the batch node draws the quad
  }
  // A sprite without a texture binds name 0.
  const GLuint texture = m_pobTexture ? m_pobTexture->getName() : 0;
  // Consecutive sprites of one texture, program and blend function share a
  // draw call: the quad waits in the batch, placed on the CPU.
  if (ccQuadBatchAccepts(m_pShaderProgram) &&
      ccQuadBatchAppend(m_pShaderProgram, texture, m_sBlendFunc, m_sQuad)) {
    return;
  }
  // Reached when the program reads the model-view or the random uniform, or the model-view is not
  // affine: the quad is drawn directly under the current matrices.
  ccGLEnable(m_eGLServerState);
  if (m_pShaderProgram) {
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
  }
  ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
  ccGLBindTexture2D(texture);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

  ccGLVertexAttribPointersV3F_C4B_T2F(&m_sQuad);
  // Four vertices as a triangle strip, in the quad's stored order.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++g_uNumberOfDraws;
}

NS_CC_END

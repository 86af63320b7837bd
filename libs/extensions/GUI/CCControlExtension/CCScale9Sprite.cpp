/*
 * Cuts a rectangle of a texture into nine sprites held by one batch node and lays them out so the
 * node can be drawn at any size. The creators and initialisers lead to initWithBatchNode, which
 * builds the pieces through updateWithBatchNode. setCapInsets, the inset setters and
 * setSpriteFrame rebuild through that same function. A size change only marks the layout dirty,
 * and visit runs updatePositions only on the first visit after a change. Colour and opacity are
 * kept on the node and copied onto each piece in the batch.
 */
#include "GUI/CCControlExtension/CCScale9Sprite.h"

#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

namespace {

// Tags of the pieces inside the batch node.
enum {
  // These are the pieces' child tags in the batch node; updatePositions reaches the pieces through
  // the member pointers instead.
  kPieceCentre = 0,
  kPieceTop,
  kPieceLeft,
  kPieceRight,
  kPieceBottom,
  kPieceTopRight,
  kPieceTopLeft,
  kPieceBottomRight,
  kPieceBottomLeft,
};

// A zero rect and zero insets both mean the default: the whole texture and the centre third.
bool isZeroRect(const CCRect& r) { return r.equals(CCRectZero); }

}  // namespace

// Starts with no image and no pieces; opacity 255 and white are what a rebuild later copies onto
// the pieces.
CCScale9Sprite::CCScale9Sprite()
    : m_insetLeft(0),
      m_insetTop(0),
      m_insetRight(0),
      m_insetBottom(0),
      m_bSpritesGenerated(false),
      m_bSpriteFrameRotated(false),
      m_positionsAreDirty(false),
      m_scale9Image(nullptr),
      m_topLeft(nullptr),
      m_top(nullptr),
      m_topRight(nullptr),
      m_left(nullptr),
      m_centre(nullptr),
      m_right(nullptr),
      m_bottomLeft(nullptr),
      m_bottom(nullptr),
      m_bottomRight(nullptr),
      m_bOpacityModifyRGB(false),
      m_cOpacity(255),
      m_tColor(ccWHITE) {}

// Each piece holds the one reference from new, and the batch node holds one from retain; both are
// dropped here.
CCScale9Sprite::~CCScale9Sprite() {
  releasePieces();
  CC_SAFE_RELEASE(m_scale9Image);
}

// Each pointer is nulled after its release, so a later rebuild or the destructor never releases a
// piece twice.
void CCScale9Sprite::releasePieces() {
  CC_SAFE_RELEASE_NULL(m_topLeft);
  CC_SAFE_RELEASE_NULL(m_top);
  CC_SAFE_RELEASE_NULL(m_topRight);
  CC_SAFE_RELEASE_NULL(m_left);
  CC_SAFE_RELEASE_NULL(m_centre);
  CC_SAFE_RELEASE_NULL(m_right);
  CC_SAFE_RELEASE_NULL(m_bottomLeft);
  CC_SAFE_RELEASE_NULL(m_bottom);
  CC_SAFE_RELEASE_NULL(m_bottomRight);
}

// --- creation ---

namespace {

// Shared by the create functions: a node that fails its initialiser is deleted with its only
// reference, and a successful one is autoreleased.
template <typename Init>
CCScale9Sprite* makeNode(Init init) {
  CCScale9Sprite* node = new CCScale9Sprite();
  if (init(node)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

}  // namespace

CCScale9Sprite* CCScale9Sprite::create() {
  return makeNode([](CCScale9Sprite* n) { return n->init(); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
  return makeNode([file](CCScale9Sprite* n) { return n->initWithFile(file); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets) {
  return makeNode([file, rect, capInsets](CCScale9Sprite* n) {
    return n->initWithFile(file, rect, capInsets);
  });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame) {
  return makeNode([spriteFrame](CCScale9Sprite* n) { return n->initWithSpriteFrame(spriteFrame); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame,
                                                      CCRect capInsets) {
  return makeNode([spriteFrame, capInsets](CCScale9Sprite* n) {
    return n->initWithSpriteFrame(spriteFrame, capInsets);
  });
}

// The pieces are rebuilt from the stored rect, rotation and user insets. Colour, opacity and
// preferred size are not carried over, and the copy is not autoreleased.
CCObject* CCScale9Sprite::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  CCScale9Sprite* copy = new CCScale9Sprite();
  // A batch node of its own over the same texture: one node has one parent.
  CCSpriteBatchNode* batchnode = m_scale9Image != nullptr ? CCSpriteBatchNode::createWithTexture(
                                                                m_scale9Image->getTexture(), 9)
                                                          : nullptr;
  // When the original is empty the batch node is null, the init still succeeds, and the copy is
  // empty too.
  if (!copy->initWithBatchNode(batchnode, m_spriteRect, m_bSpriteFrameRotated, m_capInsets)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// --- initialisers ---

bool CCScale9Sprite::init() { return initWithBatchNode(nullptr, CCRectZero, CCRectZero); }

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect,
                                       CCRect capInsets) {
  return initWithBatchNode(batchnode, rect, false, capInsets);
}

// A null batch node is not an error: the node stays empty and true is returned, which is how
// create() makes a node to be filled later.
bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated,
                                       CCRect capInsets) {
  if (batchnode != nullptr) {
    updateWithBatchNode(batchnode, rect, rotated, capInsets);
    // The centre anchor is set only when there is an image; an empty node keeps whatever anchor it
    // had.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
  }
  // Forces a layout on the first visit; updatePositions returns at once while the pieces are
  // missing.
  m_positionsAreDirty = true;
  return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets) {
  if (file == nullptr) {
    return false;
  }
  // Capacity nine, one slot per piece.
  CCSpriteBatchNode* batchnode = CCSpriteBatchNode::create(file, 9);
  if (batchnode == nullptr) {
    return false;
  }
  return initWithBatchNode(batchnode, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) {
  return initWithFile(file, rect, CCRectZero);
}

// Takes the same parameters as the first overload in another order and uses the whole image as the
// rect.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file) {
  return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) {
  return initWithFile(file, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets) {
  // A frame without a texture is refused as well, because the batch node is built over that
  // texture.
  if (spriteFrame == nullptr || spriteFrame->getTexture() == nullptr) {
    return false;
  }
  CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), 9);
  // The frame's rect and rotation locate the image inside a texture that may hold other images
  // too.
  return initWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame) {
  return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets) {
  if (spriteFrameName == nullptr) {
    return false;
  }
  // Looks the frame up in the shared sprite frame cache, so a name that was never loaded into it
  // fails here.
  CCSpriteFrame* frame =
      CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
  if (frame == nullptr) {
    return false;
  }
  return initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName) {
  return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

// --- building the pieces ---

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated,
                                         CCRect capInsets) {
  if (batchnode == nullptr) {
    return false;
  }
  // Read before the rebuild so they can be put back on the new pieces, which start with the sprite
  // defaults.
  const GLubyte opacity = getOpacity();
  const ccColor3B color = getColor();

  // Both steps are needed: the removal detaches the old batch node and any other children, and
  // releasePieces drops this node's own references to the old sprites.
  removeAllChildrenWithCleanup(true);
  releasePieces();

  // The new node is retained before the old one is released. When the same batch node comes again,
  // as from setCapInsets, its count is left alone.
  if (m_scale9Image != batchnode) {
    batchnode->retain();
    CC_SAFE_RELEASE(m_scale9Image);
    m_scale9Image = batchnode;
  }
  // A reused batch node still holds the previous nine sprites, which must go before the new ones
  // are added.
  m_scale9Image->removeAllChildrenWithCleanup(true);

  m_capInsets = capInsets;

  // Example: a 128 x 64 texture with a zero rect gives the rect (0, 0, 128, 64); without a texture
  // the size falls to zero.
  if (isZeroRect(rect)) {
    CCTexture2D* texture = m_scale9Image->getTextureAtlas() != nullptr
                               ? m_scale9Image->getTextureAtlas()->getTexture()
                               : nullptr;
    const CCSize textureSize = texture != nullptr ? texture->getContentSize() : CCSizeZero;
    rect = CCRect(0, 0, textureSize.width, textureSize.height);
  }

  m_spriteRect = rect;
  m_bSpriteFrameRotated = rotated;
  m_originalSize = rect.size;
  m_preferredSize = m_originalSize;
  const float w = rect.size.width;
  const float h = rect.size.height;
  // The default insets take the middle third: a 90 x 60 image gets the centre (30, 20, 30, 20), so
  // every piece is 30 x 20.
  if (isZeroRect(capInsets)) {
    m_capInsetsInternal = CCRect(w / 3, h / 3, w / 3, h / 3);
  } else {
    m_capInsetsInternal = capInsets;
  }

  // The nine rectangles in image coordinates (y down from the image's top).
  const float l = m_capInsetsInternal.origin.x;
  const float t = m_capInsetsInternal.origin.y;
  const float cw = m_capInsetsInternal.size.width;
  const float ch = m_capInsetsInternal.size.height;
  // rw and bh are what is left to the right of and below the centre; with insets (10, 5, 70, 30)
  // on a 100 x 50 image they are 20 and 15.
  const float rw = w - (l + cw);
  const float bh = h - (t + ch);
  struct Piece {
    CCSprite** slot;
    int tag;
    int z;
    CCRect r;
  };
  // The z values put the centre under the edges and the edges under the corners, so corners draw
  // on top wherever pieces overlap.
  const Piece pieces[] = {
      {&m_centre, kPieceCentre, 0, CCRect(l, t, cw, ch)},
      {&m_top, kPieceTop, 1, CCRect(l, 0, cw, t)},
      {&m_bottom, kPieceBottom, 1, CCRect(l, t + ch, cw, bh)},
      {&m_left, kPieceLeft, 1, CCRect(0, t, l, ch)},
      {&m_right, kPieceRight, 1, CCRect(l + cw, t, rw, ch)},
      {&m_topLeft, kPieceTopLeft, 2, CCRect(0, 0, l, t)},
      {&m_topRight, kPieceTopRight, 2, CCRect(l + cw, 0, rw, t)},
      {&m_bottomLeft, kPieceBottomLeft, 2, CCRect(0, t + ch, l, bh)},
      {&m_bottomRight, kPieceBottomRight, 2, CCRect(l + cw, t + ch, rw, bh)},
  };
  CCTexture2D* texture = m_scale9Image->getTexture();
  for (const Piece& p : pieces) {
    CCRect inTexture = p.r;
    // Example: for a rect at (100, 200) with a 90 x 60 image, the top-left piece (0, 0, 30, 20)
    // starts at texture point (100 + 60 - 0 - 20, 200 + 0), which is (140, 200).
    if (rotated) {
      // The image is stored turned a quarter clockwise: image (x, y) lies at
      // texture (rect.x + rect.height - y, rect.y + x).
      inTexture.origin = CCPoint(rect.origin.x + rect.size.height - p.r.origin.y - p.r.size.height,
                                 rect.origin.y + p.r.origin.x);
    } else {
      // An unrotated piece is only shifted by the rect's origin in the texture.
      inTexture.origin = CCPoint(p.r.origin.x + rect.origin.x, p.r.origin.y + rect.origin.y);
    }
    CCSprite* sprite = new CCSprite();
    sprite->initWithTexture(texture, inTexture, rotated);
    m_scale9Image->addChild(sprite, p.z, p.tag);
    *p.slot = sprite;  // the one reference of `new`
  }

  // The content size becomes the image size, which also marks the layout dirty; callers that want
  // another size set it afterwards, as setCapInsets does.
  setContentSize(rect.size);
  // Added after the removal of all children above, so after a rebuild the batch node is this
  // node's only child.
  addChild(m_scale9Image);

  // On the first build the pieces keep the sprite defaults; later rebuilds copy the node's saved
  // opacity and colour onto the new pieces.
  if (m_bSpritesGenerated) {
    setOpacity(opacity);
    setColor(color);
  }
  m_bSpritesGenerated = true;
  return true;
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame) {
  if (spriteFrame == nullptr || spriteFrame->getTexture() == nullptr) {
    return;
  }
  CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), 9);
  updateWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), CCRectZero);
  // Cleared after the rebuild so the inset getters match the default thirds now in use.
  m_insetLeft = 0;
  m_insetTop = 0;
  m_insetRight = 0;
  m_insetBottom = 0;
}

// --- sizes and insets ---

void CCScale9Sprite::setContentSize(const CCSize& size) {
  CCNode::setContentSize(size);
  m_positionsAreDirty = true;
}

void CCScale9Sprite::setPreferredSize(CCSize size) {
  // The content size is set first, then the preferred size; a later rebuild resets both to the
  // image size.
  setContentSize(size);
  m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets) {
  if (m_scale9Image == nullptr) {
    return;  // nothing to cut yet
  }
  // Saved because updateWithBatchNode resets the content size to the image size; restoring it
  // keeps a stretched node stretched.
  const CCSize contentSize = m_obContentSize;
  updateWithBatchNode(m_scale9Image, m_spriteRect, m_bSpriteFrameRotated, capInsets);
  setContentSize(contentSize);
}

void CCScale9Sprite::setInsetLeft(float insetLeft) {
  m_insetLeft = insetLeft;
  updateCapInset();
}

void CCScale9Sprite::setInsetTop(float insetTop) {
  m_insetTop = insetTop;
  updateCapInset();
}

void CCScale9Sprite::setInsetRight(float insetRight) {
  m_insetRight = insetRight;
  updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float insetBottom) {
  m_insetBottom = insetBottom;
  updateCapInset();
}

void CCScale9Sprite::updateCapInset() {
  // All four insets at zero means the default thirds, not zero-width borders.
  if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
    setCapInsets(CCRectZero);
    return;
  }
  const float w = m_spriteRect.size.width;
  const float h = m_spriteRect.size.height;
  // For a rotated frame the insets go in another order. With left 10, top 5, right 20 and bottom
  // 15 on a 100 x 50 rect, the unrotated result is (10, 5, 70, 30) and the rotated one is (15, 10,
  // 70, 30).
  if (m_bSpriteFrameRotated) {
    setCapInsets(CCRect(m_insetBottom, m_insetLeft, w - m_insetRight - m_insetLeft,
                        h - m_insetTop - m_insetBottom));
  } else {
    setCapInsets(CCRect(m_insetLeft, m_insetTop, w - m_insetLeft - m_insetRight,
                        h - m_insetTop - m_insetBottom));
  }
}

// --- layout and drawing ---

void CCScale9Sprite::updatePositions() {
  // The corners and the centre are dereferenced below without checks, so the layout waits until
  // they exist.
  if (m_topLeft == nullptr || m_topRight == nullptr || m_bottomRight == nullptr ||
      m_bottomLeft == nullptr || m_centre == nullptr) {
    return;
  }
  const CCSize size = m_obContentSize;
  const CCSize centreSize = m_centre->getContentSize();
  // Example: content of 200 x 100 with 30 x 20 corners and a 30 x 20 centre leaves 140 x 60 to
  // stretch, so the centre scales by 4.67 and 3.
  float sizableWidth =
      size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
  float sizableHeight =
      size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
  // A node smaller than its corners shows the corners only: a negative
  // scale would mirror the middle pieces outside the node.
  if (sizableWidth < 0) {
    sizableWidth = 0;
  }
  if (sizableHeight < 0) {
    sizableHeight = 0;
  }
  // A centre with zero width or height, from such insets, gets scale zero instead of a division by
  // zero.
  const float horizontalScale = centreSize.width != 0 ? sizableWidth / centreSize.width : 0;
  const float verticalScale = centreSize.height != 0 ? sizableHeight / centreSize.height : 0;
  m_centre->setScaleX(horizontalScale);
  m_centre->setScaleY(verticalScale);

  // In the example above these are 140 and 60, so the right column starts at x = 170 and the top
  // row at y = 80.
  const float rescaledWidth = centreSize.width * horizontalScale;
  const float rescaledHeight = centreSize.height * verticalScale;
  const float leftWidth = m_bottomLeft->getContentSize().width;
  const float bottomHeight = m_bottomLeft->getContentSize().height;

  // A bottom-left anchor makes every position below the lower-left corner of its piece in this
  // node's space.
  CCSprite* all[] = {m_topLeft, m_top,        m_topRight, m_left,       m_centre,
                     m_right,   m_bottomLeft, m_bottom,   m_bottomRight};
  for (CCSprite* s : all) {
    if (s != nullptr) {
      s->setAnchorPoint(CCPoint(0, 0));
    }
  }
  // The corners are placed but never scaled, so they keep their texture size.
  m_bottomLeft->setPosition(CCPoint(0, 0));
  m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
  m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
  m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
  if (m_left != nullptr) {
    m_left->setPosition(CCPoint(0, bottomHeight));
    m_left->setScaleY(verticalScale);
  }
  if (m_right != nullptr) {
    m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(verticalScale);
  }
  if (m_bottom != nullptr) {
    m_bottom->setPosition(CCPoint(leftWidth, 0));
    m_bottom->setScaleX(horizontalScale);
  }
  if (m_top != nullptr) {
    m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(horizontalScale);
  }
  m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

// The layout is deferred to here, so several size or inset changes in one frame cost a single
// updatePositions.
void CCScale9Sprite::visit() {
  if (m_positionsAreDirty) {
    updatePositions();
    m_positionsAreDirty = false;
  }
  CCNode::visit();
}

// --- colour ---

namespace {

template <typename F>
void forEachPiece(CCSpriteBatchNode* batch, F f) {
  // Only the batch node's children are touched; any other children of this node keep their own
  // colour.
  if (batch == nullptr || batch->getChildren() == nullptr) {
    return;
  }
  CCArray* children = batch->getChildren();
  for (unsigned int i = 0; i < children->count(); ++i) {
    // Children that do not take colour are skipped.
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i));
    if (rgba != nullptr) {
      f(rgba);
    }
  }
}

}  // namespace

GLubyte CCScale9Sprite::getOpacity() { return m_cOpacity; }

// Stored first, so a later rebuild can reapply it to new pieces.
void CCScale9Sprite::setOpacity(GLubyte opacity) {
  m_cOpacity = opacity;
  forEachPiece(m_scale9Image, [opacity](CCRGBAProtocol* p) { p->setOpacity(opacity); });
}

const ccColor3B& CCScale9Sprite::getColor() { return m_tColor; }

void CCScale9Sprite::setColor(const ccColor3B& color) {
  m_tColor = color;
  forEachPiece(m_scale9Image, [color](CCRGBAProtocol* p) { p->setColor(color); });
}

void CCScale9Sprite::setOpacityModifyRGB(bool bValue) {
  m_bOpacityModifyRGB = bValue;
  forEachPiece(m_scale9Image, [bValue](CCRGBAProtocol* p) { p->setOpacityModifyRGB(bValue); });
}

bool CCScale9Sprite::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

NS_CC_EXT_END

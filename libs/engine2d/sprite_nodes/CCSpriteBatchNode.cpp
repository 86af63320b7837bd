/*
 * Keeps sprites in one texture atlas so they can be drawn together, one quad per batched sprite.
 * The descendants array runs parallel to the atlas: a batched sprite's atlas index is its position
 * in that array and in the quad list. addChild checks the sprite and its texture, reserves room
 * for its whole subtree, then appendChild adds the subtree at the end. removeChild takes the quads
 * out and shifts later indices down. visit runs sortAllChildren, which reassigns indices in
 * drawing order when the reorder flag is set, and then draw, which lets each child write its dirty
 * quads before the atlas is drawn.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include <climits>
#include <utility>

#include "cocoa/CCArray.h"
#include "effects/CCGrid.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccQuadBatch.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// The sprite and every node below it.
unsigned int subtreeSize(CCNode* node) {
  // Counts every node, sprite or not, so the count can be larger than the quads appendChild adds.
  // Example: a sprite with two children, one of which has a child, gives 4.
  unsigned int n = 1;
  if (CCArray* children = node->getChildren()) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(children, obj) { n += subtreeSize(static_cast<CCNode*>(obj)); }
  }
  return n;
}

// Null maps to 0, so two null textures compare equal in addChild.
GLuint textureName(CCTexture2D* texture) { return texture ? texture->getName() : 0; }

}  // namespace

CCSpriteBatchNode::CCSpriteBatchNode()
    : m_pobTextureAtlas(nullptr),
      m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_pobDescendants(nullptr) {}

CCSpriteBatchNode::~CCSpriteBatchNode() {
  // A sprite that outlives its batch node must not write into the atlas that
  // goes with it.
  if (m_pobDescendants != nullptr) {
    // Only sprites still pointing at this node are detached; one that has already moved to another
    // batch node is left alone.
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pobDescendants, obj) {
      CCSprite* sprite = static_cast<CCSprite*>(obj);
      if (sprite->getBatchNode() == this) {
        sprite->setBatchNode(nullptr);
      }
    }
  }
  CC_SAFE_RELEASE(m_pobTextureAtlas);
  CC_SAFE_RELEASE(m_pobDescendants);
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture,
                                                        unsigned int capacity) {
  CCSpriteBatchNode* batchNode = new CCSpriteBatchNode();
  // initWithTexture as shown returns true on every path, so its result is not checked.
  batchNode->initWithTexture(texture, capacity);
  batchNode->autorelease();
  return batchNode;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileImage);
  if (texture == nullptr) {
    CCLog("CCSpriteBatchNode: cannot load the image %s", fileImage ? fileImage : "(null)");
    return nullptr;
  }
  return createWithTexture(texture, capacity);
}

// A null texture and capacity 0 become an empty texture and the default capacity.
bool CCSpriteBatchNode::init() { return initWithTexture(nullptr, 0); }

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
  // Reset to the premultiplied-alpha default first; updateBlendFunc below switches it only for a
  // texture without premultiplied alpha.
  m_blendFunc.src = GL_ONE;
  m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;

  if (texture == nullptr) {
    // Without a texture nothing could be drawn or blended; an empty texture
    // keeps the node usable.
    texture = new CCTexture2D();
    texture->autorelease();
  }
  if (capacity == 0) {
    capacity = kDefaultSpriteBatchCapacity;
  }
  if (capacity > kCCTextureAtlasMaxQuads) {
    CCLog("CCSpriteBatchNode: capacity %u clipped to the limit of %u quads", capacity,
          static_cast<unsigned int>(kCCTextureAtlasMaxQuads));
    capacity = kCCTextureAtlasMaxQuads;
  }

  // Re-initialising replaces the atlas, the children array and the descendants array, releasing
  // the old ones.
  CC_SAFE_RELEASE(m_pobTextureAtlas);
  m_pobTextureAtlas = new CCTextureAtlas();
  if (!m_pobTextureAtlas->initWithTexture(texture, capacity)) {
    // Out of memory: an empty atlas still holds the texture and can grow.
    m_pobTextureAtlas->initWithTexture(texture, 0);
  }
  updateBlendFunc();

  CC_SAFE_RELEASE(m_pChildren);
  m_pChildren = new CCArray();
  // Both arrays are sized for the same capacity as the atlas, since each batched sprite has one
  // entry and one quad.
  m_pChildren->initWithCapacity(capacity);
  CC_SAFE_RELEASE(m_pobDescendants);
  m_pobDescendants = new CCArray();
  m_pobDescendants->initWithCapacity(capacity);

  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  return true;
}

// ---------------------------------------------------------------------------
// Texture and blending

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_pobTextureAtlas->getTexture(); }

// The blend function is rechecked for the new texture, but updateBlendFunc leaves it unchanged for
// a premultiplied one.
void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
  m_pobTextureAtlas->setTexture(texture);
  updateBlendFunc();
}

void CCSpriteBatchNode::setBlendFunc(ccBlendFunc blendFunc) { m_blendFunc = blendFunc; }

ccBlendFunc CCSpriteBatchNode::getBlendFunc() { return m_blendFunc; }

void CCSpriteBatchNode::updateBlendFunc() {
  CCTexture2D* texture = m_pobTextureAtlas->getTexture();
  if (texture != nullptr && !texture->hasPremultipliedAlpha()) {
    m_blendFunc.src = GL_SRC_ALPHA;
    m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  }
}

// ---------------------------------------------------------------------------
// Children

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
  // A null or already parented child goes to the node, which rejects it without any atlas change.
  if (child == nullptr || child->getParent() != nullptr) {
    // The node refuses it (and says why).
    CCNode::addChild(child, zOrder, tag);
    return;
  }
  CCSprite* sprite = dynamic_cast<CCSprite*>(child);
  if (sprite == nullptr) {
    CCLog("CCSpriteBatchNode: only sprites can be added");
    return;
  }
  // Textures are compared by GL name, not by object.
  if (textureName(sprite->getTexture()) != textureName(getTexture())) {
    CCLog("CCSpriteBatchNode: a sprite of another texture cannot be added");
    return;
  }
  // Room is reserved before the node takes the child, so a refused sprite never shows up among the
  // children.
  if (!reserveQuadsFor(sprite)) {
    return;
  }
  CCNode::addChild(child, zOrder, tag);
  appendChild(sprite);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
  // Only direct children are handled; a deeper sprite must be removed through its own parent.
  if (child == nullptr || m_pChildren == nullptr || !m_pChildren->containsObject(child)) {
    return;
  }
  if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
    // The quads of the sprite and its subtree leave the atlas before the node drops the child.
    removeSpriteFromAtlas(sprite);
  }
  CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
  CCObject* obj = nullptr;
  // Every descendant is detached before the node removes the children, so none keeps writing into
  // this atlas.
  CCARRAY_FOREACH(m_pobDescendants, obj) { static_cast<CCSprite*>(obj)->setBatchNode(nullptr); }
  CCNode::removeAllChildrenWithCleanup(cleanup);
  m_pobDescendants->removeAllObjects();
  m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
  if (child == nullptr || zOrder == child->getZOrder()) {
    return;
  }
  CCNode::reorderChild(child, zOrder);
}

// Setting the flag makes the next sortAllChildren reassign atlas indices; clearing it skips that
// work.
void CCSpriteBatchNode::reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* atlas) {
  if (atlas == nullptr || atlas == m_pobTextureAtlas) {
    return;
  }
  // Retain comes before release, so the node never holds a released atlas.
  atlas->retain();
  CC_SAFE_RELEASE(m_pobTextureAtlas);
  m_pobTextureAtlas = atlas;
}

bool CCSpriteBatchNode::increaseAtlasCapacity() {
  const unsigned int capacity = m_pobTextureAtlas->getCapacity();
  if (capacity >= kCCTextureAtlasMaxQuads) {
    CCLog("CCSpriteBatchNode: the atlas is full (%u quads, the most 16-bit indices can address)",
          capacity);
    return false;
  }
  // Grows by about a third: capacity 29 becomes (116 + 4) / 3 = 40, and capacity 0 becomes 1. The
  // result is then capped at the quad limit.
  unsigned int quantity = (capacity * 4 + 4) / 3;
  if (quantity > kCCTextureAtlasMaxQuads) {
    quantity = kCCTextureAtlasMaxQuads;
  }
  if (!m_pobTextureAtlas->resizeCapacity(quantity)) {
    CCLog("CCSpriteBatchNode: cannot grow the atlas to %u quads", quantity);
    // A failed resize may have dropped every quad: the sprites are out of
    // the batch. Each is detached (free-standing again, with its own quad and
    // texture) so that no sprite stays marked batched without an atlas.
    if (m_pobTextureAtlas->getTotalQuads() != m_pobDescendants->count()) {
      CCObject* obj = nullptr;
      CCARRAY_FOREACH(m_pobDescendants, obj) { static_cast<CCSprite*>(obj)->setBatchNode(nullptr); }
      m_pobDescendants->removeAllObjects();
      m_pobTextureAtlas->removeAllQuads();
    }
    return false;
  }
  return true;
}

bool CCSpriteBatchNode::reserveQuadsFor(CCSprite* sprite) {
  const unsigned int needed = subtreeSize(sprite);
  const unsigned int total = m_pobTextureAtlas->getTotalQuads();
  // Written as a subtraction so that total + needed cannot overflow; this relies on total never
  // passing the limit.
  if (needed > kCCTextureAtlasMaxQuads - total) {
    CCLog("CCSpriteBatchNode: %u more sprites would pass the limit of %u quads (%u in use)", needed,
          static_cast<unsigned int>(kCCTextureAtlasMaxQuads), total);
    return false;
  }
  // May grow several times. Example: capacity 29, 28 quads in use, a subtree of 3 needs 31, so one
  // step to 40 is enough.
  while (m_pobTextureAtlas->getCapacity() < total + needed) {
    if (!increaseAtlasCapacity()) {
      return false;
    }
  }
  return true;
}

void CCSpriteBatchNode::appendChild(CCSprite* sprite) {
  // Any new sprite upsets the drawing order, so the next visit re-sorts and renumbers.
  m_bReorderChildDirty = true;
  sprite->setBatchNode(this);
  // Marked dirty so that the next draw recomputes its quad in batch-node space before it is shown.
  sprite->setDirty(true);

  if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity() &&
      !increaseAtlasCapacity()) {
    // No room: the sprite (and its subtree) stay free-standing and are not
    // drawn by the batch.
    sprite->setBatchNode(nullptr);
    return;
  }

  m_pobDescendants->addObject(sprite);
  // Appended at the end, so the index equals the array position and the quad goes to the same
  // slot. The subtree follows its parent contiguously until sortAllChildren reorders it.
  const unsigned int index = m_pobDescendants->count() - 1;
  sprite->setAtlasIndex(index);
  ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
  m_pobTextureAtlas->insertQuad(&quad, index);

  if (CCArray* children = sprite->getChildren()) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(children, obj) {
      // Non-sprite children are skipped and get no quad.
      if (CCSprite* child = dynamic_cast<CCSprite*>(obj)) {
        appendChild(child);
      }
    }
  }
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
  // The quad is removed only if the sprite is still batched here and its index is within the
  // atlas.
  if (sprite->getBatchNode() == this &&
      sprite->getAtlasIndex() < m_pobTextureAtlas->getTotalQuads()) {
    m_pobTextureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
  }
  sprite->setBatchNode(nullptr);

  const unsigned int index = m_pobDescendants->indexOfObject(sprite);
  if (index != CC_INVALID_INDEX) {
    m_pobDescendants->removeObjectAtIndex(index);
    const unsigned int count = m_pobDescendants->count();
    // Every later sprite moves down one slot in both arrays, so its index is decremented to keep
    // index equal to position.
    for (unsigned int i = index; i < count; ++i) {
      CCSprite* s = static_cast<CCSprite*>(m_pobDescendants->objectAtIndex(i));
      s->setAtlasIndex(s->getAtlasIndex() - 1);
    }
  }

  if (CCArray* children = sprite->getChildren()) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(children, obj) {
      if (CCSprite* child = dynamic_cast<CCSprite*>(obj)) {
        removeSpriteFromAtlas(child);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Ordering

void CCSpriteBatchNode::sortAllChildren() {
  if (!m_bReorderChildDirty) {
    return;
  }
  // The node's insertion sort: by z order, then order of arrival.
  CCNode::sortAllChildren();
  // Each child sorts its own children first, because updateAtlasIndex depends on every child list
  // being in z order. Indices are then handed out from 0 in drawing order.
  if (m_pChildren != nullptr && m_pChildren->count() > 0) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pChildren, obj) { static_cast<CCNode*>(obj)->sortAllChildren(); }
    int index = 0;
    CCARRAY_FOREACH(m_pChildren, obj) {
      if (CCSprite* sprite = dynamic_cast<CCSprite*>(obj)) {
        updateAtlasIndex(sprite, &index);
      }
    }
  }
  m_bReorderChildDirty = false;
}

void CCSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex) {
  CCObject** items = m_pobDescendants->data->items;
  ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();

  // The sprite now in the target slot takes the placed sprite's old slot. Example: a sprite moving
  // from 3 to 1 sends the sprite at 1 to 3, and its entry and quad are swapped with it.
  static_cast<CCSprite*>(items[newIndex])->setAtlasIndex(oldIndex);
  std::swap(items[oldIndex], items[newIndex]);
  std::swap(quads[oldIndex], quads[newIndex]);
}

void CCSpriteBatchNode::placeSprite(CCSprite* sprite, int* curIndex) {
  if (sprite->getBatchNode() != this) {
    return;  // not in the atlas
  }
  const unsigned int oldIndex = sprite->getAtlasIndex();
  const unsigned int newIndex = static_cast<unsigned int>(*curIndex);
  sprite->setAtlasIndex(newIndex);
  // Resetting the order of arrival keeps later sorts stable for siblings of equal z.
  sprite->setOrderOfArrival(0);
  if (oldIndex != newIndex) {
    const unsigned int count = m_pobDescendants->count();
    // Indices outside either array are renumbered without any swap.
    if (oldIndex < count && newIndex < count && oldIndex < m_pobTextureAtlas->getTotalQuads() &&
        newIndex < m_pobTextureAtlas->getTotalQuads()) {
      swap(oldIndex, newIndex);
    }
  }
  ++(*curIndex);
}

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, int* curIndex) {
  CCArray* children = sprite->getChildren();
  const unsigned int count = children ? children->count() : 0;
  if (count == 0) {
    placeSprite(sprite, curIndex);
    return;
  }

  bool needsPlace = true;
  // The first child is checked whether it is a sprite or not; since the children are sorted, z >=
  // 0 there means no child lies below.
  if (static_cast<CCNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
    // Every child is drawn above the sprite.
    placeSprite(sprite, curIndex);
    needsPlace = false;
  }
  CCObject* obj = nullptr;
  // Drawing order is the children with negative z, then the sprite, then the rest. Example: child
  // z values -1, 0, 2 give child(-1), sprite, child(0), child(2).
  CCARRAY_FOREACH(children, obj) {
    CCSprite* child = dynamic_cast<CCSprite*>(obj);
    if (child == nullptr) {
      continue;
    }
    if (needsPlace && child->getZOrder() >= 0) {
      placeSprite(sprite, curIndex);
      needsPlace = false;
    }
    updateAtlasIndex(child, curIndex);
  }
  if (needsPlace) {
    // Every child is drawn below the sprite.
    placeSprite(sprite, curIndex);
  }
}

// ---------------------------------------------------------------------------
// Drawing

void CCSpriteBatchNode::visit() {
  // An invisible batch node hides every sprite in it, since the children are not visited on their
  // own.
  if (!m_bVisible) {
    return;
  }
  kmGLPushMatrix();
  if (m_pGrid && m_pGrid->isActive()) {
    m_pGrid->beforeDraw();
    transformAncestors();
  }
  // Sorting comes before draw, so indices and quads are in order when the atlas is drawn.
  sortAllChildren();
  transform();
  draw();
  if (m_pGrid && m_pGrid->isActive()) {
    m_pGrid->afterDraw(this);
  }
  kmGLPopMatrix();
  // Siblings of equal z keep their current order from now on.
  setOrderOfArrival(0);
}

void CCSpriteBatchNode::draw() {
  const unsigned int total = m_pobTextureAtlas->getTotalQuads();
  // With no quads, even the children's transform updates are skipped.
  if (total == 0) {
    return;
  }
  if (m_pChildren) {
    CCObject* obj = nullptr;
    // Each child writes its quad into the atlas when dirty and then passes the update to its own
    // children.
    CCARRAY_FOREACH(m_pChildren, obj) { static_cast<CCNode*>(obj)->updateTransform(); }
  }
  // A small batch joins the pending sprite quads (a map object's few
  // pictures between free sprites of the same sheet then share one call);
  // a large one draws from its own buffer. The model-view is the same for
  // every quad, so either the first quad is taken and all are, or none is.
  constexpr unsigned int kJoinsPendingQuads = 64;
  CCTexture2D* texture = m_pobTextureAtlas->getTexture();
  if (total <= kJoinsPendingQuads && texture != nullptr && ccQuadBatchAccepts(m_pShaderProgram)) {
    const ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    if (ccQuadBatchAppend(m_pShaderProgram, texture->getName(), m_blendFunc, quads[0])) {
      for (unsigned int i = 1; i < total; ++i) {
        // Only the first append's result decides the path; once it is accepted, the rest are
        // appended without checks.
        ccQuadBatchAppend(m_pShaderProgram, texture->getName(), m_blendFunc, quads[i]);
      }
      return;
    }
  }
  // The atlas path sets the GL state, shader and blend function itself and then draws every quad
  // from the atlas's buffer.
  ccGLEnable(m_eGLServerState);
  if (m_pShaderProgram) {
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
  }
  ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  m_pobTextureAtlas->drawQuads();
}

NS_CC_END

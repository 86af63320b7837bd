#pragma once
// Draws every sprite below it, all of one texture, with a single draw call.
// The batch node keeps each sprite of its subtree in a flat array whose order
// is the order of their quads in its texture atlas; after each sort, entry i
// has atlas index i. The atlas order follows the drawing order: for each
// sprite, its children below z 0 (with their subtrees), the sprite, then its
// other children.

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "ccTypes.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

/// The capacity of a batch node created with capacity 0.
enum : unsigned int { kDefaultSpriteBatchCapacity = 29 };

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
 public:
  CCSpriteBatchNode();
  ~CCSpriteBatchNode() override;

  /// Autoreleased; capacity 0 means 29 quads.
  static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture,
                                              unsigned int capacity = kDefaultSpriteBatchCapacity);
  /// The texture of the image file; null (logged) when it cannot be loaded.
  static CCSpriteBatchNode* create(const char* fileImage,
                                   unsigned int capacity = kDefaultSpriteBatchCapacity);

  /// An empty texture and the default capacity.
  bool init() override;
  /// Capacity 0 means 29; above the 16-bit index limit the capacity is
  /// clipped to it. Always true.
  bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

  CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
  /// Retains the new atlas and releases the old one (as CCAtlasNode's); for
  /// an empty batch node, e.g. to stand in an atlas in a test.
  void setTextureAtlas(CCTextureAtlas* atlas);
  /// The sprites of the subtree in atlas order.
  CCArray* getDescendants() { return m_pobDescendants; }

  // --- CCTextureProtocol ---
  CCTexture2D* getTexture() override;
  void setTexture(CCTexture2D* texture) override;
  void setBlendFunc(ccBlendFunc blendFunc) override;
  ccBlendFunc getBlendFunc() override;

  // --- children: sprites of the batch node's texture only ---
  using CCNode::addChild;
  /// Refused (logged) for a child that is not a sprite of this texture, or
  /// when the atlas cannot take the child's subtree.
  void addChild(CCNode* child, int zOrder, int tag) override;
  using CCNode::removeChild;
  void removeChild(CCNode* child, bool cleanup) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(CCNode* child, int zOrder) override;
  void sortAllChildren() override;

  void visit() override;
  void draw() override;

  // --- used by batched sprites ---

  /// Puts the sprite and its subtree (pre-order) at the end of the atlas.
  /// When the atlas cannot grow the sprite stays out of it (logged).
  void appendChild(CCSprite* sprite);
  /// Takes the sprite and its subtree out of the atlas; they become
  /// free-standing.
  void removeSpriteFromAtlas(CCSprite* sprite);
  /// Grows the atlas ahead so that the sprite and its subtree fit; false
  /// (logged) when they would pass the 16-bit index limit or memory runs
  /// out.
  bool reserveQuadsFor(CCSprite* sprite);
  /// Gives the sprite and its subtree their places in the atlas from
  /// `*curIndex` on.
  void updateAtlasIndex(CCSprite* sprite, int* curIndex);
  /// Sets the re-sort flag.
  void reorderBatch(bool reorder);

 protected:
  void updateBlendFunc();
  // Grows the atlas by a third (plus one), up to the index limit.
  bool increaseAtlasCapacity();
  // Exchanges two entries of the descendants and their quads.
  void swap(unsigned int oldIndex, unsigned int newIndex);
  // Places one sprite at *curIndex.
  void placeSprite(CCSprite* sprite, int* curIndex);

  CCTextureAtlas* m_pobTextureAtlas;
  ccBlendFunc m_blendFunc;
  CCArray* m_pobDescendants;
};

NS_CC_END

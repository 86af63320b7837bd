#pragma once
// A node showing one rectangle of a texture as a textured quad: a whole
// texture, part of one, or a sprite frame (possibly trimmed, possibly stored
// rotated by 90 degrees in its sheet).
//
// A sprite is free-standing (it keeps its quad in its own space and draws it
// in draw()) or batched (a descendant of a CCSpriteBatchNode: it never draws;
// when dirty, updateTransform() recomputes its quad in the batch node's space
// and writes it into the batch node's atlas at the sprite's atlas index).

#include <GLES2/gl2.h>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "ccTypes.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;
class CCTextureAtlas;

/// The atlas index of a sprite that is in no atlas.
enum : unsigned int { CCSpriteIndexNotInitialized = 0xffffffff };

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
 public:
  CCSprite();
  ~CCSprite() override;

  // --- creation: autoreleased, null when the initializer fails ---

  /// The 2 x 2 white texture and an empty rectangle.
  static CCSprite* create();
  /// The whole image; null when it cannot be loaded.
  static CCSprite* create(const char* file);
  static CCSprite* createWithTexture(CCTexture2D* texture);
  static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  /// Null for a null frame.
  static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);

  bool init() override;
  /// The whole texture.
  virtual bool initWithTexture(CCTexture2D* texture);
  virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
  /// The designated initializer; a null texture becomes the 2 x 2 white one.
  virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
  /// False when the image cannot be loaded.
  virtual bool initWithFile(const char* file);
  virtual bool initWithFile(const char* file, const CCRect& rect);
  /// A null frame shows the "empty.png" frame (0, 0, 10, 10) instead.
  virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
  /// The frame cache's frame of that name, or the "empty.png" frame.
  virtual bool initWithSpriteFrameName(const char* name);

  // --- texture rectangle and frames ---

  /// setTextureRect(rect, false, rect.size).
  virtual void setTextureRect(const CCRect& rect);
  /// `rect` (points) is the trimmed image in the texture; the content size
  /// becomes `untrimmedSize`.
  virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
  /// Stores the rectangle the vertices span.
  virtual void setVertexRect(const CCRect& rect);

  /// Shows the frame; a null frame shows the "empty.png" frame.
  virtual void setDisplayFrame(CCSpriteFrame* frame);
  /// Whether the frame's rectangle, texture and offset are the ones shown.
  virtual bool isFrameDisplayed(CCSpriteFrame* frame);
  /// A new autoreleased frame of what is shown.
  virtual CCSpriteFrame* displayFrame();
  /// Shows frame `index` of the cached animation `name`; a missing name or
  /// index is logged and changes nothing.
  virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

  // --- texture and blending ---

  /// Null becomes the cached 2 x 2 white texture. A batched sprite keeps the
  /// batch node's texture and ignores this.
  void setTexture(CCTexture2D* texture) override;
  CCTexture2D* getTexture() override;
  void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
  ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

  // --- colour and opacity ---

  void setOpacity(GLubyte opacity) override;
  void setColor(const ccColor3B& color) override;
  void updateDisplayedOpacity(GLubyte parentOpacity) override;
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() override;

  // --- flipping ---

  virtual void setFlipX(bool flipX);
  virtual void setFlipY(bool flipY);
  bool isFlipX() { return m_bFlipX; }
  bool isFlipY() { return m_bFlipY; }

  // --- batch membership ---

  virtual CCSpriteBatchNode* getBatchNode();
  /// With a node the sprite becomes batched (its quad then holds batch-node
  /// coordinates); with null it returns to free-standing.
  virtual void setBatchNode(CCSpriteBatchNode* batchNode);
  virtual bool isDirty() { return m_bDirty; }
  virtual void setDirty(bool dirty) { m_bDirty = dirty; }
  /// Marks the sprite and every sprite below it.
  virtual void setDirtyRecursively(bool value);
  /// Flags the sprite and its ancestors up to the batch node for re-sorting.
  virtual void setReorderChildDirtyRecursively();
  /// Batched: recomputes the quad when dirty and writes it into the atlas;
  /// then the children.
  void updateTransform() override;

  const CCRect& getTextureRect() { return m_obRect; }
  bool isTextureRectRotated() { return m_bRectRotated; }
  const CCPoint& getOffsetPosition() { return m_obOffsetPosition; }
  ccV3F_C4B_T2F_Quad getQuad() { return m_sQuad; }
  unsigned int getAtlasIndex() { return m_uAtlasIndex; }
  void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }
  CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
  void setTextureAtlas(CCTextureAtlas* textureAtlas) { m_pobTextureAtlas = textureAtlas; }

  // --- transform setters: a batched sprite becomes dirty ---

  using CCNodeRGBA::setPosition;
  void setPosition(const CCPoint& pos) override;
  void setRotation(float rotation) override;
  void setRotationX(float rotationX) override;
  void setRotationY(float rotationY) override;
  void setSkewX(float sx) override;
  void setSkewY(float sy) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setScale(float scale) override;
  void setVertexZ(float vertexZ) override;
  void setAnchorPoint(const CCPoint& anchor) override;
  void ignoreAnchorPointForPosition(bool value) override;
  void setVisible(bool visible) override;

  // --- children ---

  using CCNodeRGBA::addChild;
  /// A batched sprite's children must be sprites of the batch node's
  /// texture; they join the atlas.
  void addChild(CCNode* child, int zOrder, int tag) override;
  using CCNodeRGBA::removeChild;
  void removeChild(CCNode* child, bool cleanup) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(CCNode* child, int zOrder) override;
  void sortAllChildren() override;

  /// Free-standing sprites only.
  void draw() override;

 protected:
  void updateColor();
  virtual void setTextureCoords(const CCRect& rect);
  virtual void updateBlendFunc();
  // Corner positions from the offset position and the rectangle (z 0), in
  // the sprite's own space.
  void setQuadVerticesFromRect();
  // The dirty-marking rule of the transform setters.
  void markTransformDirty();

  CCTextureAtlas* m_pobTextureAtlas;
  unsigned int m_uAtlasIndex;
  CCSpriteBatchNode* m_pobBatchNode;
  bool m_bDirty;
  bool m_bRecursiveDirty;
  bool m_bHasChildren;
  bool m_bShouldBeHidden;
  CCAffineTransform m_transformToBatch;
  ccBlendFunc m_sBlendFunc;
  CCTexture2D* m_pobTexture;
  CCRect m_obRect;
  bool m_bRectRotated;
  CCPoint m_obOffsetPosition;
  CCPoint m_obUnflippedOffsetPositionFromCenter;
  ccV3F_C4B_T2F_Quad m_sQuad;
  bool m_bOpacityModifyRGB;
  bool m_bFlipX;
  bool m_bFlipY;
};

NS_CC_END

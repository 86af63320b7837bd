#pragma once
// An image cut into a 3 x 3 grid by cap insets that stretches to any size:
// the corners keep their size, the edges stretch along themselves and the
// centre both ways. The nine pieces are sprites of one batch node.
//
//   CCScale9Sprite* panel = CCScale9Sprite::create("panel.png");  // thirds
//   panel->setCapInsets(CCRect(8, 8, 16, 16));
//   panel->setPreferredSize(CCSize(300, 120));

#include "base_nodes/CCNode.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_EXT_BEGIN

class CCScale9Sprite : public ::engine2d::CCNodeRGBA {
 public:
  CCScale9Sprite();
  ~CCScale9Sprite() override;

  /// Empty: no image until setSpriteFrame or updateWithBatchNode.
  static CCScale9Sprite* create();
  /// The whole image with the default thirds; null when it cannot be loaded.
  static CCScale9Sprite* create(const char* file);
  /// A zero rect is the whole image, zero cap insets the default thirds.
  static CCScale9Sprite* create(const char* file, ::engine2d::CCRect rect,
                                ::engine2d::CCRect capInsets);
  /// Null for a null frame.
  static CCScale9Sprite* createWithSpriteFrame(::engine2d::CCSpriteFrame* spriteFrame);
  static CCScale9Sprite* createWithSpriteFrame(::engine2d::CCSpriteFrame* spriteFrame,
                                               ::engine2d::CCRect capInsets);

  /// A new nine-slice node over the same image and insets, owned by the
  /// caller (one reference, as copy() promises).
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;
  bool init() override;
  /// Marks the pieces for a new layout at the next visit.
  void setContentSize(const ::engine2d::CCSize& size) override;
  /// Lays the pieces out when the size changed, then the node's visit.
  void visit() override;

  // Colour and opacity go to the pieces; the node's own displayed values are
  // left alone.
  GLubyte getOpacity() override;
  void setOpacity(GLubyte opacity) override;
  const ::engine2d::ccColor3B& getColor() override;
  void setColor(const ::engine2d::ccColor3B& color) override;
  void setOpacityModifyRGB(bool bValue) override;
  bool isOpacityModifyRGB() override;

  virtual ::engine2d::CCSize getOriginalSize() { return m_originalSize; }
  virtual ::engine2d::CCSize getPreferredSize() { return m_preferredSize; }
  /// Sets the content size and remembers it as the preferred size.
  virtual void setPreferredSize(::engine2d::CCSize size);
  virtual ::engine2d::CCRect getCapInsets() { return m_capInsets; }
  /// Rebuilds the pieces with new insets and keeps the content size. Ignored
  /// while there is no image.
  virtual void setCapInsets(::engine2d::CCRect capInsets);
  virtual float getInsetLeft() { return m_insetLeft; }
  virtual void setInsetLeft(float insetLeft);
  virtual float getInsetTop() { return m_insetTop; }
  virtual void setInsetTop(float insetTop);
  virtual float getInsetRight() { return m_insetRight; }
  virtual void setInsetRight(float insetRight);
  virtual float getInsetBottom() { return m_insetBottom; }
  virtual void setInsetBottom(float insetBottom);

  virtual bool initWithBatchNode(::engine2d::CCSpriteBatchNode* batchnode, ::engine2d::CCRect rect,
                                 bool rotated, ::engine2d::CCRect capInsets);
  virtual bool initWithBatchNode(::engine2d::CCSpriteBatchNode* batchnode, ::engine2d::CCRect rect,
                                 ::engine2d::CCRect capInsets);
  /// False when the image cannot be loaded.
  virtual bool initWithFile(const char* file, ::engine2d::CCRect rect,
                            ::engine2d::CCRect capInsets);
  virtual bool initWithFile(const char* file, ::engine2d::CCRect rect);
  virtual bool initWithFile(::engine2d::CCRect capInsets, const char* file);
  virtual bool initWithFile(const char* file);
  /// False for a null frame.
  virtual bool initWithSpriteFrame(::engine2d::CCSpriteFrame* spriteFrame,
                                   ::engine2d::CCRect capInsets);
  virtual bool initWithSpriteFrame(::engine2d::CCSpriteFrame* spriteFrame);
  /// False when the frame name is not cached.
  virtual bool initWithSpriteFrameName(const char* spriteFrameName, ::engine2d::CCRect capInsets);
  virtual bool initWithSpriteFrameName(const char* spriteFrameName);

  /// Rebuilds the nine pieces over `rect` of the batch node's texture (zero:
  /// the whole texture). Every child of this node goes, also ones added by
  /// the user; content and preferred size become the image size.
  virtual bool updateWithBatchNode(::engine2d::CCSpriteBatchNode* batchnode,
                                   ::engine2d::CCRect rect, bool rotated,
                                   ::engine2d::CCRect capInsets);
  /// Shows the frame with the default thirds; the inset values become 0.
  /// Ignored for a null frame.
  virtual void setSpriteFrame(::engine2d::CCSpriteFrame* spriteFrame);

  /// The centre piece's rectangle relative to the image's top-left corner.
  ::engine2d::CCRect getCapInsetsInternal() const { return m_capInsetsInternal; }
  /// The batch node holding the pieces (null while empty).
  ::engine2d::CCSpriteBatchNode* getScale9Image() const { return m_scale9Image; }

 protected:
  void updateCapInset();
  void updatePositions();

  ::engine2d::CCSize m_originalSize;
  ::engine2d::CCSize m_preferredSize;
  ::engine2d::CCRect m_capInsets;
  float m_insetLeft;
  float m_insetTop;
  float m_insetRight;
  float m_insetBottom;
  bool m_bSpritesGenerated;
  ::engine2d::CCRect m_spriteRect;
  bool m_bSpriteFrameRotated;
  ::engine2d::CCRect m_capInsetsInternal;
  bool m_positionsAreDirty;
  ::engine2d::CCSpriteBatchNode* m_scale9Image;
  ::engine2d::CCSprite* m_topLeft;
  ::engine2d::CCSprite* m_top;
  ::engine2d::CCSprite* m_topRight;
  ::engine2d::CCSprite* m_left;
  ::engine2d::CCSprite* m_centre;
  ::engine2d::CCSprite* m_right;
  ::engine2d::CCSprite* m_bottomLeft;
  ::engine2d::CCSprite* m_bottom;
  ::engine2d::CCSprite* m_bottomRight;
  bool m_bOpacityModifyRGB;
  GLubyte m_cOpacity;
  ::engine2d::ccColor3B m_tColor;

 private:
  void releasePieces();
};

NS_CC_EXT_END

#pragma once
// A node that draws a run of textured quads from one texture atlas in a
// single call, tinted by one colour uniform. The character-map label fills
// its quads; the base leaves them alone.

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

NS_CC_BEGIN

class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
 public:
  CCAtlasNode();
  ~CCAtlasNode() override;

  static CCAtlasNode* create(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                             unsigned int itemsToRender);

  /// Cells of tileWidth x tileHeight points over `texture`, room for
  /// itemsToRender quads.
  bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                       unsigned int itemsToRender);

  virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
  virtual void setTextureAtlas(CCTextureAtlas* atlas);
  ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
  void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
  virtual unsigned int getQuadsToDraw() { return m_uQuadsToDraw; }
  virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_uQuadsToDraw = quadsToDraw; }
  /// Fills the quads; nothing in the base.
  virtual void updateAtlasValues() {}
  CCTexture2D* getTexture() override;
  void setTexture(CCTexture2D* texture) override;

  void draw() override;
  void setOpacity(GLubyte opacity) override;
  const ccColor3B& getColor() override;
  void setColor(const ccColor3B& color) override;
  void setOpacityModifyRGB(bool value) override;
  bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

  /// Measure cells against the texture's pixels instead of its points.
  void setIgnoreContentScaleFactor(bool ignore) { m_bIgnoreContentScaleFactor = ignore; }

  unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
  unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }

 protected:
  void calculateMaxItems();
  void updateBlendFunc();

  unsigned int m_uItemsPerRow;
  unsigned int m_uItemsPerColumn;
  unsigned int m_uItemWidth;
  unsigned int m_uItemHeight;
  ccColor3B m_tColorUnmodified;
  CCTextureAtlas* m_pTextureAtlas;
  bool m_bIsOpacityModifyRGB;
  ccBlendFunc m_tBlendFunc;
  unsigned int m_uQuadsToDraw;
  GLint m_nUniformColor;
  bool m_bIgnoreContentScaleFactor;

 private:
  CCAtlasNode(const CCAtlasNode&);
  CCAtlasNode& operator=(const CCAtlasNode&);
};

NS_CC_END

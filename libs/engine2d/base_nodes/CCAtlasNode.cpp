/*
 * An atlas node owns a CCTextureAtlas and draws its first m_uQuadsToDraw quads in one call with a
 * shader whose u_color uniform carries the displayed colour and opacity. initWithTexture builds
 * the atlas, picks the blend function and premultiplied-alpha mode from the texture, counts the
 * cells that fit the texture and looks up the uniform; setTexture repeats the blend and alpha
 * step. With opacity modifying RGB, the node keeps the unmodified colour and hands the base a
 * colour scaled by the displayed opacity, so setOpacity applies the colour again.
 */
#include "base_nodes/CCAtlasNode.h"

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

CCAtlasNode::CCAtlasNode()
    : m_uItemsPerRow(0),
      m_uItemsPerColumn(0),
      m_uItemWidth(0),
      m_uItemHeight(0),
      m_tColorUnmodified(ccWHITE),
      m_pTextureAtlas(nullptr),
      m_bIsOpacityModifyRGB(false),
      m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      m_uQuadsToDraw(0),
      m_nUniformColor(0),
      m_bIgnoreContentScaleFactor(false) {}

CCAtlasNode::~CCAtlasNode() { CC_SAFE_RELEASE(m_pTextureAtlas); }

CCAtlasNode* CCAtlasNode::create(CCTexture2D* texture, unsigned int tileWidth,
                                 unsigned int tileHeight, unsigned int itemsToRender) {
  CCAtlasNode* node = new CCAtlasNode();
  if (node->initWithTexture(texture, tileWidth, tileHeight, itemsToRender)) {
    node->autorelease();
    return node;
  }
  // Not yet autoreleased, so a failed init deletes the node directly.
  delete node;
  return nullptr;
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth,
                                  unsigned int tileHeight, unsigned int itemsToRender) {
  m_uItemWidth = tileWidth;
  m_uItemHeight = tileHeight;
  m_tColorUnmodified = ccWHITE;
  // Provisional: once the atlas exists it is reset from the texture's premultiplied alpha.
  m_bIsOpacityModifyRGB = true;
  m_tBlendFunc.src = GL_ONE;
  m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;

  CCTextureAtlas* atlas = new CCTextureAtlas();
  // On failure the node keeps its previous atlas, if any.
  if (!atlas->initWithTexture(texture, itemsToRender)) {
    atlas->release();
    return false;
  }
  // The new atlas already holds the one reference it was created with, so it is adopted without a
  // retain and any previous atlas is released.
  CC_SAFE_RELEASE(m_pTextureAtlas);
  m_pTextureAtlas = atlas;

  updateBlendFunc();
  m_bIsOpacityModifyRGB = texture != nullptr && texture->hasPremultipliedAlpha();
  // Must follow the atlas assignment: the texture is read through the atlas.
  calculateMaxItems();
  m_uQuadsToDraw = itemsToRender;

  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
  // -1 without a shader; OpenGL ignores uniform calls made with location -1.
  m_nUniformColor = m_pShaderProgram != nullptr
                        ? glGetUniformLocation(m_pShaderProgram->getProgram(), "u_color")
                        : -1;
  return true;
}

void CCAtlasNode::calculateMaxItems() {
  CCTexture2D* texture = getTexture();
  if (texture == nullptr) {
    m_uItemsPerRow = m_uItemsPerColumn = 0;
    return;
  }
  // A 256×128-point texture with 32×16 cells fits 8 per row and 8 per column; 100 points at 32
  // wide truncates to 3.
  CCSize s = texture->getContentSize();
  if (m_bIgnoreContentScaleFactor) {
    // With a content scale factor of 2 a 128-point texture is 256 pixels, so twice as many cells
    // fit along each side.
    s = texture->getContentSizeInPixels();
  }
  // A zero cell size fits no cells (rather than dividing by zero).
  m_uItemsPerColumn = m_uItemHeight > 0
                          ? static_cast<unsigned int>(s.height / static_cast<float>(m_uItemHeight))
                          : 0;
  m_uItemsPerRow =
      m_uItemWidth > 0 ? static_cast<unsigned int>(s.width / static_cast<float>(m_uItemWidth)) : 0;
}

void CCAtlasNode::updateBlendFunc() {
  CCTexture2D* texture = getTexture();
  // Only a texture without premultiplied alpha switches to source-alpha blending; a premultiplied
  // one keeps the current function, which after init is ONE, ONE_MINUS_SRC_ALPHA.
  if (texture != nullptr && !texture->hasPremultipliedAlpha()) {
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
  }
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
  // Retain before release, so passing the current atlas again does not drop its last reference.
  CC_SAFE_RETAIN(atlas);
  CC_SAFE_RELEASE(m_pTextureAtlas);
  m_pTextureAtlas = atlas;
}

CCTexture2D* CCAtlasNode::getTexture() {
  return m_pTextureAtlas != nullptr ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture) {
  // Without an atlas the texture is not stored, yet the blend and alpha mode still follow the
  // argument.
  if (m_pTextureAtlas != nullptr) {
    m_pTextureAtlas->setTexture(texture);
  }
  updateBlendFunc();
  m_bIsOpacityModifyRGB = texture != nullptr && texture->hasPremultipliedAlpha();
}

void CCAtlasNode::setColor(const ccColor3B& color) {
  ccColor3B tmp = color;
  m_tColorUnmodified = color;
  if (m_bIsOpacityModifyRGB) {
    // Colour (200,100,50) at opacity 128 becomes (100,50,25) by integer division; the unscaled
    // colour stays in m_tColorUnmodified.
    tmp.r = static_cast<GLubyte>(tmp.r * _displayedOpacity / 255);
    tmp.g = static_cast<GLubyte>(tmp.g * _displayedOpacity / 255);
    tmp.b = static_cast<GLubyte>(tmp.b * _displayedOpacity / 255);
  }
  CCNodeRGBA::setColor(tmp);
}

const ccColor3B& CCAtlasNode::getColor() {
  if (m_bIsOpacityModifyRGB) {
    // The unscaled colour, so reading a colour and setting it back does not scale it twice.
    return m_tColorUnmodified;
  }
  return CCNodeRGBA::getColor();
}

void CCAtlasNode::setOpacity(GLubyte opacity) {
  CCNodeRGBA::setOpacity(opacity);
  if (m_bIsOpacityModifyRGB) {
    // Applied again so the premultiplied tint follows the new opacity.
    setColor(m_tColorUnmodified);
  }
}

void CCAtlasNode::setOpacityModifyRGB(bool value) {
  // Read under the old mode, so the colour the caller last set survives the switch and is applied
  // again under the new one.
  const ccColor3B oldColor = getColor();
  m_bIsOpacityModifyRGB = value;
  setColor(oldColor);
}

void CCAtlasNode::draw() {
  if (m_pTextureAtlas == nullptr || m_pShaderProgram == nullptr) {
    return;
  }
  ccGLEnable(m_eGLServerState);
  m_pShaderProgram->use();
  m_pShaderProgram->setUniformsForBuiltins();
  ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
  // Colour and opacity scaled to 0..1; with opacity modifying RGB the colour has already been
  // scaled by opacity in setColor.
  GLfloat colors[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f,
                       _displayedColor.b / 255.0f, _displayedOpacity / 255.0f};
  m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
  // Quads are drawn from index 0; updateAtlasValues in a subclass is what fills them.
  m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

NS_CC_END

/*
 * Draws a string as a row of fixed-size cells from one character-map texture. Each character
 * becomes one quad in the inherited texture atlas. setString grows the atlas when the text is
 * longer than it, stores the text and calls updateAtlasValues. That method gives each quad its
 * texture coordinates, vertex positions and colour. The content size follows the text length, and
 * the quad count to draw is set to the new length.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <cstring>

#include "CCDirector.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

CCLabelAtlas::CCLabelAtlas() : m_uMapStartChar(0) {}

CCLabelAtlas::~CCLabelAtlas() {}

CCLabelAtlas* CCLabelAtlas::create(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
  CCLabelAtlas* label = new CCLabelAtlas();
  // On success the label is autoreleased; on failure it is deleted here and null is returned.
  if (label->initWithString(string, texture, itemWidth, itemHeight, startCharMap)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
  if (string == nullptr) {
    string = "";
  }
  // The atlas starts with one quad per byte of the initial text. A null string counts as empty.
  if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(strlen(string)))) {
    return false;
  }
  m_uMapStartChar = startCharMap;
  setString(string);
  return true;
}

void CCLabelAtlas::setString(const char* label) {
  if (label == nullptr) {
    label = "";
  }
  const unsigned int n = static_cast<unsigned int>(strlen(label));
  // The atlas grows only when the text is longer than it; a shorter text keeps the spare quads,
  // and m_uQuadsToDraw limits drawing to the text.
  if (n > m_pTextureAtlas->getTotalQuads()) {
    m_pTextureAtlas->resizeCapacity(n);
  }
  m_sString = label;
  updateAtlasValues();
  // Width is one item per byte, in points. For example, 5 characters of 16-point items give 80 ×
  // item height.
  setContentSize(CCSize(static_cast<float>(n * m_uItemWidth), static_cast<float>(m_uItemHeight)));
  m_uQuadsToDraw = n;
}

const char* CCLabelAtlas::getString() { return m_sString.c_str(); }

void CCLabelAtlas::updateAtlasValues() {
  const unsigned int n = static_cast<unsigned int>(m_sString.size());
  CCTexture2D* texture = m_pTextureAtlas->getTexture();
  // A failed resize leaves fewer quads than characters; only those are set.
  if (texture == nullptr || n > m_pTextureAtlas->getCapacity()) {
    return;
  }
  const float textureWide = static_cast<float>(texture->getPixelsWide());
  const float textureHigh = static_cast<float>(texture->getPixelsHigh());
  // Texture coordinates need pixel sizes, so item sizes are multiplied by the content scale
  // factor. Vertex positions below stay in the unscaled item units.
  float itemWidthInPixels = static_cast<float>(m_uItemWidth);
  float itemHeightInPixels = static_cast<float>(m_uItemHeight);
  if (!m_bIgnoreContentScaleFactor) {
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    itemWidthInPixels *= s;
    itemHeightInPixels *= s;
  }
  ccV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
  const ccColor4B c = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
  for (unsigned int i = 0; i < n; ++i) {
    // The subtraction wraps in unsigned char. With a start of 48, byte 32 maps to cell 240.
    const unsigned char a =
        static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_uMapStartChar);
    // No cell fits across the texture: every character shows nothing rather
    // than dividing by zero.
    const unsigned int row = m_uItemsPerRow > 0 ? a % m_uItemsPerRow : 0;
    const unsigned int col = m_uItemsPerRow > 0 ? a / m_uItemsPerRow : 0;
    // For example, a horizontal cell index of 7, 16-pixel items and a 256-pixel texture give left
    // 0.4375 and right 0.5.
    const float left = m_uItemsPerRow > 0 ? row * itemWidthInPixels / textureWide : 0;
    const float right = m_uItemsPerRow > 0 ? left + itemWidthInPixels / textureWide : 0;
    const float top = col * itemHeightInPixels / textureHigh;
    const float bottom = top + itemHeightInPixels / textureHigh;

    ccV3F_C4B_T2F_Quad& q = quads[i];
    q.tl.texCoords = {left, top};
    q.tr.texCoords = {right, top};
    q.bl.texCoords = {left, bottom};
    q.br.texCoords = {right, bottom};

    const float x0 = static_cast<float>(i * m_uItemWidth);
    const float x1 = x0 + static_cast<float>(m_uItemWidth);
    const float h = static_cast<float>(m_uItemHeight);
    q.bl.vertices = {x0, 0, 0};
    q.br.vertices = {x1, 0, 0};
    q.tl.vertices = {x0, h, 0};
    q.tr.vertices = {x1, h, 0};
    q.tl.colors = c;
    q.bl.colors = c;
    q.tr.colors = c;
    q.br.colors = c;
    // Hands the edited quad back to the atlas at the character's index.
    m_pTextureAtlas->updateQuad(&q, i);
  }
}

NS_CC_END

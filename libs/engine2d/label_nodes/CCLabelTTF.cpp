/*
 * Draws a text string into a texture shown by the sprite. The create overloads all go through
 * initWithString, which stores font, size, box and alignment and then hands the text to setString.
 * Setters compare each new value with the stored one and call updateTexture. updateTexture builds
 * a ccFontDefinition from the current fields with _prepareTextDefinition and has a new CCTexture2D
 * render the string. Values stored without rendering, as with enableStroke and update set to
 * false, are read by the next updateTexture.
 */
#include "label_nodes/CCLabelTTF.h"

#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"

NS_CC_BEGIN

CCLabelTTF::CCLabelTTF()
    : m_tDimensions(CCSizeZero),
      m_hAlignment(kCCTextAlignmentCenter),
      m_vAlignment(kCCVerticalTextAlignmentTop),
      m_pFontName(nullptr),
      m_fFontSize(0.0f),
      m_strokeEnabled(false),
      m_strokeColor(ccBLACK),
      m_strokeSize(0.0f),
      m_textFillColor(ccWHITE) {}

// The label owns the font name string; initWithString and setFontName replace it rather than share
// it.
CCLabelTTF::~CCLabelTTF() { delete m_pFontName; }

CCLabelTTF* CCLabelTTF::create() {
  CCLabelTTF* label = new CCLabelTTF();
  if (label->init()) {
    label->autorelease();
    return label;
  }
  // The object was never autoreleased, so a failed init deletes it and returns nullptr.
  delete label;
  return nullptr;
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
  return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter,
                kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment) {
  return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment,
                               CCVerticalTextAlignment vAlignment) {
  CCLabelTTF* label = new CCLabelTTF();
  if (label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool CCLabelTTF::init() {
  return initWithString("", "Helvetica", 12, CCSizeZero, kCCTextAlignmentLeft,
                        kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment) {
  if (!CCSprite::init()) {
    return false;
  }
  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  m_tDimensions = CCSize(dimensions.width, dimensions.height);
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  // Deleting first lets initWithString run again on the same label without leaking the old name; a
  // null fontName is stored as an empty name.
  delete m_pFontName;
  m_pFontName = new std::string(fontName != nullptr ? fontName : "");
  m_fFontSize = fontSize;
  // setString renders only when the text differs from m_string, which starts empty, so an empty
  // initial string leaves the label without a rendered text texture.
  setString(string);
  return true;
}

void CCLabelTTF::setString(const char* text) {
  if (text == nullptr) {
    text = "";
  }
  if (m_string == text) {
    return;
  }
  m_string = text;
  updateTexture();
}

const char* CCLabelTTF::getString() { return m_string.c_str(); }

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
  if (alignment != m_hAlignment) {
    m_hAlignment = alignment;
    // Without text nothing is redrawn, but the stored alignment is used by the next render; the
    // box, font size and font name setters follow the same rule.
    if (!m_string.empty()) {
      updateTexture();
    }
  }
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment) {
  if (verticalAlignment != m_vAlignment) {
    m_vAlignment = verticalAlignment;
    if (!m_string.empty()) {
      updateTexture();
    }
  }
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
  if (dim.width != m_tDimensions.width || dim.height != m_tDimensions.height) {
    m_tDimensions = dim;
    if (!m_string.empty()) {
      updateTexture();
    }
  }
}

void CCLabelTTF::setFontSize(float fontSize) {
  if (m_fFontSize != fontSize) {
    m_fFontSize = fontSize;
    if (!m_string.empty()) {
      updateTexture();
    }
  }
}

void CCLabelTTF::setFontName(const char* fontName) {
  if (fontName == nullptr) {
    fontName = "";
  }
  // A label that never ran initWithString has a null name, which always counts as a change.
  if (m_pFontName == nullptr || m_pFontName->compare(fontName) != 0) {
    delete m_pFontName;
    m_pFontName = new std::string(fontName);
    if (!m_string.empty()) {
      updateTexture();
    }
  }
}

void CCLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool update) {
  bool changed = false;
  if (!m_strokeEnabled) {
    m_strokeEnabled = true;
    changed = true;
  }
  if (m_strokeColor.r != strokeColor.r || m_strokeColor.g != strokeColor.g ||
      m_strokeColor.b != strokeColor.b) {
    m_strokeColor = strokeColor;
    changed = true;
  }
  if (m_strokeSize != strokeSize) {
    m_strokeSize = strokeSize;
    changed = true;
  }
  // Turning the stroke on, a new colour or a new width each mark a change, and one render covers
  // all of them.
  if (changed && update) {
    updateTexture();
  }
}

void CCLabelTTF::disableStroke(bool update) {
  if (m_strokeEnabled) {
    m_strokeEnabled = false;
    if (update) {
      updateTexture();
    }
  }
}

ccFontDefinition CCLabelTTF::_prepareTextDefinition(bool adjustForResolution) {
  ccFontDefinition def;
  const float s =
      adjustForResolution ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
  // A size beyond the range of int (from a layout, say) is one the renderer
  // refuses, not an overflowing conversion.
  const float size = m_fFontSize * s;
  // Example: size 12 at content scale 2 gives 24; 12.7 truncates to 12; a negative or NaN size
  // fails size > 0 and becomes 0; 3e9 is clamped to 1000000000.
  def.m_fontSize = size >= 1e9f ? 1000000000 : (size > 0 ? static_cast<int>(size) : 0);
  def.m_fontName = m_pFontName != nullptr ? *m_pFontName : "";
  def.m_alignment = m_hAlignment;
  def.m_vertAlignment = m_vAlignment;
  // Box and stroke width scale by the same factor as the font: a 100 by 50 point box at scale 2
  // becomes 200 by 100.
  def.m_dimensions = CCSize(m_tDimensions.width * s, m_tDimensions.height * s);
  if (m_strokeEnabled) {
    def.m_stroke.m_strokeEnabled = true;
    def.m_stroke.m_strokeColor = m_strokeColor;
    def.m_stroke.m_strokeSize = m_strokeSize * s;
  } else {
    def.m_stroke.m_strokeEnabled = false;
  }
  def.m_shadow.m_shadowEnabled = false;
  def.m_fontFillColor = m_textFillColor;
  return def;
}

bool CCLabelTTF::updateTexture() {
  CCTexture2D* tex = new CCTexture2D();
  ccFontDefinition def = _prepareTextDefinition(true);
  // Text the renderer cannot draw leaves a texture without an image: the label
  // shows nothing and says nothing (a label is rebuilt on every change, and a
  // size or font that cannot render would repeat the line each time).
  tex->initWithString(m_string.c_str(), &def);
  setTexture(tex);
  tex->release();
  CCRect rect = CCRectZero;
  // The rect spans the whole texture from its origin, so the sprite's size follows the rendered
  // text: a 64 by 20 texture gives the rect (0, 0, 64, 20).
  rect.size = tex->getContentSize();
  setTextureRect(rect);
  return true;
}

NS_CC_END

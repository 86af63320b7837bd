// CCTexture2D::initWithString, kept apart from the rest of the texture so that
// only programs that render text need the platform's text renderer.

#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

bool CCTexture2D::initWithString(const char* text, ccFontDefinition* textDefinition) {
  if (text == nullptr || textDefinition == nullptr) {
    return false;
  }

  // High nibble vertical (1 top, 2 bottom, 3 centre), low nibble horizontal
  // (1 left, 2 right, 3 centre).
  unsigned int vertical;
  switch (textDefinition->m_vertAlignment) {
    case kCCVerticalTextAlignmentTop:
      vertical = 0x10;
      break;
    case kCCVerticalTextAlignmentCenter:
      vertical = 0x30;
      break;
    case kCCVerticalTextAlignmentBottom:
      vertical = 0x20;
      break;
    default:
      return false;
  }
  unsigned int horizontal;
  switch (textDefinition->m_alignment) {
    case kCCTextAlignmentLeft:
      horizontal = 0x1;
      break;
    case kCCTextAlignmentCenter:
      horizontal = 0x3;
      break;
    default:
      horizontal = 0x2;
      break;
  }
  const CCImage::ETextAlign align = static_cast<CCImage::ETextAlign>(vertical | horizontal);

  bool shadowEnabled = false;
  float shadowDX = 0.0f;
  float shadowDY = 0.0f;
  float shadowOpacity = 0.0f;
  float shadowBlur = 0.0f;
  if (textDefinition->m_shadow.m_shadowEnabled) {
    shadowEnabled = true;
    shadowDX = textDefinition->m_shadow.m_shadowOffset.width;
    shadowDY = textDefinition->m_shadow.m_shadowOffset.height;
    shadowOpacity = textDefinition->m_shadow.m_shadowOpacity;
    shadowBlur = textDefinition->m_shadow.m_shadowBlur;
  }

  bool strokeEnabled = false;
  float strokeR = 0.0f;
  float strokeG = 0.0f;
  float strokeB = 0.0f;
  float strokeSize = 0.0f;
  if (textDefinition->m_stroke.m_strokeEnabled) {
    strokeEnabled = true;
    strokeR = textDefinition->m_stroke.m_strokeColor.r / 255.0f;
    strokeG = textDefinition->m_stroke.m_strokeColor.g / 255.0f;
    strokeB = textDefinition->m_stroke.m_strokeColor.b / 255.0f;
    strokeSize = textDefinition->m_stroke.m_strokeSize;
  }

  // Box sides in whole pixels. A side beyond the range of int (a layout's
  // size, say) stays beyond what the renderer draws instead of overflowing
  // the conversion; a negative side stays negative and is refused.
  const auto boxSide = [](float v) {
    if (v >= 1e9f) {
      return 1000000000;
    }
    return v <= -1e9f ? -1000000000 : (v == v ? static_cast<int>(v) : 0);
  };
  CCImage* image = new CCImage();
  const bool drawn = image->initWithStringShadowStroke(
      text, boxSide(textDefinition->m_dimensions.width),
      boxSide(textDefinition->m_dimensions.height), align,
      textDefinition->m_fontName.c_str(), textDefinition->m_fontSize,
      textDefinition->m_fontFillColor.r / 255.0f, textDefinition->m_fontFillColor.g / 255.0f,
      textDefinition->m_fontFillColor.b / 255.0f, shadowEnabled, shadowDX, shadowDY, shadowOpacity,
      shadowBlur, strokeEnabled, strokeR, strokeG, strokeB, strokeSize);
  if (!drawn) {
    image->release();
    return false;
  }
  const bool ok = initWithImage(image);
  image->release();
  return ok;
}

NS_CC_END

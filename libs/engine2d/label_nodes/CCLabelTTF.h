#pragma once
// A sprite whose texture is a whole string drawn by the system's text
// renderer. Every change that alters the drawing (text, font, size, box,
// alignment, outline) renders a new texture at once; setters skip the work
// when the value is unchanged, and (except the stroke setters) while the
// string is empty. The text is always rendered white; the sprite's colour
// tints it.

#include <string>

#include "base_nodes/CCRGBAProtocol.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
 public:
  CCLabelTTF();
  ~CCLabelTTF() override;

  static CCLabelTTF* create();
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                            const CCSize& dimensions, CCTextAlignment hAlignment);
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                            const CCSize& dimensions, CCTextAlignment hAlignment,
                            CCVerticalTextAlignment vAlignment);

  /// An empty label in "Helvetica" 12, left and top aligned.
  bool init() override;
  bool initWithString(const char* string, const char* fontName, float fontSize,
                      const CCSize& dimensions, CCTextAlignment hAlignment,
                      CCVerticalTextAlignment vAlignment);

  /// Replaces the text and renders it (also an empty one); the same text
  /// changes nothing.
  void setString(const char* text) override;
  const char* getString() override;

  CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
  void setHorizontalAlignment(CCTextAlignment alignment);
  CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
  void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
  /// The box in points; (0, 0) sizes the texture to the text.
  CCSize getDimensions() { return m_tDimensions; }
  void setDimensions(const CCSize& dim);
  float getFontSize() { return m_fFontSize; }
  void setFontSize(float fontSize);
  const char* getFontName() { return m_pFontName != nullptr ? m_pFontName->c_str() : ""; }
  void setFontName(const char* fontName);

  /// Turns the outline on with this colour and width (points); renders again
  /// when something changed and `update` is set.
  void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool update = true);
  /// Turns the outline off; renders again when it was on and `update` is set.
  void disableStroke(bool update = true);

  /// The font definition the next rendering uses; with `adjustForResolution`
  /// sizes are multiplied by the content scale factor.
  ccFontDefinition _prepareTextDefinition(bool adjustForResolution);

 protected:
  /// Renders the string into a new texture and shows all of it.
  bool updateTexture();

  CCSize m_tDimensions;
  CCTextAlignment m_hAlignment;
  CCVerticalTextAlignment m_vAlignment;
  std::string* m_pFontName;
  float m_fFontSize;
  std::string m_string;
  bool m_strokeEnabled;
  ccColor3B m_strokeColor;
  float m_strokeSize;
  ccColor3B m_textFillColor;

 private:
  CCLabelTTF(const CCLabelTTF&);
  CCLabelTTF& operator=(const CCLabelTTF&);
};

NS_CC_END

#pragma once
// A label drawn from a bitmap font: a glyph sheet and a ".fnt" text file
// giving each character's rectangle on the sheet, offsets, advance and
// kerning pairs. Every character is one child sprite tagged with its index
// in the string, all drawn in one batch. Lines break at "\n" and, with a
// width, by word or by character; lines align left, centre or right.
// Parsed fonts are cached process-wide by file name.

#include <set>
#include <string>
#include <unordered_map>

#include "base_nodes/CCRGBAProtocol.h"
#include "sprite_nodes/CCSpriteBatchNode.h"

NS_CC_BEGIN

/// One glyph of a bitmap font (pixels on the sheet).
typedef struct _BMFontDef {
  unsigned int charID = 0;
  CCRect rect;
  short xOffset = 0;
  short yOffset = 0;
  short xAdvance = 0;
} ccBMFontDef;

typedef struct _BMFontPadding {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
} ccBMFontPadding;

/// A parsed ".fnt" file.
class CCBMFontConfiguration : public CCObject {
 public:
  CCBMFontConfiguration();
  ~CCBMFontConfiguration() override;

  /// The parsed file, autoreleased; null when it cannot be read.
  static CCBMFontConfiguration* create(const char* fntFile);
  bool initWithFNTfile(const char* fntFile);

  /// The glyph of a character id, or null.
  const ccBMFontDef* getFontDef(unsigned int charID) const;
  /// The kerning amount of a pair, 0 when there is none.
  int getKerningAmount(unsigned short first, unsigned short second) const;
  std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
  int getCommonHeight() const { return m_nCommonHeight; }
  const ccBMFontPadding& getPadding() const { return m_tPadding; }
  /// Full path of the glyph sheet.
  const char* getAtlasName() const { return m_sAtlasName.c_str(); }
  void setAtlasName(const char* atlasName) { m_sAtlasName = atlasName; }

  /// Parses text already read from `fntFile` (which only locates the sheet).
  std::set<unsigned int>* parseConfigText(const std::string& text, const char* fntFile);

 protected:
  std::set<unsigned int>* parseConfigFile(const char* fntFile);
  void parseCharacterDefinition(const std::string& line, ccBMFontDef* characterDefinition);
  void parseInfoArguments(const std::string& line);
  void parseCommonArguments(const std::string& line);
  void parseImageFileName(const std::string& line, const char* fntFile);
  void parseKerningEntry(const std::string& line);

  std::unordered_map<unsigned int, ccBMFontDef> m_tFontDefDictionary;
  int m_nCommonHeight;
  ccBMFontPadding m_tPadding;
  std::string m_sAtlasName;
  std::unordered_map<unsigned int, int> m_tKerningDictionary;
  std::set<unsigned int>* m_pCharacterSet;

 private:
  CCBMFontConfiguration(const CCBMFontConfiguration&);
  CCBMFontConfiguration& operator=(const CCBMFontConfiguration&);
};

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
 public:
  CCLabelBMFont();
  ~CCLabelBMFont() override;

  /// Empties the process-wide cache of parsed fonts.
  static void purgeCachedData();

  static CCLabelBMFont* create();
  static CCLabelBMFont* create(const char* str, const char* fntFile);
  static CCLabelBMFont* create(const char* str, const char* fntFile, float width,
                               CCTextAlignment alignment = kCCTextAlignmentLeft,
                               CCPoint imageOffset = CCPoint(0, 0));

  /// A label without a font.
  bool init() override;
  bool initWithString(const char* str, const char* fntFile, float width = -1,
                      CCTextAlignment alignment = kCCTextAlignmentLeft,
                      CCPoint imageOffset = CCPoint(0, 0));

  void setString(const char* newString) override;
  virtual void setString(const char* newString, bool needUpdateLabel);
  const char* getString() override;
  virtual void setCString(const char* label);
  /// Lays the text out again: raw, then line breaking, then alignment.
  virtual void updateLabel();
  virtual void setAlignment(CCTextAlignment alignment);
  virtual void setWidth(float width);
  virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

  bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
  void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
  GLubyte getOpacity() override { return m_cRealOpacity; }
  GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
  void setOpacity(GLubyte opacity) override;
  void updateDisplayedOpacity(GLubyte parentOpacity) override;
  bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
  void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
  const ccColor3B& getColor() override { return m_tRealColor; }
  const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
  void setColor(const ccColor3B& color) override;
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
  void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }
  virtual void setString(unsigned short* newString, bool needUpdateLabel);

  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setScale(float scale) override;
  void setAnchorPoint(const CCPoint& point) override;

  /// Switches to another font (no new line breaking or alignment); a font
  /// that cannot be loaded keeps the current one.
  void setFntFile(const char* fntFile);
  const char* getFntFile() { return m_sFntFile.c_str(); }
  CCBMFontConfiguration* getConfiguration() { return m_pConfiguration; }

  /// The text as laid out (with the line breaks wrapping inserted).
  const unsigned short* getLaidOutString() const { return m_sString; }

 protected:
  void createFontChars();
  int kerningAmountForFirst(unsigned short first, unsigned short second);
  float getLetterPosXLeft(CCSprite* sp);
  float getLetterPosXRight(CCSprite* sp);

  unsigned short* m_sString;
  std::string m_sFntFile;
  unsigned short* m_sInitialString;
  std::string m_sInitialStringUTF8;
  CCTextAlignment m_pAlignment;
  float m_fWidth;
  CCBMFontConfiguration* m_pConfiguration;
  bool m_bLineBreakWithoutSpaces;
  CCPoint m_tImageOffset;
  GLubyte m_cDisplayedOpacity;
  GLubyte m_cRealOpacity;
  ccColor3B m_tDisplayedColor;
  ccColor3B m_tRealColor;
  bool m_bCascadeColorEnabled;
  bool m_bCascadeOpacityEnabled;
  bool m_bIsOpacityModifyRGB;

 private:
  CCLabelBMFont(const CCLabelBMFont&);
  CCLabelBMFont& operator=(const CCLabelBMFont&);
};

/// The cached configuration of a ".fnt" file, parsed and cached on first use;
/// null when the file cannot be read.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
/// Empties and drops the cache of parsed fonts.
void FNTConfigRemoveCache();

NS_CC_END

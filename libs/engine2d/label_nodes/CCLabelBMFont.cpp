/*
 * Reads bitmap-font ".fnt" text into CCBMFontConfiguration objects and lays text out with them as
 * one sprite per glyph. Parsed configurations go into a process-wide dictionary keyed by file
 * name. A label converts its UTF-8 text to UTF-16 and keeps it as the initial string. updateLabel
 * copies that string into the laid-out string and builds sprites with createFontChars. It then
 * rebuilds with inserted line breaks when a width is set, and shifts each line's sprites for
 * centre or right alignment. Sprites are found again by a tag equal to their index in the laid-out
 * string.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CCDirector.h"
#include "base_nodes/CCRGBACascade.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUTF8.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Created on the first FNTConfigLoadFile call. Released by FNTConfigRemoveCache.
CCDictionary* s_pConfigurations = nullptr;

// The text from `key` to the next space (or the line's end), or "" when the
// line has no such key.
std::string valueField(const std::string& line, const char* key) {
  // The key may occur anywhere in the line; the first match is used. For example, "common
  // lineHeight=32 base=26" with key "lineHeight=" gives "lineHeight=32".
  const size_t at = line.find(key);
  if (at == std::string::npos) {
    return "";
  }
  const size_t end = line.find(' ', at);
  return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

template <typename T>
void readValue(const std::string& line, const char* key, const char* format, T* out) {
  const std::string field = valueField(line, key);
  if (!field.empty()) {
    // The format repeats the key, so sscanf skips it before converting. When the key is missing or
    // nothing converts, `out` is left as it was.
    sscanf(field.c_str(), format, out);
  }
}

// A decimal integer at `text`, clamped into [lo, hi]: strtoll saturates where
// sscanf's %d would overflow. `end` receives the first unread character.
long long clampedInteger(const char* text, long long lo, long long hi, const char** end) {
  char* stop = nullptr;
  long long v = strtoll(text, &stop, 10);
  if (end != nullptr) {
    *end = stop;
  }
  // For example, "99999" clamped into [-32768, 32767] gives 32767.
  return v < lo ? lo : (v > hi ? hi : v);
}

// The integer after `key`, clamped into [lo, hi]; `out` keeps its value when
// the line has no such key or no number follows it.
template <typename T>
void readInteger(const std::string& line, const char* key, long long lo, long long hi, T* out) {
  const std::string field = valueField(line, key);
  if (field.empty()) {
    return;
  }
  // Skips the key itself. For example, the field "xoffset=-2" leaves `number` at "-2".
  const char* number = field.c_str() + strlen(key);
  const char* end = nullptr;
  const long long v = clampedInteger(number, lo, hi, &end);
  // When `end` equals `number`, no digit was read.
  if (end != number) {
    *out = static_cast<T>(v);
  }
}

// Glyph offsets, advances, kerning and the line height are 16-bit quantities.
constexpr long long kShortMin = -32768;
constexpr long long kShortMax = 32767;

// Copies up to the terminating zero; a null pointer gives an empty vector.
std::vector<unsigned short> copyUtf16(const unsigned short* s) {
  std::vector<unsigned short> v;
  if (s != nullptr) {
    for (; *s != 0; ++s) {
      v.push_back(*s);
    }
  }
  return v;
}

// Allocated with new[], so the caller frees it with delete[]. An empty vector gives a string
// holding only the terminator.
unsigned short* newUtf16(const std::vector<unsigned short>& v) {
  unsigned short* out = new unsigned short[v.size() + 1];
  for (size_t i = 0; i < v.size(); ++i) {
    out[i] = v[i];
  }
  out[v.size()] = 0;
  return out;
}

}  // namespace

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile) {
  if (fntFile == nullptr) {
    return nullptr;
  }
  if (s_pConfigurations == nullptr) {
    s_pConfigurations = new CCDictionary();
  }
  CCBMFontConfiguration* config =
      static_cast<CCBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
  // A file that fails to parse is not cached, so a later call with the same name tries it again.
  if (config == nullptr) {
    config = CCBMFontConfiguration::create(fntFile);
    if (config != nullptr) {
      s_pConfigurations->setObject(config, fntFile);
    }
  }
  return config;
}

// Labels that retained a configuration keep it. The next load creates a new dictionary and parses
// again.
void FNTConfigRemoveCache() {
  if (s_pConfigurations != nullptr) {
    s_pConfigurations->removeAllObjects();
    CC_SAFE_RELEASE_NULL(s_pConfigurations);
  }
}

// ---------------------------------------------------------------------------
// CCBMFontConfiguration

CCBMFontConfiguration::CCBMFontConfiguration() : m_nCommonHeight(0), m_pCharacterSet(nullptr) {}

CCBMFontConfiguration::~CCBMFontConfiguration() { delete m_pCharacterSet; }

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
  CCBMFontConfiguration* config = new CCBMFontConfiguration();
  if (config->initWithFNTfile(fntFile)) {
    config->autorelease();
    return config;
  }
  delete config;
  return nullptr;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile) {
  // Cleared first, so calling init again on the same object does not mix in glyphs or kerning
  // pairs from an earlier file.
  m_tKerningDictionary.clear();
  m_tFontDefDictionary.clear();
  delete m_pCharacterSet;
  m_pCharacterSet = parseConfigFile(fntFile);
  // Only a null name or an unreadable file fail; parseConfigText always returns a set.
  return m_pCharacterSet != nullptr;
}

const ccBMFontDef* CCBMFontConfiguration::getFontDef(unsigned int charID) const {
  auto it = m_tFontDefDictionary.find(charID);
  return it != m_tFontDefDictionary.end() ? &it->second : nullptr;
}

int CCBMFontConfiguration::getKerningAmount(unsigned short first, unsigned short second) const {
  // The first character goes in the high 16 bits and the second in the low 16. For example, 'A'
  // (65) then 'V' (86) give 4259926.
  const unsigned int key = (static_cast<unsigned int>(first) << 16) | (second & 0xffff);
  auto it = m_tKerningDictionary.find(key);
  return it != m_tKerningDictionary.end() ? it->second : 0;
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigFile(const char* fntFile) {
  if (fntFile == nullptr) {
    return nullptr;
  }
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
  CCString* contents = CCString::createWithContentsOfFile(fullPath.c_str());
  if (contents == nullptr) {
    return nullptr;
  }
  // The length is passed so the copy is bounded by what was read.
  return parseConfigText(std::string(contents->getCString(), contents->length()), fntFile);
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigText(const std::string& text,
                                                               const char* fntFile) {
  std::set<unsigned int>* charSet = new std::set<unsigned int>();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(pos, end - pos);
    // Past the last line this makes `pos` exceed the text size, which ends the loop.
    pos = end + 1;
    auto startsWith = [&line](const char* prefix) {
      return line.compare(0, strlen(prefix), prefix) == 0;
    };
    if (startsWith("info face")) {
      parseInfoArguments(line);
    } else if (startsWith("common lineHeight")) {
      parseCommonArguments(line);
    } else if (startsWith("page id")) {
      parseImageFileName(line, fntFile);
    } else if (startsWith("chars c")) {
      // the glyph count: not needed
    } else if (startsWith("char")) {
      ccBMFontDef def;
      parseCharacterDefinition(line, &def);
      // A repeated id replaces the earlier glyph. A line without "id=" keeps the default id 0.
      m_tFontDefDictionary[def.charID] = def;
      charSet->insert(def.charID);
    } else if (startsWith("kerning first")) {
      parseKerningEntry(line);
    }
  }
  return charSet;
}

void CCBMFontConfiguration::parseImageFileName(const std::string& line, const char* fntFile) {
  // For example, `page id=0 file="font.png"` gives font.png, resolved next to the .fnt file. Each
  // page line replaces the name taken from the line before it.
  const size_t open = line.find('"');
  const size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
  if (close == std::string::npos) {
    return;  // no quoted name: the line names no sheet
  }
  const std::string name = line.substr(open + 1, close - open - 1);
  m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile);
}

void CCBMFontConfiguration::parseInfoArguments(const std::string& line) {
  const std::string field = valueField(line, "padding=");
  if (field.empty()) {
    return;
  }
  // Values are taken in the order top, right, bottom, left. For example, "padding=1,2,3,4" sets
  // top 1, right 2, bottom 3, left 4. Reading stops at the first missing number or missing comma.
  // Sides read before that point keep their new values.
  int* const sides[] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
  const char* at = field.c_str() + strlen("padding=");
  for (int* side : sides) {
    const char* end = nullptr;
    const long long v = clampedInteger(at, kShortMin, kShortMax, &end);
    if (end == at) {
      return;
    }
    *side = static_cast<int>(v);
    if (*end != ',') {
      return;
    }
    at = end + 1;
  }
}

void CCBMFontConfiguration::parseCommonArguments(const std::string& line) {
  readInteger(line, "lineHeight=", kShortMin, kShortMax, &m_nCommonHeight);
}

void CCBMFontConfiguration::parseCharacterDefinition(const std::string& line, ccBMFontDef* def) {
  // Read as %u would: a negative id wraps round (an id that no character has).
  readInteger(line, "id=", -0xFFFFFFFFLL, 0xFFFFFFFFLL, &def->charID);
  // Rectangle values are floats read by sscanf and are not clamped.
  readValue(line, "x=", "x=%f", &def->rect.origin.x);
  readValue(line, "y=", "y=%f", &def->rect.origin.y);
  readValue(line, "width=", "width=%f", &def->rect.size.width);
  readValue(line, "height=", "height=%f", &def->rect.size.height);
  readInteger(line, "xoffset=", kShortMin, kShortMax, &def->xOffset);
  readInteger(line, "yoffset=", kShortMin, kShortMax, &def->yOffset);
  readInteger(line, "xadvance=", kShortMin, kShortMax, &def->xAdvance);
}

void CCBMFontConfiguration::parseKerningEntry(const std::string& line) {
  int first = 0, second = 0, amount = 0;
  readInteger(line, "first=", INT_MIN, INT_MAX, &first);
  readInteger(line, "second=", INT_MIN, INT_MAX, &second);
  readInteger(line, "amount=", kShortMin, kShortMax, &amount);
  const unsigned int key =
      (static_cast<unsigned int>(first) << 16) | (static_cast<unsigned int>(second) & 0xffff);
  m_tKerningDictionary[key] = amount;
}

// ---------------------------------------------------------------------------
// CCLabelBMFont

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

// A negative width means no wrapping, since updateLabel wraps only when the width is positive.
CCLabelBMFont::CCLabelBMFont()
    : m_sString(nullptr),
      m_sInitialString(nullptr),
      m_pAlignment(kCCTextAlignmentCenter),
      m_fWidth(-1.0f),
      m_pConfiguration(nullptr),
      m_bLineBreakWithoutSpaces(false),
      m_tImageOffset(CCPoint(0, 0)),
      m_cDisplayedOpacity(255),
      m_cRealOpacity(255),
      m_tDisplayedColor(ccWHITE),
      m_tRealColor(ccWHITE),
      m_bCascadeColorEnabled(true),
      m_bCascadeOpacityEnabled(true),
      m_bIsOpacityModifyRGB(false) {}

CCLabelBMFont::~CCLabelBMFont() {
  delete[] m_sString;
  delete[] m_sInitialString;
  // Releases the configuration that initWithString or setFntFile retained.
  CC_SAFE_RELEASE(m_pConfiguration);
}

CCLabelBMFont* CCLabelBMFont::create() {
  CCLabelBMFont* label = new CCLabelBMFont();
  if (label->init()) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile) {
  return create(str, fntFile, -1, kCCTextAlignmentLeft, CCPoint(0, 0));
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width,
                                     CCTextAlignment alignment, CCPoint imageOffset) {
  CCLabelBMFont* label = new CCLabelBMFont();
  if (label->initWithString(str, fntFile, width, alignment, imageOffset)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool CCLabelBMFont::init() {
  return initWithString(nullptr, nullptr, -1, kCCTextAlignmentLeft, CCPoint(0, 0));
}

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width,
                                   CCTextAlignment alignment, CCPoint imageOffset) {
  CCTexture2D* texture = nullptr;
  if (fntFile != nullptr) {
    CCBMFontConfiguration* config = FNTConfigLoadFile(fntFile);
    if (config == nullptr) {
      return false;
    }
    // The new configuration is retained before the old one is released. This stays correct when
    // both are the same cached object.
    config->retain();
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    m_sFntFile = fntFile;
    texture = CCTextureCache::sharedTextureCache()->addImage(m_pConfiguration->getAtlasName());
  } else {
    // Without a font the batch gets an empty texture. createFontChars then makes no sprites,
    // because the configuration is null.
    texture = new CCTexture2D();
    texture->autorelease();
  }
  if (str == nullptr) {
    str = "";
  }
  // The capacity is the UTF-8 byte length, which is never less than the number of UTF-16 units it
  // converts to.
  if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(strlen(str)))) {
    return false;
  }
  m_fWidth = width;
  m_pAlignment = alignment;
  m_cDisplayedOpacity = m_cRealOpacity = 255;
  m_tDisplayedColor = m_tRealColor = ccWHITE;
  m_bCascadeOpacityEnabled = true;
  m_bCascadeColorEnabled = true;
  m_obContentSize = CCSizeZero;
  CCTexture2D* atlasTexture = m_pobTextureAtlas->getTexture();
  // Sprites multiply their colour by opacity when the sheet's texture has premultiplied alpha.
  m_bIsOpacityModifyRGB = atlasTexture != nullptr && atlasTexture->hasPremultipliedAlpha();
  m_obAnchorPoint = CCPoint(0.5f, 0.5f);
  m_tImageOffset = imageOffset;
  // `true` stores the text as the initial string and runs updateLabel, which does the actual
  // layout.
  setString(str, true);
  return true;
}

int CCLabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second) {
  return m_pConfiguration != nullptr ? m_pConfiguration->getKerningAmount(first, second) : 0;
}

void CCLabelBMFont::createFontChars() {
  // Sprites that setString hid stay hidden, so an empty text shows nothing.
  if (m_sString == nullptr || m_sString[0] == 0 || m_pConfiguration == nullptr) {
    return;
  }
  const float s = CCDirector::sharedDirector()->getContentScaleFactor();
  const int len = cc_wcslen(m_sString);
  // The pen moves in 64 bits: a long text of 16-bit advances and kernings
  // passes the range of int.
  const long long commonHeight = m_pConfiguration->getCommonHeight();
  long long lines = 1;
  // The last character is not checked, so a trailing newline adds no line. For example, "ab\ncd"
  // has 2 lines and "ab\n" has 1.
  for (int i = 0; i < len - 1; ++i) {
    if (m_sString[i] == '\n') {
      ++lines;
    }
  }
  const long long totalHeight = commonHeight * lines;
  long long nextX = 0;
  // The pen starts on the top line and drops one line height at each '\n'. For example, with 32
  // and 3 lines the lines sit at 64, 32 and 0.
  long long nextY = commonHeight * (lines - 1);
  // A '\n' does not reset `prev`, so the first glyph of a line is kerned against the last glyph of
  // the line before it.
  unsigned short prev = 0xFFFF;
  long long longestLine = 0;
  const ccBMFontDef* lastDef = nullptr;
  std::set<unsigned int>* charSet = m_pConfiguration->getCharacterSet();

  for (int i = 0; i < len; ++i) {
    const unsigned short c = m_sString[i];
    if (c == '\n') {
      nextX = 0;
      nextY -= commonHeight;
      continue;
    }
    // A character the font lacks gets no sprite and no tag. updateLabel's `skip` walk steps over
    // these gaps.
    if (charSet == nullptr || charSet->find(c) == charSet->end()) {
      continue;
    }
    const ccBMFontDef* def = m_pConfiguration->getFontDef(c);
    if (def == nullptr) {
      continue;
    }
    const int kerning = kerningAmountForFirst(prev, c);
    // The sheet rectangle is in pixels; dividing by the scale factor gives points. The image
    // offset is then added in points.
    CCRect rect(def->rect.origin.x / s, def->rect.origin.y / s, def->rect.size.width / s,
                def->rect.size.height / s);
    rect.origin.x += m_tImageOffset.x;
    rect.origin.y += m_tImageOffset.y;

    // Sprites from an earlier layout are reused by tag and made visible again, because setString
    // hid every child.
    CCSprite* fontChar = static_cast<CCSprite*>(getChildByTag(i));
    if (fontChar == nullptr) {
      fontChar = new CCSprite();
      fontChar->initWithTexture(m_pobTextureAtlas->getTexture(), rect);
      // Both the z-order and the tag are the character's index in m_sString.
      addChild(fontChar, i, i);
      if (fontChar->getParent() != this) {
        // The batch is full (16-bit quad indices): the rest of the text is
        // not shown.
        fontChar->release();
        break;
      }
      // Balances `new`. The batch, as parent, now holds the sprite.
      fontChar->release();
      fontChar->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
      // Colour before opacity: with opacity-modifies-RGB the opacity changes
      // the colour.
      fontChar->updateDisplayedColor(m_tDisplayedColor);
      fontChar->updateDisplayedOpacity(m_cDisplayedOpacity);
    } else {
      fontChar->setVisible(true);
    }
    // Set on reused sprites too, since the same tag may now show another glyph.
    fontChar->setTextureRect(rect, false, rect.size);

    const long long yOffset = commonHeight - def->yOffset;
    // The centre is computed in pixels and then divided by the scale factor. For example, with
    // scale 1, line height 32, the pen at (0, 0), xOffset 1, width 10, yOffset 4, height 20 and no
    // kerning: x = 0 + 1 + 5 = 6 and y = 0 + 28 − 10 = 18.
    const CCPoint fontPos(static_cast<float>(kerning) + (static_cast<float>(nextX + def->xOffset) +
                                                         def->rect.size.width * 0.5f),
                          static_cast<float>(nextY + yOffset) - rect.size.height * 0.5f * s);
    fontChar->setPosition(CCPoint(fontPos.x / s, fontPos.y / s));

    // The kerning also moves the pen, so it shifts every following glyph on the line.
    nextX += def->xAdvance + kerning;
    prev = c;
    if (longestLine < nextX) {
      longestLine = nextX;
    }
    lastDef = def;
  }

  float width = static_cast<float>(longestLine);
  // `lastDef` is the last glyph drawn in the whole text. When it is wider than its advance, its
  // overhang is added. For example, a longest line of 100 with a last glyph of width 12 and
  // advance 10 gives 102.
  if (lastDef != nullptr && lastDef->xAdvance < lastDef->rect.size.width) {
    width = static_cast<float>(longestLine) + lastDef->rect.size.width - lastDef->xAdvance;
  }
  setContentSize(CCSize(width / s, static_cast<float>(totalHeight) / s));
}

void CCLabelBMFont::setString(const char* newString) { setString(newString, true); }

void CCLabelBMFont::setCString(const char* label) { setString(label, true); }

// `true` means new text from the caller and updates the initial strings. `false` is used by
// updateLabel for the laid-out string only.
void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel) {
  if (newString == nullptr) {
    newString = "";
  }
  if (needUpdateLabel) {
    m_sInitialStringUTF8 = newString;
  }
  unsigned short* utf16 = cc_utf8_to_utf16(newString);
  if (utf16 == nullptr) {
    // Not valid UTF-8: shown as nothing rather than as the old text.
    utf16 = new unsigned short[1];
    utf16[0] = 0;
  }
  // The UTF-8 copy is kept for getString. Layout works on UTF-16.
  setString(utf16, needUpdateLabel);
  delete[] utf16;
}

void CCLabelBMFont::setString(unsigned short* newString, bool needUpdateLabel) {
  // The copy is made before the old buffer is deleted. updateLabel passes m_sInitialString in
  // here.
  unsigned short* copy = newUtf16(copyUtf16(newString));
  if (needUpdateLabel) {
    delete[] m_sInitialString;
    m_sInitialString = copy;
  } else {
    delete[] m_sString;
    m_sString = copy;
  }
  // Every sprite is hidden so that glyphs beyond a shorter new text disappear. createFontChars
  // shows again the ones it reuses.
  if (m_pChildren != nullptr && m_pChildren->count() != 0) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
      if (child != nullptr) {
        child->setVisible(false);
      }
    }
  }
  createFontChars();
  // Only the `false` branch changes m_sString. updateLabel copies the initial text into it, wraps
  // it and aligns it.
  if (needUpdateLabel) {
    updateLabel();
  }
}

const char* CCLabelBMFont::getString() { return m_sInitialStringUTF8.c_str(); }

float CCLabelBMFont::getLetterPosXLeft(CCSprite* sp) {
  // For example, x 20, width 10, anchor 0.5 and label scale 2 give a left edge of 30.
  // getLetterPosXRight gives 50 for the same sprite.
  return sp->getPosition().x * m_fScaleX -
         (sp->getContentSize().width * m_fScaleX * sp->getAnchorPoint().x);
}

float CCLabelBMFont::getLetterPosXRight(CCSprite* sp) {
  return sp->getPosition().x * m_fScaleX +
         (sp->getContentSize().width * m_fScaleX * sp->getAnchorPoint().x);
}

void CCLabelBMFont::updateLabel() {
  // Lays out the unwrapped text first. Wrapping reads the resulting sprite positions.
  setString(m_sInitialString, false);

  if (m_fWidth > 0 && m_sString != nullptr) {
    const int stringLength = cc_wcslen(m_sString);
    std::vector<unsigned short> multiline;
    std::vector<unsigned short> lastWord;
    int line = 1;
    int i = 0;
    bool startLine = false, startWord = false;
    float startOfLine = -1, startOfWord = -1;
    int skip = 0;
    // Counts hidden leftover sprites too, which the loop passes over without moving `i`.
    const int childrenCount = static_cast<int>(getChildrenCount());
    // Tags never go beyond the longest text laid out so far plus the
    // children, so the search for the next child always ends.
    const int maxTag = stringLength + childrenCount + 1;
    CC_UNUSED_PARAM(line);

    // Ends the line after the word in progress: the word, trimmed, and a line
    // break go to the text; a new word and a new line begin.
    auto endLineAfterWord = [&] {
      cc_utf8_trim_ws(&lastWord);
      lastWord.push_back('\n');
      multiline.insert(multiline.end(), lastWord.begin(), lastWord.end());
      lastWord.clear();
      startWord = false;
      startLine = false;
      startOfWord = -1;
      startOfLine = -1;
    };

    for (int j = 0; j < childrenCount; ++j) {
      CCSprite* characterSprite = nullptr;
      int justSkipped = 0;
      // Looks for the next existing tag at or after j + skip. Tags are missing where the font had
      // no glyph.
      while (j + skip + justSkipped <= maxTag &&
             (characterSprite = static_cast<CCSprite*>(getChildByTag(j + skip + justSkipped))) ==
                 nullptr) {
        ++justSkipped;
      }
      if (characterSprite == nullptr) {
        break;
      }
      skip += justSkipped;

      // A hidden sprite is a leftover from a longer earlier text, so no character of m_sString is
      // used for it.
      if (!characterSprite->isVisible()) {
        continue;
      }
      if (i >= stringLength) {
        break;
      }
      unsigned short character = m_sString[i];

      // Whether the current line begins with this character.
      bool lineStartsHere = false;
      if (!startWord) {
        startOfWord = getLetterPosXLeft(characterSprite);
        startWord = true;
      }
      if (!startLine) {
        startOfLine = startOfWord;
        startLine = true;
        lineStartsHere = true;
      }

      // Only a line break moves `i` on by the tags skipped before it. A
      // character missing from the font has no sprite, so past one the text
      // index and the sprite walk drift apart. The drift is the documented
      // behaviour of this label and layouts are made against it; keep it.
      if (character == '\n') {
        endLineAfterWord();
        i += justSkipped;
        ++line;
        if (i >= stringLength) {
          break;
        }
        character = m_sString[i];
        lineStartsHere = false;
      }

      // A space ends the word: the word and the space move into the finished text, and the line
      // carries on.
      if (isspace_unicode(character)) {
        lastWord.push_back(character);
        multiline.insert(multiline.end(), lastWord.begin(), lastWord.end());
        lastWord.clear();
        startWord = false;
        startOfWord = -1;
        ++i;
        continue;
      }

      // For example, with a width of 100, a line starting at 0 and a right edge of 104, this
      // character overflows.
      if (getLetterPosXRight(characterSprite) - startOfLine > m_fWidth) {
        // With the flag off, the break goes before the current word. The finished text is trimmed
        // and ends with '\n'. The word keeps growing and its line now starts with it.
        if (!m_bLineBreakWithoutSpaces) {
          lastWord.push_back(character);
          const int found = static_cast<int>(cc_utf8_find_last_not_char(multiline, ' '));
          if (found != -1) {
            cc_utf8_trim_ws(&multiline);
          } else {
            multiline.clear();
          }
          if (!multiline.empty()) {
            multiline.push_back('\n');
          }
          ++line;
          startLine = false;
          startOfLine = -1;
          ++i;
        } else if (lineStartsHere) {
          // A character wider than the whole width alone on its line: it
          // stays there (breaking before it again would never end).
          lastWord.push_back(character);
          ++i;
        } else {
          // With the flag on, the line is closed before this character.
          endLineAfterWord();
          ++line;
          // The same sprite is examined again as the first character of the new line, since `skip`
          // is unchanged.
          --j;
        }
        continue;
      }
      lastWord.push_back(character);
      ++i;
    }
    multiline.insert(multiline.end(), lastWord.begin(), lastWord.end());
    unsigned short* text = newUtf16(multiline);
    // With `false`, the wrapped text is stored in m_sString and laid out again, so sprite tags
    // follow the new indices that include the inserted breaks.
    setString(text, false);
    delete[] text;
  }

  if (m_pAlignment != kCCTextAlignmentLeft && m_sString != nullptr) {
    int i = 0;
    int lineNumber = 0;
    const int strLen = cc_wcslen(m_sString);
    std::vector<unsigned short> lastLine;
    // Includes the terminator, so the last line is closed too.
    for (int ctr = 0; ctr <= strLen; ++ctr) {
      if (m_sString[ctr] == '\n' || m_sString[ctr] == 0) {
        const int lineLength = static_cast<int>(lastLine.size());
        if (lineLength == 0) {
          ++lineNumber;
          continue;
        }
        // `i` counts the characters of earlier lines and `lineNumber` counts the '\n's passed, so
        // their sum is a string index. For example, "ab\ncd" gives the second line i 2, length 2
        // and lineNumber 1, so the index is 4, which is 'd'.
        const int index = i + lineLength - 1 + lineNumber;
        CCSprite* lastChar = static_cast<CCSprite*>(getChildByTag(index));
        if (lastChar != nullptr) {
          // The line ends at the right edge of its last sprite.
          const float lineWidth =
              lastChar->getPosition().x + lastChar->getContentSize().width / 2.0f;
          float shift = 0;
          if (m_pAlignment == kCCTextAlignmentCenter) {
            // For example, content width 100 and line width 60 shift a centred line by 20 and a
            // right-aligned line by 40.
            shift = getContentSize().width / 2.0f - lineWidth / 2.0f;
          } else if (m_pAlignment == kCCTextAlignmentRight) {
            shift = getContentSize().width - lineWidth;
          }
          if (shift != 0) {
            for (int k = 0; k < lineLength; ++k) {
              CCSprite* sp = static_cast<CCSprite*>(getChildByTag(i + k + lineNumber));
              if (sp != nullptr) {
                sp->setPosition(sp->getPosition() + CCPoint(shift, 0));
              }
            }
          }
        }
        i += lineLength;
        ++lineNumber;
        lastLine.clear();
        continue;
      }
      lastLine.push_back(m_sString[ctr]);
    }
  }
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
  m_pAlignment = alignment;
  // Each of these setters runs the whole layout again: raw text, wrapping, then alignment.
  updateLabel();
}

void CCLabelBMFont::setWidth(float width) {
  m_fWidth = width;
  updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  m_bLineBreakWithoutSpaces = breakWithoutSpace;
  updateLabel();
}

void CCLabelBMFont::setScale(float scale) {
  CCSpriteBatchNode::setScale(scale);
  updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX) {
  CCSpriteBatchNode::setScaleX(scaleX);
  updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY) {
  CCSpriteBatchNode::setScaleY(scaleY);
  updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point) {
  // An unchanged anchor point skips the relayout.
  if (!point.equals(m_obAnchorPoint)) {
    CCSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
  }
}

void CCLabelBMFont::setFntFile(const char* fntFile) {
  // The same name returns early, so the font is not reloaded.
  if (fntFile == nullptr || m_sFntFile == fntFile) {
    return;
  }
  CCBMFontConfiguration* config = FNTConfigLoadFile(fntFile);
  if (config == nullptr) {
    return;  // keeps the current font
  }
  m_sFntFile = fntFile;
  config->retain();
  CC_SAFE_RELEASE(m_pConfiguration);
  m_pConfiguration = config;
  setTexture(CCTextureCache::sharedTextureCache()->addImage(m_pConfiguration->getAtlasName()));
  createFontChars();
}

// --- colour and opacity ---

// The cascade is the one every node with its own colour and opacity uses
// (base_nodes/CCRGBACascade.h): the same truncation everywhere.
void CCLabelBMFont::setColor(const ccColor3B& color) {
  m_tDisplayedColor = m_tRealColor = color;
  // With cascading off, displayed and real colour stay equal and the children are not updated
  // here.
  if (m_bCascadeColorEnabled) {
    updateDisplayedColor(ccCascadedColorFrom(m_pParent));
  }
}

void CCLabelBMFont::setOpacity(GLubyte opacity) {
  m_cDisplayedOpacity = m_cRealOpacity = opacity;
  if (m_bCascadeOpacityEnabled) {
    updateDisplayedOpacity(ccCascadedOpacityFrom(m_pParent));
  }
}

void CCLabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
  m_bIsOpacityModifyRGB = isOpacityModifyRGB;
  // Sprites created later take the flag in createFontChars.
  if (m_pChildren != nullptr) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      CCRGBAProtocol* child = dynamic_cast<CCRGBAProtocol*>(m_pChildren->objectAtIndex(i));
      if (child != nullptr) {
        child->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
      }
    }
  }
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity) {
  // The displayed opacity is derived from the real opacity and the parent's opacity, then passed
  // to every child.
  m_cDisplayedOpacity = ccScaleOpacity(m_cRealOpacity, parentOpacity);
  ccPassOpacityToChildren(m_pChildren, m_cDisplayedOpacity);
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
  m_tDisplayedColor = ccScaleColor(m_tRealColor, parentColor);
  ccPassColorToChildren(m_pChildren, m_tDisplayedColor);
}

NS_CC_END

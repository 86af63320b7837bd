#pragma once
// One image inside a texture: its rectangle, whether it is stored rotated by
// 90 degrees, and how it was trimmed (the offset of the trimmed image's
// centre from the untrimmed one's, and the untrimmed size). Every value is
// kept in pixels and in points (pixels / the director's content scale
// factor, taken at initialisation).

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCTexture2D;

class CCSpriteFrame : public CCObject {
 public:
  CCSpriteFrame();
  ~CCSpriteFrame() override;

  /// `rect` in points; the texture is loaded from `filename` when asked for.
  static CCSpriteFrame* create(const char* filename, const CCRect& rect);
  /// `rect` in points.
  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  /// Pixel values: rectangle, offset and untrimmed size.
  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                          const CCPoint& offset, const CCSize& originalSize);

  /// `rect` in points: not rotated, no offset, untrimmed size = the rect's.
  bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
  bool initWithTextureFilename(const char* filename, const CCRect& rect);
  /// Pixel values.
  bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                       const CCPoint& offset, const CCSize& originalSize);
  bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                               const CCPoint& offset, const CCSize& originalSize);

  /// A new frame (one reference) with the same values and texture.
  CCObject* copyWithZone(CCZone* pZone) override;

  /// The texture when set; otherwise the texture cache's texture of the
  /// file name (looked up on each call), or null.
  CCTexture2D* getTexture();
  void setTexture(CCTexture2D* texture);

  /// Points.
  const CCRect& getRect() const { return m_obRect; }
  const CCRect& getRectInPixels() const { return m_obRectInPixels; }
  bool isRotated() const { return m_bRotated; }
  /// Points.
  const CCPoint& getOffset() const { return m_obOffset; }
  const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
  /// Points.
  const CCSize& getOriginalSize() const { return m_obOriginalSize; }
  const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
  const std::string& getTextureFilename() const { return m_strTextureFilename; }

 protected:
  CCPoint m_obOffset;
  CCSize m_obOriginalSize;
  CCRect m_obRectInPixels;
  bool m_bRotated;
  CCRect m_obRect;
  CCPoint m_obOffsetInPixels;
  CCSize m_obOriginalSizeInPixels;
  CCTexture2D* m_pobTexture;
  std::string m_strTextureFilename;
};

NS_CC_END

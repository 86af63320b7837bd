#pragma once
// Reader of ETC (.pkm) textures. This platform uploads no ETC data: every
// file is refused, and a texture cache asking for one gets nothing.

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCTextureETC : public CCObject {
 public:
  CCTextureETC();
  ~CCTextureETC() override;

  /// Always false here; nothing is read.
  bool initWithFile(const char* file);

  GLuint getName() const { return m_uName; }
  unsigned int getWidth() const { return m_uWidth; }
  unsigned int getHeight() const { return m_uHeight; }

 protected:
  GLuint m_uName;
  unsigned int m_uWidth;
  unsigned int m_uHeight;
};

NS_CC_END

#pragma once
// Redirects drawing into a texture through a frame-buffer object.

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCTexture2D;

/// Owns one frame-buffer object. grab() attaches a texture to it; between
/// beforeRender() and afterRender() drawing lands in that texture, cleared to
/// transparent black, and the previous binding and clear colour come back
/// afterwards.
class CCGrabber : public CCObject {
 public:
  CCGrabber();
  ~CCGrabber() override;

  /// Attaches the texture; false (logged) when the frame buffer is then not
  /// complete, so nothing would be drawn into it.
  bool grab(CCTexture2D* pTexture);
  void beforeRender(CCTexture2D* pTexture);
  void afterRender(CCTexture2D* pTexture);

  GLuint getFramebuffer() const { return m_FBO; }

 protected:
  GLuint m_FBO;
  GLint m_oldFBO;
  GLfloat m_oldClearColor[4];
};

NS_CC_END

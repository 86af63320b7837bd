/*
 * Wraps one frame-buffer object for rendering into a texture. grab attaches the texture and checks
 * completeness. beforeRender and afterRender bracket the drawing, saving and then restoring the
 * previous frame-buffer binding and clear colour. Batched quads are flushed before every binding
 * change, so each lands in the buffer that was bound when it was queued.
 */
#include "effects/CCGrabber.h"

#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"
#include "shaders/ccQuadBatch.h"

NS_CC_BEGIN

CCGrabber::CCGrabber() : m_FBO(0), m_oldFBO(0), m_oldClearColor{0, 0, 0, 0} {
  glGenFramebuffers(1, &m_FBO);
}

CCGrabber::~CCGrabber() { glDeleteFramebuffers(1, &m_FBO); }

// A null texture attaches nothing, so the status check fails and grab returns false; either way
// the previous binding is restored.
bool CCGrabber::grab(CCTexture2D* pTexture) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         pTexture ? pTexture->getName() : 0, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    CCLog("grid: the grab frame buffer is incomplete (status 0x%x)", status);
    return false;
  }
  return true;
}

void CCGrabber::beforeRender(CCTexture2D* pTexture) {
  CC_UNUSED_PARAM(pTexture);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
  // The clear colour is saved so afterRender can put it back after this clear to transparent
  // black.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
  glClearColor(0, 0, 0, 0);
  ccQuadBatchFlush();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D* pTexture) {
  CC_UNUSED_PARAM(pTexture);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
  glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

NS_CC_END

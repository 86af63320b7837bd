/*
 * Makes an off-screen colour texture, with an optional depth or depth-stencil buffer, on a frame
 * buffer object, and shows it through a child sprite. Drawing lands in it only between begin (or
 * beginWithClear) and end. begin saves both matrix stacks and the bound frame buffer, then sets
 * the viewport and projection for the texture and binds its frame buffer; end restores all of
 * them. Each frame buffer switch is preceded by ccQuadBatchFlush, so batched quads reach the
 * target they were drawn for.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <cstdlib>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "effects/CCGrid.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/mat4.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"
#include "shaders/ccQuadBatch.h"

#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif

NS_CC_BEGIN

namespace {

bool hasQcomExtension() {
  return CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_QCOM");
}

}  // namespace

CCRenderTexture::CCRenderTexture()
    : m_pSprite(nullptr),
      m_uFBO(0),
      m_uDepthRenderBufffer(0),
      m_nOldFBO(0),
      m_pTexture(nullptr),
      m_pTextureCopy(nullptr),
      m_ePixelFormat(kCCTexture2DPixelFormat_RGBA8888) {}

CCRenderTexture::~CCRenderTexture() {
  CC_SAFE_RELEASE(m_pSprite);
  CC_SAFE_RELEASE(m_pTextureCopy);
  if (m_uFBO) {
    glDeleteFramebuffers(1, &m_uFBO);
  }
  if (m_uDepthRenderBufffer) {
    glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
  }
}

CCRenderTexture* CCRenderTexture::create(int w, int h) {
  return create(w, h, kCCTexture2DPixelFormat_RGBA8888, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat) {
  return create(w, h, eFormat, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat,
                                         GLuint uDepthStencilFormat) {
  CCRenderTexture* pRet = new CCRenderTexture();
  if (pRet->initWithWidthAndHeight(w, h, eFormat, uDepthStencilFormat)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat,
                                             GLuint uDepthStencilFormat) {
  // Sizes are in points: 100x50 at a scale factor of 2 gives 200x100 pixels, and a side that
  // rounds to 0 pixels fails.
  const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
  const int pw = static_cast<int>(static_cast<float>(w) * scale);
  const int ph = static_cast<int>(static_cast<float>(h) * scale);
  if (pw <= 0 || ph <= 0) {
    CCLog("render texture: a size of %dx%d cannot be drawn into", w, h);
    return false;
  }

  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

  unsigned int powW = static_cast<unsigned int>(pw);
  unsigned int powH = static_cast<unsigned int>(ph);
  // Without NPOT support each side rounds up to a power of two (200 becomes 256); the content size
  // stays 200, so only the used part is shown.
  if (!CCConfiguration::sharedConfiguration()->supportsNPOT()) {
    powW = static_cast<unsigned int>(ccNextPOT(powW));
    powH = static_cast<unsigned int>(ccNextPOT(powH));
  }

  // Zeroed, 4 bytes per pixel, so the texture starts fully transparent; the same buffer feeds the
  // copy texture and is freed on every exit.
  void* data = calloc(static_cast<size_t>(powW) * powH, 4);
  if (data == nullptr) {
    CCLog("render texture: not enough memory for %ux%u pixels", powW, powH);
    return false;
  }
  const CCSize contentSize(static_cast<float>(pw), static_cast<float>(ph));
  m_ePixelFormat = eFormat;
  m_pTexture = new CCTexture2D();
  if (!m_pTexture->initWithData(data, m_ePixelFormat, powW, powH, contentSize)) {
    CCLog("render texture: the texture could not be made");
    free(data);
    CC_SAFE_RELEASE_NULL(m_pTexture);
    return false;
  }

  GLint oldRBO = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

  // When the configuration reports the GL_QCOM extension, a second texture of the same size is
  // made, and begin clears it.
  if (hasQcomExtension()) {
    m_pTextureCopy = new CCTexture2D();
    if (!m_pTextureCopy->initWithData(data, m_ePixelFormat, powW, powH, contentSize)) {
      CCLog("render texture: the texture copy could not be made");
      free(data);
      CC_SAFE_RELEASE_NULL(m_pTexture);
      return false;
    }
  }

  glGenFramebuffers(1, &m_uFBO);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(),
                         0);

  // A non-zero format adds a renderbuffer of the texture's size as the depth attachment; the
  // combined depth-stencil format also attaches it as the stencil.
  if (uDepthStencilFormat != 0) {
    glGenRenderbuffers(1, &m_uDepthRenderBufffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
    glRenderbufferStorage(GL_RENDERBUFFER, uDepthStencilFormat, static_cast<GLsizei>(powW),
                          static_cast<GLsizei>(powH));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              m_uDepthRenderBufffer);
    if (uDepthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                m_uDepthRenderBufffer);
    }
  }

  // Drawing into an incomplete frame buffer would silently draw nothing.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The earlier renderbuffer and frame buffer are rebound before the status is acted on, so a
  // failure still leaves those bindings as they were.
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    CCLog("render texture: the frame buffer is incomplete (status 0x%x)", status);
    free(data);
    CC_SAFE_RELEASE_NULL(m_pTexture);
    return false;
  }

  m_pTexture->setAliasTexParameters();

  // setSprite retains the sprite; m_pTexture stays a plain pointer that is valid while the sprite
  // keeps the texture.
  setSprite(CCSprite::createWithTexture(m_pTexture));
  m_pTexture->release();  // the sprite holds it
  // The frame buffer fills the texture bottom row first, so the sprite is mirrored on y to show it
  // upright.
  m_pSprite->setScaleY(-1);
  ccBlendFunc blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  m_pSprite->setBlendFunc(blend);

  addChild(m_pSprite);
  free(data);
  return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite) {
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(m_pSprite);
  m_pSprite = sprite;
}

// Both stacks are pushed so end can pop them back.
void CCRenderTexture::begin() {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();

  CCDirector* director = CCDirector::sharedDirector();
  director->setProjection(director->getProjection());

  const CCSize texSize = m_pTexture->getContentSizeInPixels();
  const CCSize size = director->getWinSizeInPixels();
  // The director's projection is scaled by the window-to-texture ratio, so content keeps its
  // on-screen pixel size: a 960-pixel window and a 480-pixel texture give ratio 2, so node x 0 to
  // 480 fills the texture.
  const float widthRatio = size.width / texSize.width;
  const float heightRatio = size.height / texSize.height;
  ccQuadBatchFlush();
  glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));

  kmMat4 orthoMatrix;
  kmMat4OrthographicProjection(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio,
                               -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
  kmGLMultMatrix(&orthoMatrix);

  // Read again here so end returns to whatever frame buffer was bound when begin ran.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

  // The copy is attached and its colour and depth cleared, then the real texture is attached
  // again, so drawing still lands in m_pTexture.
  if (m_pTextureCopy) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_pTextureCopy->getName(), 0);
    ccQuadBatchFlush();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_pTexture->getName(), 0);
  }
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

// Only the buffers named in flags are cleared, and only their clear values are saved and restored
// afterwards.
void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue,
                                     int stencilValue, GLbitfield flags) {
  begin();

  GLfloat clearColor[4] = {0, 0, 0, 0};
  GLfloat depthClearValue = 0;
  GLint stencilClearValue = 0;
  if (flags & GL_COLOR_BUFFER_BIT) {
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glClearColor(r, g, b, a);
  }
  if (flags & GL_DEPTH_BUFFER_BIT) {
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClearValue);
    glClearDepthf(depthValue);
  }
  if (flags & GL_STENCIL_BUFFER_BIT) {
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClearValue);
    glClearStencil(stencilValue);
  }

  ccQuadBatchFlush();
  glClear(flags);

  if (flags & GL_COLOR_BUFFER_BIT) {
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
  }
  if (flags & GL_DEPTH_BUFFER_BIT) {
    glClearDepthf(depthClearValue);
  }
  if (flags & GL_STENCIL_BUFFER_BIT) {
    glClearStencil(stencilClearValue);
  }
}

// Flushes so batched quads reach the texture before the old frame buffer is bound; then the
// director's viewport returns and the stacks are popped.
void CCRenderTexture::end() {
  ccQuadBatchFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
  CCDirector::sharedDirector()->setViewport();
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPopMatrix();
}

// Visits only the sprite, inside this node's transform and any active grid effect, then resets the
// order of arrival to 0.
void CCRenderTexture::visit() {
  if (!m_bVisible) {
    return;
  }
  kmGLPushMatrix();
  const bool gridActive = m_pGrid && m_pGrid->isActive();
  if (gridActive) {
    m_pGrid->beforeDraw();
    transformAncestors();
  }
  transform();
  m_pSprite->visit();
  draw();
  if (gridActive) {
    m_pGrid->afterDraw(this);
  }
  kmGLPopMatrix();
  m_uOrderOfArrival = 0;
}

void CCRenderTexture::draw() {
  // The content is made between begin() and end().
}

NS_CC_END

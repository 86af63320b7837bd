#pragma once
// A node that draws into its own texture: between begin() and end() every
// visit lands in the texture, which a sprite child then shows.

#include <GLES2/gl2.h>

#include "base_nodes/CCNode.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCPixelConvert.h"

NS_CC_BEGIN

class CCSprite;
class CCTexture2D;

/// begin/end pairs must not nest. After end() the frame buffer, viewport,
/// both matrix stacks and the clear colour are as they were before begin().
class CCRenderTexture : public CCNode {
 public:
  CCRenderTexture();
  ~CCRenderTexture() override;

  /// RGBA8888 without a depth buffer. Null (logged) when the pixels cannot
  /// be allocated or the frame buffer is not usable.
  static CCRenderTexture* create(int w, int h);
  static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
  static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat,
                                 GLuint uDepthStencilFormat);
  bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat,
                              GLuint uDepthStencilFormat = 0);

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                      GLbitfield flags);
  void end();

  /// Draws the sprite only; the node's other children are not drawn.
  void visit() override;
  void draw() override;

  virtual CCSprite* getSprite() { return m_pSprite; }
  virtual void setSprite(CCSprite* sprite);

  CCTexture2D* getTexture() { return m_pTexture; }

 protected:
  CCSprite* m_pSprite;
  GLuint m_uFBO;
  GLuint m_uDepthRenderBufffer;
  GLint m_nOldFBO;
  CCTexture2D* m_pTexture;
  CCTexture2D* m_pTextureCopy;
  CCTexture2DPixelFormat m_ePixelFormat;
};

NS_CC_END

#include "Ext/webview/CCWebViewImpl.h"

#include "Ext/webview/CCWebViewImplLinux.h"

using namespace engine2d;

NS_CC_EXT_BEGIN

CCWebViewImpl::CCWebViewImpl(const CCPoint& worldPoint, const CCSize& size, CCNode* host,
                             const CCPoint& corner) {
  CCEGLView* glView = CCEGLView::sharedOpenGLView();
  const float scaleX = glView != nullptr ? glView->getScaleX() : 1;
  const float scaleY = glView != nullptr ? glView->getScaleY() : 1;
  const CCRect viewport = glView != nullptr ? glView->getViewPortRect() : CCRect(0, 0, 0, 0);
  const float viewHeight = glView != nullptr ? glView->getFrameSize().height : 0;
  // Pixels to points when the game runs at twice the point density.
  const bool retina = CCDirector::sharedDirector()->getContentScaleFactor() == 2.0f;

  CCWebViewImplLinux::Frame frame;
  frame.width = size.width * scaleX;
  frame.height = size.height * scaleY;
  if (retina) {
    frame.width /= 2;
    frame.height /= 2;
  }
  m_view = CCWebViewImplLinux::create(frame, host, corner, size);
  m_view->retain();
  // The game's coordinates grow upward from the bottom, the window's
  // downward from the top: the page's top-left corner lands on the point.
  float x = worldPoint.x * scaleX + viewport.origin.x;
  float y = viewHeight - (worldPoint.y * scaleY + viewport.origin.y);
  if (retina) {
    x /= 2;
    y /= 2;
  }
  m_view->setFrameOrigin(x, y);
}

CCWebViewImpl::~CCWebViewImpl() {
  m_view->removeFromSuperview();
  m_view->release();
}

void CCWebViewImpl::loadUrl(const char* url) { m_view->loadRequest(url != nullptr ? url : ""); }

void CCWebViewImpl::setVisible(bool visible) { m_view->setHidden(!visible); }

NS_CC_EXT_END

/*
 * Builds the web-view node, which owns its platform half and forwards page loads and visibility to
 * it. The constructor joins the parent before placing the page, so the corner's world position
 * takes the parent's transform into account.
 */
#include "Ext/webview/CCWebView.h"

#include "Ext/webview/CCWebViewImpl.h"

using namespace engine2d;

NS_CC_EXT_BEGIN

CCWebView* CCWebView::create(const CCPoint& position, const CCSize& size, CCNode* parent,
                             const CCPoint& corner) {
  CCWebView* view = new CCWebView(position, size, parent, corner);
  view->setContentSize(size);
  if (!view->init()) {
    // The constructor may already have handed the node to a parent, so it is detached before this
    // release.
    if (view->getParent() != nullptr) view->removeFromParentAndCleanup(true);
    view->release();
    return nullptr;
  }
  view->autorelease();
  return view;
}

CCWebView::CCWebView(const CCPoint& position, const CCSize& size, CCNode* parent,
                     const CCPoint& corner) {
  if (parent != nullptr) parent->addChild(this);
  setPosition(position);
  setContentSize(size);
  CCPoint anchor(0, size.height);
  if (!corner.equals(CCPoint(0, 0))) anchor = corner;
  m_impl = new CCWebViewImpl(convertToWorldSpace(anchor), size, this, anchor);
}

CCWebView::~CCWebView() { delete m_impl; }

bool CCWebView::init() { return true; }

void CCWebView::loadUrl(const char* url) {
  if (m_impl != nullptr) m_impl->loadUrl(url);
}

void CCWebView::setVisible(bool visible) {
  CCNode::setVisible(visible);
  if (m_impl != nullptr) m_impl->setVisible(visible);
}

NS_CC_EXT_END

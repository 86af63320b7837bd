#pragma once
// The platform half of the web view: places the page view in the game
// view's terms and owns it.

#include "engine2d.h"

NS_CC_EXT_BEGIN

class CCWebViewImplLinux;

class CCWebViewImpl {
 public:
  /// `worldPoint` is where the page's top-left corner goes (world space),
  /// `size` the node's size; `host` draws the page (the web view node) and
  /// `corner` is the same point in the host's space.
  CCWebViewImpl(const ::engine2d::CCPoint& worldPoint, const ::engine2d::CCSize& size,
                ::engine2d::CCNode* host, const ::engine2d::CCPoint& corner);
  ~CCWebViewImpl();
  CCWebViewImpl(const CCWebViewImpl&) = delete;
  CCWebViewImpl& operator=(const CCWebViewImpl&) = delete;

  void loadUrl(const char* url);
  void setVisible(bool visible);

  CCWebViewImplLinux* getPlatformView() const { return m_view; }

 private:
  CCWebViewImplLinux* m_view = nullptr;
};

NS_CC_EXT_END

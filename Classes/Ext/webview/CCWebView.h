#pragma once
// A web page inside a rectangle of a dialog. The page view lies over the
// game's view at the node's screen position, with its top-left corner on
// the node's top-left corner (or on the corner point given). It takes
// touches only once a page has loaded; a page that fails to load shows the
// "Network Error" alert. A dialog closes the page by removing the node.

#include <string>

#include "engine2d.h"

NS_CC_EXT_BEGIN

class CCWebViewImpl;

class CCWebView : public ::engine2d::CCNode {
 public:
  /// Adds the node to `parent` at `position` with `size`; null when init
  /// fails. A `corner` other than (0, 0) replaces the top-left corner
  /// (0, size height) as the point, in the node's space, where the page's
  /// top-left corner goes.
  static CCWebView* create(const ::engine2d::CCPoint& position, const ::engine2d::CCSize& size,
                           ::engine2d::CCNode* parent, const ::engine2d::CCPoint& corner);
  ~CCWebView() override;
  bool init() override;

  void loadUrl(const char* url);
  /// The node's and the page view's visibility.
  void setVisible(bool visible) override;

  CCWebViewImpl* getImpl() const { return m_impl; }

 private:
  CCWebView(const ::engine2d::CCPoint& position, const ::engine2d::CCSize& size,
            ::engine2d::CCNode* parent, const ::engine2d::CCPoint& corner);

  CCWebViewImpl* m_impl = nullptr;
};

NS_CC_EXT_END

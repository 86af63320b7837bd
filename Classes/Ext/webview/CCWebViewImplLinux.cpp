/*
 * Implements the Linux page view as a touch delegate that paints fetched HTML into a sprite under
 * the host node. loadRequest cancels any running load, advances a generation counter and sends a
 * GET whose answer reaches onPageLoaded through a separate loader; answers from older generations
 * or after teardown are dropped. A loaded page is laid out at the view's pixel width, and repaint
 * with showScrolled keeps a painted band around the scroll position and shows the view's window of
 * it. Drags scroll; taps follow links.
 */
#include "Ext/webview/CCWebViewImplLinux.h"

#include <SDL.h>

#include <algorithm>

#include "Ext/webview/TKPageRenderer.h"
#include "platform/linux/CCEGLView.h"

using namespace engine2d;

NS_CC_EXT_BEGIN

/// The HTTP target of one page load: the request keeps it alive, the view
/// forgets it (and it the view) when a newer load starts or the view goes.
class CCWebViewPageLoader : public CCObject {
 public:
  CCWebViewPageLoader(CCWebViewImplLinux* view, int generation)
      : view(view), generation(generation) {}
  void onResponse(CCHttpClient*, CCHttpResponse* response) {
    if (view != nullptr) view->onPageLoaded(generation, response);
  }
  CCWebViewImplLinux* view;
  // The view's load counter when this loader was made; onPageLoaded drops the response unless it
  // still matches.
  int generation;
};

namespace {

int s_alerts = 0;

bool isWebUrl(const std::string& url) {
  return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

}  // namespace

CCWebViewImplLinux* CCWebViewImplLinux::create(const Frame& frame, CCNode* host,
                                               const CCPoint& corner, const CCSize& size) {
  CCWebViewImplLinux* view = new CCWebViewImplLinux();
  // Autoreleased here; CCWebViewImpl retains it to keep it.
  view->autorelease();
  view->m_frame = frame;
  view->m_frame.x = view->m_frame.y = 0;
  view->m_size = size;
  view->m_renderer.reset(new TillKeep::TKPageRenderer());
  CCEGLView* glView = CCEGLView::sharedOpenGLView();
  // Pixels per point for the page, 1 without a GL view or with a non-positive scale.
  view->m_pixelScale = glView != nullptr && glView->getScaleX() > 0 ? glView->getScaleX() : 1;
  // A clear, transparent view until a page is painted.
  view->m_page = CCSprite::create();
  view->m_page->retain();
  view->m_page->setAnchorPoint(CCPoint(0, 1));
  view->m_page->setPosition(corner);
  if (host != nullptr) host->addChild(view->m_page, 1000);
  // Over the game's view: before every layer of the game, swallowing.
  if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
    touches->addTargetedDelegate(view, -1000, true);
  }
  return view;
}

CCWebViewImplLinux::~CCWebViewImplLinux() {
  // A response still in flight then finds no view and is ignored.
  if (m_loader != nullptr) {
    m_loader->view = nullptr;
    m_loader->release();
  }
  CC_SAFE_RELEASE(m_page);
}

void CCWebViewImplLinux::removeFromSuperview() {
  if (!m_onScreen) return;
  m_onScreen = false;
  if (m_loader != nullptr) m_loader->view = nullptr;
  if (m_page != nullptr && m_page->getParent() != nullptr) {
    m_page->removeFromParentAndCleanup(true);
  }
  // After the director has ended there is no dispatcher holding the view.
  if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
    touches->removeDelegate(this);
  }
}

void CCWebViewImplLinux::setFrameOrigin(float x, float y) {
  m_frame.x = x;
  m_frame.y = y;
}

void CCWebViewImplLinux::setHidden(bool hidden) {
  m_hidden = hidden;
  if (m_page != nullptr) m_page->setVisible(!hidden);
}

const std::string& CCWebViewImplLinux::getTitle() const { return m_renderer->getTitle(); }

int CCWebViewImplLinux::getPageHeight() const { return m_renderer->getPageHeight(); }

void CCWebViewImplLinux::loadRequest(const std::string& url) {
  if (m_loading) webViewDidFailLoadWithError(kCancelledError);
  if (m_loader != nullptr) {
    m_loader->view = nullptr;
    m_loader->release();
    m_loader = nullptr;
  }
  m_url = url;
  // Moved on even for a rejected URL, so any older response becomes stale.
  ++m_generation;
  // Touches stay off until a load finishes; a failed load leaves them off.
  m_interaction = false;
  if (!isWebUrl(url)) {
    // Only web pages: other schemes (files, scripts) are not loaded.
    webViewDidFailLoadWithError(-1);
    return;
  }
  m_loading = true;
  webViewDidStartLoad();
  // The request's target is this loader, not the view, so the view may go while the request runs.
  CCWebViewPageLoader* loader = new CCWebViewPageLoader(this, m_generation);
  m_loader = loader;
  CCHttpRequest* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpGet);
  request->setUrl(url.c_str());
  request->setResponseCallback(loader, httpresponse_selector(CCWebViewPageLoader::onResponse));
  CCHttpClient::getInstance()->send(request);
  request->release();
}

void CCWebViewImplLinux::onPageLoaded(int generation, CCHttpResponse* response) {
  if (generation != m_generation || !m_loading) return;
  m_loading = false;
  std::vector<char>* body = response != nullptr ? response->getResponseData() : nullptr;
  // Missing, failed or over-1 MiB responses fail with the HTTP status when nonzero, else -1.
  if (response == nullptr || !response->isSucceed() || body->size() > kMaxPageBytes) {
    const int code = response != nullptr && response->getResponseCode() != 0
                         ? static_cast<int>(response->getResponseCode())
                         : -1;
    webViewDidFailLoadWithError(code);
    return;
  }
  const std::string html(body->begin(), body->end());
  // At least 1 each way: a 300x200-point view at scale 1.5 gives 450x300 pixels.
  m_pixelsWide = std::max(1, static_cast<int>(m_size.width * m_pixelScale));
  m_pixelsHigh = std::max(1, static_cast<int>(m_size.height * m_pixelScale));
  if (!m_renderer->load(html, m_url, m_pixelsWide, m_pixelScale)) {
    webViewDidFailLoadWithError(-2);
    return;
  }
  m_scrollY = 0;
  repaint();
  showScrolled();
  webViewDidFinishLoad();
}

void CCWebViewImplLinux::repaint() {
  const int pageHigh = getPageHeight();
  // Band height is the page height capped at kMaxPaintedRows but never below the view: a 600-row
  // view on a 10000-row page gets 4096, on a 400-row page 600.
  m_paintedHigh = std::max(m_pixelsHigh, std::min(pageHigh, kMaxPaintedRows));
  // The window in the middle of the painted part, which stays on the page.
  const int spare = m_paintedHigh - m_pixelsHigh;
  // Centres the view in the band, clamped to the page: scroll 5000, band 4096 and view 600 give
  // spare 3496 and top 5000 - 1748 = 3252.
  m_paintedTop = std::max(0, std::min(std::max(0, pageHigh - m_paintedHigh), m_scrollY - spare / 2));
  m_pixels = m_renderer->paint(m_pixelsWide, m_paintedHigh, m_paintedTop);
  ++m_paints;
  // Released either way; if initWithData fails the sprite keeps its previous texture.
  CCTexture2D* texture = new CCTexture2D();
  if (texture->initWithData(m_pixels.data(), kCCTexture2DPixelFormat_RGBA8888, m_pixelsWide,
                            m_paintedHigh, CCSize(m_pixelsWide, m_paintedHigh))) {
    m_page->setTexture(texture);
  }
  texture->release();
}

void CCWebViewImplLinux::showScrolled() {
  // Repaints before the first paint or when the view's rows leave the painted band.
  if (m_paints == 0 || m_scrollY < m_paintedTop ||
      m_scrollY + m_pixelsHigh > m_paintedTop + m_paintedHigh) {
    repaint();
  }
  CCTexture2D* texture = m_page->getTexture();
  if (texture == nullptr) return;
  // Texture pixels to points, as the texture's content size has them.
  const float toPoints = m_pixelsWide > 0 ? texture->getContentSize().width / m_pixelsWide : 1;
  // With top 3252 and scroll 5000 the rect starts 1748 rows into the band.
  m_page->setTextureRect(CCRect(0, (m_scrollY - m_paintedTop) * toPoints,
                                m_pixelsWide * toPoints, m_pixelsHigh * toPoints));
  const float w = m_page->getContentSize().width;
  const float h = m_page->getContentSize().height;
  if (w > 0 && h > 0) {
    m_page->setScaleX(m_size.width / w);
    m_page->setScaleY(m_size.height / h);
  }
}

void CCWebViewImplLinux::webViewDidStartLoad() {}

void CCWebViewImplLinux::webViewDidFinishLoad() { m_interaction = true; }

void CCWebViewImplLinux::webViewDidFailLoadWithError(int code) {
  m_loading = false;
  // A superseded load ends silently; every other code shows the alert.
  if (code == kCancelledError) return;
  showAlert("Network Error", "Unable to load the page. Please keep network connection.", "OK");
}

void CCWebViewImplLinux::showAlert(const char* title, const char* message, const char*) {
  ++s_alerts;
  CCEGLView* glView = CCEGLView::sharedOpenGLView();
  // With no window the alert is only logged, as it is when SDL cannot show the box.
  if (glView == nullptr || glView->isHeadless()) {
    CCLog("%s: %s", title, message);
    return;
  }
  SDL_Window* window = SDL_GetWindowFromID(glView->getWindowID());
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, window) != 0) {
    CCLog("%s: %s", title, message);
  }
}

int CCWebViewImplLinux::getAlertCount() { return s_alerts; }

bool CCWebViewImplLinux::pagePoint(CCTouch* touch, CCPoint* pixels) const {
  // The page sprite follows its node (a dialog's open effect, a move), so
  // the touch is placed on it as it is now, not on the frame it was made at.
  if (m_page == nullptr || m_pixelsWide <= 0 || m_pixelsHigh <= 0) return false;
  const CCSize size = m_page->getContentSize();
  if (size.width <= 0 || size.height <= 0) return false;
  // Page pixels count down from the top: a 300x200-point sprite, a 450x300-pixel view and a touch
  // at local (150, 50) give (225, 225).
  const CCPoint local = m_page->convertToNodeSpace(touch->getLocation());
  *pixels = CCPoint(local.x * m_pixelsWide / size.width,
                    (size.height - local.y) * m_pixelsHigh / size.height);
  // The point is set even when this returns false, which drags off the page rely on; the right and
  // top edges count as off.
  return local.x >= 0 && local.x < size.width && local.y >= 0 && local.y < size.height;
}

bool CCWebViewImplLinux::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // Declines the touch while off screen, hidden, not interactive or under any invisible ancestor.
  if (!m_onScreen || m_hidden || !m_interaction || m_page == nullptr) return false;
  for (CCNode* n = m_page; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  CCPoint p;
  if (!pagePoint(touch, &p)) return false;
  m_touchStart = touch->getLocation();
  m_touchLast = p;
  m_touchMoved = false;
  return true;
}

void CCWebViewImplLinux::ccTouchMoved(CCTouch* touch, CCEvent*) {
  const CCPoint d = touch->getLocation() - m_touchStart;
  // A drag starts once the finger is 8 world points from where it went down; after that every move
  // scrolls.
  if (!m_touchMoved && d.x * d.x + d.y * d.y < 64) return;
  m_touchMoved = true;
  CCPoint p;
  pagePoint(touch, &p);  // off the page too: the drag goes on
  // Moving the finger up lowers the page y, so a positive dy scrolls further down the page.
  const int dy = static_cast<int>(m_touchLast.y - p.y);
  m_touchLast = p;
  const int maxScroll = std::max(0, getPageHeight() - m_pixelsHigh);
  // Clamped to 0..page height minus view height, so a page shorter than the view never scrolls.
  const int scroll = std::max(0, std::min(maxScroll, m_scrollY + dy));
  if (scroll != m_scrollY) {
    m_scrollY = scroll;
    showScrolled();
  }
}

void CCWebViewImplLinux::ccTouchEnded(CCTouch* touch, CCEvent*) {
  // Only a touch that never became a drag counts as a tap.
  if (m_touchMoved || !m_interaction) return;
  CCPoint p;
  if (!pagePoint(touch, &p)) return;
  const std::string link =
      m_renderer->linkAt(static_cast<int>(p.x), static_cast<int>(p.y), m_scrollY);
  // Links pass through loadRequest like any URL, so a non-web scheme brings the alert.
  if (!link.empty()) loadRequest(link);
}

void CCWebViewImplLinux::ccTouchCancelled(CCTouch*, CCEvent*) { m_touchMoved = false; }

NS_CC_EXT_END

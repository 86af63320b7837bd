#pragma once
// The page view of the Linux build: fetches a page through the engine's
// HTTP client, lays it out and paints it (TKPageRenderer) into a texture
// drawn at the web view's rectangle, scrolls by finger and follows links by
// tap. Like a native view over the game's view, it has a frame in window
// points (origin top-left), a hidden flag and a user-interaction switch;
// while interaction is on it takes the touches on the painted page, which
// moves with its node.

#include <memory>
#include <string>

#include "engine2d.h"
#include "network/HttpClient.h"

namespace TillKeep {
class TKPageRenderer;
}

NS_CC_EXT_BEGIN

class CCWebViewPageLoader;

class CCWebViewImplLinux : public ::engine2d::CCObject, public ::engine2d::CCTouchDelegate {
 public:
  /// The error code of a load given up for another one.
  static constexpr int kCancelledError = -999;
  /// Largest page body accepted.
  static constexpr size_t kMaxPageBytes = 1024 * 1024;

  struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
  };

  /// A view of `frame`'s size at origin (0, 0) (setFrameOrigin places it),
  /// drawn by a child of `host` with its top-left corner at `corner` (host
  /// space) covering `size`.
  static CCWebViewImplLinux* create(const Frame& frame, ::engine2d::CCNode* host,
                                    const ::engine2d::CCPoint& corner,
                                    const ::engine2d::CCSize& size);
  ~CCWebViewImplLinux() override;

  void setFrameOrigin(float x, float y);
  const Frame& getFrame() const { return m_frame; }
  void setHidden(bool hidden);
  bool isHidden() const { return m_hidden; }
  void setUserInteractionEnabled(bool enabled) { m_interaction = enabled; }
  bool isUserInteractionEnabled() const { return m_interaction; }
  /// Takes the view off the screen (its page and its touches).
  void removeFromSuperview();

  /// Starts loading `url` (http or https); a load still running is given
  /// up (cancelled, no alert). Touches are off until a load finishes.
  void loadRequest(const std::string& url);
  bool isLoading() const { return m_loading; }
  const std::string& getUrl() const { return m_url; }
  const std::string& getTitle() const;
  int getScrollY() const { return m_scrollY; }
  int getPageHeight() const;
  /// The view's size in pixels.
  int getPixelsWide() const { return m_pixelsWide; }
  int getPixelsHigh() const { return m_pixelsHigh; }
  /// The painted part of the page (straight RGBA rows from the top,
  /// getPixelsWide() wide): getPaintedHigh() rows from page row
  /// getPaintedTop(). The whole page when it is at most kMaxPaintedRows
  /// high; a scroll inside it only moves the drawn window over the painted
  /// texture, and one that leaves it paints the part around the new place.
  const std::vector<unsigned char>& getPixels() const { return m_pixels; }
  int getPaintedTop() const { return m_paintedTop; }
  int getPaintedHigh() const { return m_paintedHigh; }
  /// Page paints since the view was made (a load paints once).
  int getPaintCount() const { return m_paints; }
  static constexpr int kMaxPaintedRows = 4096;

  // The delegate's handlers.
  void webViewDidStartLoad();
  void webViewDidFinishLoad();
  void webViewDidFailLoadWithError(int code);

  /// The alert: a message box over the game's window, logged when there is
  /// no window to show it on. Counted for diagnostics.
  static void showAlert(const char* title, const char* message, const char* button);
  static int getAlertCount();

  bool ccTouchBegan(::engine2d::CCTouch* touch, ::engine2d::CCEvent* event) override;
  void ccTouchMoved(::engine2d::CCTouch* touch, ::engine2d::CCEvent* event) override;
  void ccTouchEnded(::engine2d::CCTouch* touch, ::engine2d::CCEvent* event) override;
  void ccTouchCancelled(::engine2d::CCTouch* touch, ::engine2d::CCEvent* event) override;

  /// The HTTP completion of a page (through a loader that outlives the
  /// view safely).
  void onPageLoaded(int generation, CCHttpResponse* response);

 private:
  CCWebViewImplLinux() = default;
  /// The touch in page pixels from the painted page's top-left corner;
  /// false when it lies off the page.
  bool pagePoint(::engine2d::CCTouch* touch, ::engine2d::CCPoint* pixels) const;
  /// Paints the part of the page around the scroll position into the
  /// page texture.
  void repaint();
  /// Shows the view's window of the painted part at the scroll position,
  /// painting first when the window leaves it.
  void showScrolled();

  Frame m_frame;
  bool m_hidden = false;
  bool m_interaction = true;
  bool m_loading = false;
  bool m_onScreen = true;
  int m_generation = 0;
  std::string m_url;
  CCWebViewPageLoader* m_loader = nullptr;
  ::engine2d::CCSprite* m_page = nullptr;
  ::engine2d::CCSize m_size;
  float m_pixelScale = 1;
  std::unique_ptr<TillKeep::TKPageRenderer> m_renderer;
  std::vector<unsigned char> m_pixels;
  int m_pixelsWide = 0;
  int m_pixelsHigh = 0;
  int m_scrollY = 0;
  int m_paintedTop = 0;
  int m_paintedHigh = 0;
  int m_paints = 0;
  bool m_touchMoved = false;
  ::engine2d::CCPoint m_touchStart;  // world points
  ::engine2d::CCPoint m_touchLast;   // page pixels
};

NS_CC_EXT_END

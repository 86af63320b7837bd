// The web view: frame placement in the game view's terms, pages served by
// the local game server laid out and painted, touches off while loading,
// the failure alert, hiding, scrolling and links; the page renderer alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Ext/webview/CCWebView.h"
#include "Ext/webview/CCWebViewImpl.h"
#include "Ext/webview/CCWebViewImplLinux.h"
#include "Ext/webview/TKPageRenderer.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "testkit/GLTestEnv.h"
#include "testkit/LoopbackHttpServer.h"
#include "testkit/LogSink.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;
using engine2d::extension::CCWebView;
using engine2d::extension::CCWebViewImplLinux;
using TillKeep::TKPageRenderer;

class WebViewTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) return;
    CCPoolManager::sharedPoolManager()->push();
    startScene(480, 320, 480, 320);
  }
  void startScene(int w, int h, float designW, float designH) {
    view = testkit::ensureGLView(w, h);
    view->setDesignResolutionSize(designW, designH, kResolutionExactFit);
    director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kCCDirectorProjection2D);
    scene = CCScene::create();
    director->runWithScene(scene);
    pump.step();
  }
  void TearDown() override {
    if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
    director->setContentScaleFactor(1);
    director->end();
    pump.step();
    extension::CCHttpClient::destroyInstance();
    CCPoolManager::sharedPoolManager()->pop();
  }
  static CCWebViewImplLinux* platform(CCWebView* web) {
    return web->getImpl()->getPlatformView();
  }
  CCTouch* touchAtWindow(float x, float y) {
    auto* touch = new CCTouch();
    touch->autorelease();
    touch->setTouchInfo(1, x, y);
    return touch;
  }
  bool waitLoaded(CCWebView* web) {
    return gamekit::pumpUntil([web] { return !platform(web)->isLoading(); });
  }

  testkit::FramePump pump;
  CCDirector* director = nullptr;
  CCScene* scene = nullptr;
};

TEST_F(WebViewTest, FrameFollowsTheGameViewsScaleAndDensity) {
  // A 960 x 640 window showing a 480 x 320 design: scale 2 both ways.
  scene->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
  startScene(960, 640, 480, 320);
  ASSERT_FLOAT_EQ(view->getScaleX(), 2);
  struct Case {
    float density;
    CCPoint corner;
    float x, y, w, h;
  } cases[] = {
      // node at (50, 60), 200 x 100: top-left corner (50, 160) in the game
      {2, CCPoint(0, 0), 50, 160, 200, 100},
      {1, CCPoint(0, 0), 100, 320, 400, 200},
      {1, CCPoint(10, 20), 120, 480, 400, 200},  // the corner given instead
  };
  for (const Case& c : cases) {
    director->setContentScaleFactor(c.density);
    CCWebView* web = CCWebView::create(CCPoint(50, 60), CCSize(200, 100), scene, c.corner);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->getParent(), scene);
    const CCWebViewImplLinux::Frame& f = platform(web)->getFrame();
    EXPECT_FLOAT_EQ(f.x, c.x) << c.density;
    EXPECT_FLOAT_EQ(f.y, c.y) << c.density;
    EXPECT_FLOAT_EQ(f.width, c.w) << c.density;
    EXPECT_FLOAT_EQ(f.height, c.h) << c.density;
    web->removeFromParentAndCleanup(true);
  }
  director->setContentScaleFactor(1);
}

TEST_F(WebViewTest, FaqPageLoadsWithTouchesOffUntilItHasLoaded) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  const int alerts = CCWebViewImplLinux::getAlertCount();
  CCWebView* web = CCWebView::create(CCPoint(40, 20), CCSize(400, 280), scene, CCPoint(0, 0));
  CCWebViewImplLinux* page = platform(web);
  EXPECT_TRUE(page->isUserInteractionEnabled());  // nothing loading yet
  web->loadUrl(server.url("/web/faq.html").c_str());
  EXPECT_TRUE(page->isLoading());
  EXPECT_FALSE(page->isUserInteractionEnabled());
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(240, 160), nullptr));
  ASSERT_TRUE(waitLoaded(web));
  EXPECT_TRUE(page->isUserInteractionEnabled());
  EXPECT_EQ(page->getTitle(), "TillKeep Farm - Help");
  EXPECT_GT(page->getPageHeight(), page->getPixelsHigh());  // long enough to scroll
  EXPECT_EQ(CCWebViewImplLinux::getAlertCount(), alerts);
  // The page's cream background fills the view; text makes darker pixels.
  const auto& px = page->getPixels();
  ASSERT_EQ(px.size(), static_cast<size_t>(page->getPixelsWide()) * page->getPaintedHigh() * 4);
  EXPECT_EQ(px[3], 255);
  int dark = 0;
  for (size_t i = 0; i < px.size(); i += 4) dark += px[i] < 128 && px[i + 3] == 255;
  EXPECT_GT(dark, 200);

  // Inside the frame the page takes the touch; a drag up scrolls it, within
  // the page.
  CCTouch* touch = touchAtWindow(240, 200);
  ASSERT_TRUE(page->ccTouchBegan(touch, nullptr));
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(10, 10), nullptr));  // outside
  touch->setTouchInfo(1, 240, 100);
  page->ccTouchMoved(touch, nullptr);
  EXPECT_GT(page->getScrollY(), 50);
  touch->setTouchInfo(1, 240, -3000);
  page->ccTouchMoved(touch, nullptr);
  EXPECT_EQ(page->getScrollY(), page->getPageHeight() - page->getPixelsHigh());
  page->ccTouchEnded(touch, nullptr);

  // Hidden, the page is not drawn and takes no touch; shown again it is.
  web->setVisible(false);
  EXPECT_TRUE(page->isHidden());
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(240, 200), nullptr));
  web->setVisible(true);
  EXPECT_FALSE(page->isHidden());

  touch->setTouchInfo(1, 240, 3000);
  ASSERT_TRUE(page->ccTouchBegan(touchAtWindow(240, 100), nullptr));
  CCTouch* back = touchAtWindow(240, 100);
  page->ccTouchBegan(back, nullptr);
  back->setTouchInfo(1, 240, 3000);
  page->ccTouchMoved(back, nullptr);
  EXPECT_EQ(page->getScrollY(), 0);

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ::kmGLMatrixMode(KM_GL_MODELVIEW);
  ::kmGLPushMatrix();
  ::kmGLLoadIdentity();
  scene->visit();
  ::kmGLPopMatrix();
  const std::vector<uint8_t> shot = testkit::readPixels(0, 0, 480, 320);
  EXPECT_NE(testkit::readPixel(60, 280), (testkit::RGBA{0, 0, 0, 255}));  // the page
  EXPECT_EQ(testkit::readPixel(20, 10), (testkit::RGBA{0, 0, 0, 255}));   // outside it
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/faq_page.png";
  EXPECT_TRUE(testkit::writePng(path, 480, 320, shot));
  std::printf("screenshot: %s\n", path.c_str());
}

// A page several paintings long: a drag moves the drawn window over the
// painted part of the page and paints again only when it leaves that part;
// what is drawn is the page at the scroll position all the way.
TEST_F(WebViewTest, ADragMovesOverThePaintedPageAndPaintsOnlyWhenItLeavesIt) {
  std::string html = "<html><head><title>Long</title></head><body style='background:#fff8e0'>";
  for (int i = 0; i < 500; ++i) {
    html += "<p>Line " + std::to_string(i) + " of a long page, " + std::string(i % 23, 'x') + "</p>";
  }
  html += "</body></html>";
  testkit::LoopbackHttpServer http;
  http.handle("GET", "/long.html",
              [html](const testkit::LoopbackRequest&, testkit::LoopbackReply& reply) {
                reply.status = 200;
                reply.setHeader("Content-Type", "text/html");
                reply.body = html;
              });
  ASSERT_TRUE(http.start());
  CCWebView* web = CCWebView::create(CCPoint(40, 20), CCSize(400, 280), scene, CCPoint(0, 0));
  CCWebViewImplLinux* page = platform(web);
  web->loadUrl(http.url("/long.html").c_str());
  ASSERT_TRUE(waitLoaded(web));
  ASSERT_GT(page->getPageHeight(), 2 * CCWebViewImplLinux::kMaxPaintedRows);
  EXPECT_EQ(page->getPaintCount(), 1);
  EXPECT_EQ(page->getPaintedTop(), 0);
  EXPECT_EQ(page->getPaintedHigh(), CCWebViewImplLinux::kMaxPaintedRows);
  ASSERT_EQ(page->getPixelsWide(), 400);
  ASSERT_EQ(page->getPixelsHigh(), 280);

  // The same page painted directly at a scroll position.
  TKPageRenderer direct;
  ASSERT_TRUE(direct.load(html, http.url("/long.html"), 400));
  // Drawn rows against the direct painting, sampled: the share that differs.
  auto mismatchAt = [&](int scrollY) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ::kmGLMatrixMode(KM_GL_MODELVIEW);
    ::kmGLPushMatrix();
    ::kmGLLoadIdentity();
    scene->visit();
    ::kmGLPopMatrix();
    const std::vector<uint8_t> shot = testkit::readPixels(40, 20, 400, 280);
    const std::vector<unsigned char> want = direct.paint(400, 280, scrollY);
    // The page painted there has its text (it was clipped away below the
    // first screen).
    int text = 0;
    for (size_t i = 0; i < want.size(); i += 4) text += want[i] < 128 && want[i + 3] == 255;
    EXPECT_GT(text, 100) << "scroll " << scrollY;
    int differ = 0;
    int samples = 0;
    for (int row = 0; row < 280; row += 3) {
      for (int col = 0; col < 400; col += 3) {
        const size_t w = (static_cast<size_t>(row) * 400 + col) * 4;
        const size_t s = (static_cast<size_t>(279 - row) * 400 + col) * 4;  // shot rows bottom-up
        ++samples;
        for (int k = 0; k < 3; ++k) {
          if (std::abs(static_cast<int>(shot[s + k]) - static_cast<int>(want[w + k])) > 8) {
            ++differ;
            break;
          }
        }
      }
    }
    return static_cast<double>(differ) / samples;
  };
  EXPECT_LT(mismatchAt(0), 0.01);

  // A drag up in 10-pixel steps: 300 steps stay in the painted part.
  CCTouch* touch = touchAtWindow(240, 200);
  ASSERT_TRUE(page->ccTouchBegan(touch, nullptr));
  float y = 200;
  auto dragBy = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      y -= 10;
      touch->setTouchInfo(1, 240, y);
      page->ccTouchMoved(touch, nullptr);
    }
  };
  dragBy(300);
  EXPECT_EQ(page->getScrollY(), 3000);
  EXPECT_EQ(page->getPaintCount(), 1) << "a scroll inside the painted part paints nothing";
  EXPECT_LT(mismatchAt(3000), 0.01);

  // 700 steps more go far past it: a few paints, not one per step.
  dragBy(700);
  EXPECT_EQ(page->getScrollY(), 10000);
  EXPECT_GE(page->getPaintCount(), 2);
  EXPECT_LE(page->getPaintCount(), 6);
  EXPECT_LE(page->getPaintedTop(), 10000);
  EXPECT_GE(page->getPaintedTop() + page->getPaintedHigh(), 10000 + 280);
  EXPECT_LT(mismatchAt(10000), 0.01);

  // To the end and back to the top: the last rows, then the first again.
  const int paints = page->getPaintCount();
  touch->setTouchInfo(1, 240, -100000);
  page->ccTouchMoved(touch, nullptr);
  const int bottom = page->getPageHeight() - 280;
  EXPECT_EQ(page->getScrollY(), bottom);
  EXPECT_EQ(page->getPaintedTop() + page->getPaintedHigh(), page->getPageHeight())
      << "the painted part stays on the page";
  EXPECT_LT(mismatchAt(bottom), 0.01);
  touch->setTouchInfo(1, 240, 100000);
  page->ccTouchMoved(touch, nullptr);
  EXPECT_EQ(page->getScrollY(), 0);
  EXPECT_EQ(page->getPaintCount(), paints + 2);
  EXPECT_LT(mismatchAt(0), 0.01);
  page->ccTouchEnded(touch, nullptr);
}

TEST_F(WebViewTest, TappingALinkLoadsItsPage) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  CCWebView* web = CCWebView::create(CCPoint(40, 20), CCSize(400, 280), scene, CCPoint(0, 0));
  CCWebViewImplLinux* page = platform(web);
  web->loadUrl(server.url("/web/faq.html").c_str());
  ASSERT_TRUE(waitLoaded(web));
  // Taps along the first lines of the page until one lands on the link.
  bool hit = false;
  for (int y = 50; y < 130 && !hit; y += 6) {
    for (int x = 50; x < 440 && !hit; x += 12) {
      CCTouch* tap = touchAtWindow(static_cast<float>(x), static_cast<float>(y));
      if (!page->ccTouchBegan(tap, nullptr)) continue;
      page->ccTouchEnded(tap, nullptr);
      hit = page->isLoading();
    }
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(page->getUrl(), server.url("/web/tip_animalhouse.html"));
  ASSERT_TRUE(waitLoaded(web));
  EXPECT_EQ(page->getTitle(), "Animal house");
}

TEST_F(WebViewTest, TouchesFollowThePageWhenItsNodeMoves) {
  // The page is drawn by a child of its node: when the node moves (a
  // dialog's open effect, or any move), the touches go where the page now is.
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  CCWebView* web = CCWebView::create(CCPoint(40, 20), CCSize(400, 280), scene, CCPoint(0, 0));
  CCWebViewImplLinux* page = platform(web);
  web->loadUrl(server.url("/web/faq.html").c_str());
  ASSERT_TRUE(waitLoaded(web));
  // Window x 40 to 440 at first; 30 points further left after the move.
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(20, 150), nullptr));
  EXPECT_TRUE(page->ccTouchBegan(touchAtWindow(430, 150), nullptr));
  web->setPosition(CCPoint(10, 20));
  EXPECT_TRUE(page->ccTouchBegan(touchAtWindow(20, 150), nullptr));
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(430, 150), nullptr));
  // At half size (an open effect's start) only the smaller page takes touches.
  web->setScale(0.5f);
  EXPECT_TRUE(page->ccTouchBegan(touchAtWindow(20, 300 - 10), nullptr));
  EXPECT_FALSE(page->ccTouchBegan(touchAtWindow(20, 150 - 10), nullptr));
  web->setScale(1);
  // A drag on the moved page still scrolls it.
  CCTouch* touch = touchAtWindow(200, 200);
  ASSERT_TRUE(page->ccTouchBegan(touch, nullptr));
  touch->setTouchInfo(1, 200, 100);
  page->ccTouchMoved(touch, nullptr);
  EXPECT_EQ(page->getScrollY(), std::min(100, page->getPageHeight() - page->getPixelsHigh()));
  page->ccTouchEnded(touch, nullptr);
}

TEST_F(WebViewTest, FailedLoadShowsTheAlertAndKeepsTouchesOff) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  testkit::LogSink log;
  const int alerts = CCWebViewImplLinux::getAlertCount();
  CCWebView* web = CCWebView::create(CCPoint(0, 0), CCSize(200, 100), scene, CCPoint(0, 0));
  web->loadUrl(server.url("/web/missing.html").c_str());
  ASSERT_TRUE(waitLoaded(web));
  EXPECT_EQ(CCWebViewImplLinux::getAlertCount(), alerts + 1);
  EXPECT_TRUE(log.contains("Network Error: Unable to load the page. Please keep network connection."));
  EXPECT_FALSE(platform(web)->isUserInteractionEnabled());
  // Only web pages load: another scheme fails at once, without a request.
  web->loadUrl("file:///etc/passwd");
  EXPECT_FALSE(platform(web)->isLoading());
  EXPECT_EQ(CCWebViewImplLinux::getAlertCount(), alerts + 2);
}

TEST_F(WebViewTest, SecondLoadCancelsTheFirstWithoutAnAlert) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  const int alerts = CCWebViewImplLinux::getAlertCount();
  CCWebView* web = CCWebView::create(CCPoint(0, 0), CCSize(300, 200), scene, CCPoint(0, 0));
  web->loadUrl(server.url("/web/faq.html").c_str());
  web->loadUrl(server.url("/web/tip_animalhouse.html").c_str());
  ASSERT_TRUE(waitLoaded(web));
  gamekit::pumpFrames(5);
  EXPECT_EQ(platform(web)->getTitle(), "Animal house");
  EXPECT_EQ(CCWebViewImplLinux::getAlertCount(), alerts);
  // Removing the node while a page loads leaves nothing behind.
  web->loadUrl(server.url("/web/faq.html").c_str());
  web->removeFromParentAndCleanup(true);
  gamekit::pumpUntil([] {
    return extension::CCHttpClient::getInstance()->getOutstandingRequestCount() == 0;
  });
}

TEST(PageRenderer, LinksResolveAgainstThePage) {
  const struct {
    const char* base;
    const char* href;
    const char* expected;
  } cases[] = {
      {"http://h:1/web/faq.html", "tip.html", "http://h:1/web/tip.html"},
      {"http://h:1/web/faq.html", "/web/a.html", "http://h:1/web/a.html"},
      {"http://h:1/web/faq.html", "https://x.invalid/p", "https://x.invalid/p"},
      {"http://h:1/web/faq.html?x=1", "b.html", "http://h:1/web/b.html"},
      {"http://h:1", "b.html", "http://h:1/b.html"},
      {"http://h:1/web/faq.html", "javascript:alert(1)", ""},
      {"http://h:1/web/faq.html", "file:///etc/passwd", ""},
      {"http://h:1/web/faq.html", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TKPageRenderer::resolveUrl(c.base, c.href), c.expected) << c.href;
  }
}

TEST(PageRenderer, TapsOnLinksAndBounds) {
  TKPageRenderer page;
  ASSERT_TRUE(page.load(
      "<html><head><title>T</title></head><body style='margin:0'>"
      "<a href='next.html' style='font-size:40px'>NEXT</a><p>plain</p></body></html>",
      "http://h:1/web/a.html", 300));
  EXPECT_EQ(page.getTitle(), "T");
  EXPECT_EQ(page.linkAt(10, 20, 0), "http://h:1/web/next.html");
  EXPECT_EQ(page.linkAt(250, 20, 0), "");
  EXPECT_EQ(page.linkAt(10, 20, 200), "");  // scrolled away
  std::vector<unsigned char> px = page.paint(300, 100, 0);
  EXPECT_EQ(px.size(), 300u * 100 * 4);
  // Refused: nothing, too much, bad widths.
  EXPECT_FALSE(page.load("", "http://h/", 300));
  EXPECT_FALSE(page.load(std::string(TKPageRenderer::kMaxPageBytes + 1, 'a'), "http://h/", 300));
  EXPECT_FALSE(page.load("<p>x</p>", "http://h/", 0));
  EXPECT_FALSE(page.load("<p>x</p>", "http://h/", 100000));
  EXPECT_FALSE(page.isLoaded());
  EXPECT_EQ(page.paint(10, 10, 0), std::vector<unsigned char>(400, 0));
}

TEST(PageRenderer, PagesNestedTooDeepAreRefusedBeforeLayout) {
  // Each table level lays its cells out twice: tables nested a few dozen
  // deep never finished their layout (found by fuzzing).
  auto tables = [](int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<table><tr><td><b>a</b>";
    return html + "x";
  };
  auto divs = [](int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<div>";
    return html + "x";
  };
  testkit::LogSink log;
  struct Case {
    std::string html;
    bool loads;
  } cases[] = {
      {tables(TKPageRenderer::kMaxTableNesting), true},
      {tables(TKPageRenderer::kMaxTableNesting + 1), false},
      {tables(40), false},
      {divs(200), true},
      {divs(TKPageRenderer::kMaxElementNesting + 10), false},
  };
  for (const Case& c : cases) {
    TKPageRenderer page;
    EXPECT_EQ(page.load(c.html, "http://h:1/web/faq.html", 200), c.loads) << c.html.size();
    EXPECT_EQ(page.isLoaded(), c.loads);
    if (!c.loads) {
      EXPECT_EQ(page.getPageHeight(), 0);
    }
  }
  EXPECT_EQ(log.count("nested too deep"), 3);
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string numbered(const std::string& before, const std::string& after, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += before + std::to_string(i) + after;
  return out;
}

TEST(PageRenderer, HostilePagesAreRefusedBeforeTheyAreParsed) {
  // Pages of a few kilobytes that the layout library took minutes over, or
  // overflowed the stack with, and tricks that hide how deep they nest:
  // each is refused by the scan of its text, before any parser sees it.
  const struct {
    const char* what;
    std::string html;
  } cases[] = {
      {"5,000 nested divs", repeat("<div>", 5000) + "x"},
      {"40,000 nested spans", repeat("<span>", 40000) + "x"},
      {"5,000 nested bold", repeat("<b>", 5000) + "x"},
      {"1,000 nested divs, their end tags in comments", repeat("<div><!--</div>-->", 1000)},
      {"end tags inside scripts", repeat("<div><script></div></script>", 600)},
      {"end tags inside quoted attributes", repeat("<div title=\"></div>\">", 1000)},
      {"end tags inside single-quoted attributes", repeat("<div title='></div>'>", 1000)},
      {"misnested bold around blocks", repeat("<b><div></b>", 800)},
      {"heads that never close", repeat("<head><div></head>", 500)},
      {"forms closed around their blocks", repeat("<form><div></form>", 500)},
      {"bold reopened in every paragraph",
       numbered("<p><b id=", "></p>", 100) + repeat("<p>x</p>", 1500)},
      {"too many tags, flat", repeat("<p>x</p>", 3000)},
      {"a selector of 200 parts", "<style>" + repeat("div ", 200) + "{color: red}</style>x"},
      {"a selector of 200 children", "<style>" + repeat("a>", 200) + "b {}</style>x"},
      {"a style sheet past its size", "<style>" + repeat("p { color: red; }\n", 1000) + "</style>"},
      {"a style sheet left open to the end (found by fuzzing)",
       "<style>p {}</stylead>" + repeat("<b>x y z</b>\n", 1500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::LogSink log;
    TKPageRenderer page;
    EXPECT_FALSE(page.load(c.html, "http://h:1/web/faq.html", 200));
    EXPECT_FALSE(page.isLoaded());
    EXPECT_EQ(log.count("refused unread"), 1);
  }
}

TEST(PageRenderer, LongOrdinaryPagesStillLoad) {
  // What authors write: many closed paragraphs, lists and table rows whose
  // end tags are left out, headings after headings, scripts and comments
  // with tags in them.
  const struct {
    const char* what;
    std::string html;
  } cases[] = {
      {"300 paragraphs with bold and links",
       repeat("<p>Q: <b>why</b>? <a href=\"/x\">see</a></p>", 300)},
      {"500 list items left open", "<ul>" + repeat("<li>item", 500) + "</ul>"},
      {"200 table rows left open",
       "<table>" + repeat("<tr><td>a<td>b", 200) + "</table>"},
      {"definitions left open", "<dl>" + repeat("<dt>term<dd>meaning", 300) + "</dl>"},
      {"paragraphs left open before blocks", repeat("<p>text<div>block</div>", 300)},
      {"headings", repeat("<h2>title<h3>sub</h3>", 200)},
      {"a script and a comment full of tags",
       "<script>" + repeat("<div>", 1000) + "</script><!--" + repeat("<span>", 100) + "--><p>x"},
      {"bold left open in a few paragraphs", repeat("<p><b>x</p>", 6) + "<p>y</p>"},
      {"a style sheet of 300 rules",
       "<style>" + repeat("body div.box > p a:hover, h1 + h2 ~ p { color: #123; margin: 0 1px }\n",
                          150) +
           "</style><p>x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TKPageRenderer page;
    EXPECT_TRUE(page.load(c.html, "http://h:1/web/faq.html", 200));
    EXPECT_GT(page.getPageHeight(), 0);
  }
}

TEST(PageRenderer, BordersOfAnyWidthPaintWithoutOverflow) {
  for (const char* width : {"2147483647px", "-2147483648px", "99999999999px", "1e30px"}) {
    const std::string html = std::string("<div style=\"border: ") + width +
                             " solid red; width: 100px; height: 20px\">x</div>";
    TKPageRenderer page;
    ASSERT_TRUE(page.load(html, "http://h:1/web/faq.html", 160)) << width;
    EXPECT_EQ(page.paint(32, 32, 0).size(), 32u * 32 * 4) << width;
  }
}

TEST(PageRenderer, OddPagesLayOutAndPaint) {
  // The fuzzing seeds: broken nesting, extreme sizes, the shipped pages.
  const std::string dir = std::string(FARM_SOURCE_DIR) + "/fuzz/corpus/fuzz_web_page/";
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TKPageRenderer page;
    // Hostile seeds ("refused-*") are turned down unread; the others load.
    if (entry.path().filename().string().rfind("refused-", 0) == 0) {
      testkit::LogSink log;
      EXPECT_FALSE(page.load(html, "http://h:1/web/faq.html", 200, 1.5f)) << entry.path();
      EXPECT_EQ(log.count("refused unread"), 1) << entry.path();
      continue;
    }
    ASSERT_TRUE(page.load(html, "http://h:1/web/faq.html", 200, 1.5f)) << entry.path();
    EXPECT_GT(page.getPageHeight(), 0) << entry.path();
    EXPECT_EQ(page.paint(64, 48, 10).size(), 64u * 48 * 4);
    ++pages;
  }
  EXPECT_GE(pages, 4);
}

}  // namespace

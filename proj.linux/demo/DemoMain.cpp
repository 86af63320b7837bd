// The engine demo (`farm demo`, `./run.sh demo`): a menu
// of small scenes, one per thing the engine can do (each a file under demo/,
// see demo/DemoRegistry.h). Input travels the engine's own paths (window
// system -> GL view -> touch, keypad and text-input dispatchers), drawn by the
// director's main loop.
//
//   click / tap on a tile   open that demo (through the fade-down transition)
//   Escape                  back to the menu; on the menu, quit
//
// Without a display (no DISPLAY, or SDL_VIDEODRIVER=offscreen) it opens every
// demo in turn by clicking its tile with synthetic window-system events, runs
// a few frames of each on a steady 60 Hz clock, writes farm-demo-menu.png and
// farm-demo-<name>.png beside the program and prints the paths.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/DemoMain.h"
#include "demo/DemoRegistry.h"
#include "engine2d.h"

USING_NS_CC;

namespace {

constexpr float kTransitionSeconds = 0.6f;

// Shows `scene` through the fade-down transition.
void showScene(CCScene* scene) {
  CCDirector::sharedDirector()->replaceScene(
      CCTransitionFadeDown::create(kTransitionSeconds, scene));
}

// The menu: one tile per registered demo, two columns.
class DemoMenu : public CCLayerColor {
 public:
  static DemoMenu* create() {
    DemoMenu* layer = new DemoMenu();
    if (layer->initWithColor(ccc4(24, 28, 44, 255)) && layer->build()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  void open(CCObject* sender) {
    const int index = static_cast<CCNode*>(sender)->getTag();
    const demo::Entry& entry = demo::entries()[static_cast<size_t>(index)];
    CCScene* scene = entry.make ? entry.make() : nullptr;
    if (scene == nullptr) {
      CCLog("demo: '%s' could not be built", entry.name.c_str());
      return;
    }
    CCLog("demo: opening '%s'", entry.name.c_str());
    showScene(scene);
  }

  /// Centre of the tile of demo `index` in design coordinates.
  CCPoint tileCentre(int index) const {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    return CCPoint(win.width / 2 + kTileOffset(index).x, win.height / 2 + kTileOffset(index).y);
  }

 private:
  static CCPoint kTileOffset(int index) {
    const int col = index % 2;
    const int row = index / 2;
    return CCPoint(col == 0 ? -110.0f : 110.0f, 110.0f - row * 55.0f);
  }

  // A coloured tile with the demo's name in the middle.
  static CCNode* tile(const ccColor3B& c, const ccColor3B& text, const std::string& name) {
    CCLayerColor* tile = CCLayerColor::create(ccc4(c.r, c.g, c.b, 255), 200, 44);
    CCLabelTTF* title = CCLabelTTF::create(name.c_str(), "Helvetica", 20);
    if (title != nullptr) {
      title->setColor(text);
      title->setPosition(CCPoint(100, 22));
      tile->addChild(title);
    }
    return tile;
  }

  bool build() {
    const std::vector<demo::Entry>& entries = demo::entries();
    CCMenu* menu = CCMenu::create();
    for (size_t i = 0; i < entries.size(); ++i) {
      const int hue = static_cast<int>(i * 67 % 256);
      const ccColor3B normal =
          ccc3(static_cast<GLubyte>(80 + hue / 2), 110, static_cast<GLubyte>(200 - hue / 2));
      CCMenuItemSprite* item = CCMenuItemSprite::create(
          tile(normal, ccWHITE, entries[i].name),
          tile(ccc3(240, 240, 240), ccc3(24, 28, 44), entries[i].name), this,
          menu_selector(DemoMenu::open));
      item->setTag(static_cast<int>(i));
      item->setPosition(kTileOffset(static_cast<int>(i)));
      menu->addChild(item, static_cast<int>(i));
      CCLog("demo: menu tile %zu: %s", i + 1, entries[i].name.c_str());
    }
    addChild(menu);
    return true;
  }
};

// Escape: back to the menu from a demo, quit from the menu.
class BackKey : public CCObject, public CCKeypadDelegate {
 public:
  explicit BackKey(CCScene* menu) : m_pMenu(menu) { m_pMenu->retain(); }
  ~BackKey() override { m_pMenu->release(); }

  void keyBackClicked() override {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* running = director->getRunningScene();
    if (running == m_pMenu) {
      CCLog("demo: back key on the menu -> quit");
      director->end();
    } else if (running != nullptr && !isTransition(running)) {
      CCLog("demo: back key -> menu");
      showScene(m_pMenu);
    }
  }

  CCScene* menu() const { return m_pMenu; }

 private:
  // A demo is left only once it has fully arrived.
  static bool isTransition(CCScene* running) {
    return dynamic_cast<CCTransitionScene*>(running) != nullptr;
  }
  CCScene* m_pMenu;
};

class DemoApp : public CCApplication {
 public:
  ~DemoApp() override { CC_SAFE_RELEASE(m_pBack); }

  bool applicationDidFinishLaunching() override {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
      return false;
    }
    view->setViewName("Farm engine demo");
    view->setFrameSize(960, 640);

    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(480, 320, kResolutionShowAll);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    CCScene* scene = CCScene::create();
    m_pMenu = DemoMenu::create();
    scene->addChild(m_pMenu);
    m_pBack = new BackKey(scene);
    director->getKeypadDispatcher()->addDelegate(m_pBack);
    view->setIMEKeyboardState(true);
    director->runWithScene(scene);
    return true;
  }

  void applicationDidEnterBackground() override {
    CCDirector::sharedDirector()->stopAnimation();
    CCDirector::sharedDirector()->pause();
  }

  void applicationWillEnterForeground() override {
    CCDirector::sharedDirector()->stopAnimation();
    CCDirector::sharedDirector()->resume();
    CCDirector::sharedDirector()->startAnimation();
  }

  DemoMenu* menuLayer() const { return m_pMenu; }
  CCScene* menuScene() const { return m_pBack ? m_pBack->menu() : nullptr; }

 private:
  DemoMenu* m_pMenu = nullptr;
  BackKey* m_pBack = nullptr;
};

// Headless frames run on a steady clock: each frame is 1/60 s after the last,
// however fast the machine draws.
cc_timeval g_headlessNow{1000, 0};

void frames(DemoApp& app, int count) {
  for (int i = 0; i < count && CCEGLView::existingOpenGLView() != nullptr; ++i) {
    g_headlessNow.tv_usec += 16667;
    if (g_headlessNow.tv_usec >= 1000000) {
      g_headlessNow.tv_usec -= 1000000;
      ++g_headlessNow.tv_sec;
    }
    app.pumpEvents();
    CCDirector::sharedDirector()->mainLoop();
  }
}

std::string besideProgram(const std::string& fileName) {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string dir = ".";
  if (n > 0) {
    dir.assign(buf.data(), static_cast<size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
  }
  return dir + "/" + fileName;
}

// "Sprite farm" -> "sprite-farm"
std::string slug(const std::string& name) {
  std::string out;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '-';
  }
  return out;
}

// Saves the frame on screen (GL rows are bottom-up, image rows top-down).
bool saveFrame(const std::string& path, int w, int h) {
  std::vector<unsigned char> glRows(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
  std::vector<unsigned char> image(glRows.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(glRows.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                image.data() + static_cast<size_t>(y) * stride);
  }
  CCImage* png = new CCImage();
  const bool ok = png->initWithImageData(image.data(), static_cast<int>(image.size()),
                                         CCImage::kFmtRawData, w, h, 8) &&
                  png->saveToFile(path.c_str(), false);
  png->release();
  return ok;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

// A left click at a point of the design resolution, as window-system events.
void click(Uint32 window, const CCPoint& design) {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  const CCRect vp = view->getViewPortRect();
  const int x = static_cast<int>(vp.origin.x + design.x * view->getScaleX());
  const int y =
      static_cast<int>(view->getFrameSize().height - (vp.origin.y + design.y * view->getScaleY()));
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
}

void escape(Uint32 window) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
}

// Opens every demo the way a player would: click its tile, watch it, Escape.
int runHeadless(DemoApp& app) {
  CCTime::setTimeSource([](cc_timeval* now) { *now = g_headlessNow; });
  if (!app.applicationDidFinishLaunching()) {
    CCLog("demo: no GL context");
    CCTime::setTimeSource(nullptr);
    return 1;
  }
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  const Uint32 window = view->getWindowID();
  const int w = static_cast<int>(view->getFrameSize().width);
  const int h = static_cast<int>(view->getFrameSize().height);
  const int transitionFrames = static_cast<int>(kTransitionSeconds * 60) + 4;
  frames(app, 3);

  int failures = 0;
  std::vector<std::string> written;
  const std::string menuPath = besideProgram("farm-demo-menu.png");
  if (saveFrame(menuPath, w, h)) {
    written.push_back(menuPath);
  } else {
    ++failures;
  }

  const std::vector<demo::Entry>& entries = demo::entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    click(window, app.menuLayer()->tileCentre(static_cast<int>(i)));
    frames(app, transitionFrames + 30);
    const std::string path = besideProgram("farm-demo-" + slug(entries[i].name) + ".png");
    if (CCDirector::sharedDirector()->getRunningScene() == app.menuScene()) {
      CCLog("demo: '%s' did not open", entries[i].name.c_str());
      ++failures;
    } else if (saveFrame(path, w, h)) {
      written.push_back(path);
    } else {
      CCLog("demo: could not write %s", path.c_str());
      ++failures;
    }
    escape(window);
    frames(app, transitionFrames);
  }

  escape(window);  // on the menu: the back key ends the director
  frames(app, 3);
  CCTime::setTimeSource(nullptr);

  std::printf("engine2d demo (headless): %zu demos, %dx%d frames written:\n", entries.size(), w, h);
  for (const std::string& p : written) {
    std::printf("  %s\n", p.c_str());
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int demo::runDemo() {
  DemoApp app;
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    CCLog("demo: no OpenGL ES 2.0 context could be made");
    return 1;
  }
  if (view->isHeadless()) {
    return runHeadless(app);
  }
  return app.run();
}

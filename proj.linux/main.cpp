// Linux entry point. Until the game exists this runs the engine demo: a small
// farm of animated sprites from a packed sheet (Resources/sprites, made by
// tools/sheetpack), all drawn by one batch node in one draw call, over a
// screen whose colour answers input that travels the engine's own paths
// (window system -> GL view -> touch, keypad and text-input dispatchers),
// drawn by the director's main loop.
//
//   click / tap      next colour                (targeted touch handler)
//   type r, g or b   red, green or blue         (text-input delegate)
//   Escape           quit                       (keypad back key)
//
// Without a display (no DISPLAY, or SDL_VIDEODRIVER=offscreen) it draws a few
// frames headless, feeds the same input as synthetic window-system events,
// writes the last frame to farm-demo.png beside the program and prints the
// path.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine2d.h"

USING_NS_CC;

namespace {

struct Colour {
  const char* name;
  float r, g, b;
};

const Colour kColours[] = {
    {"night", 0.10f, 0.12f, 0.22f}, {"red", 0.80f, 0.20f, 0.20f},    {"green", 0.20f, 0.70f, 0.30f},
    {"blue", 0.20f, 0.35f, 0.85f},  {"orange", 0.95f, 0.60f, 0.10f},
};
constexpr int kColourCount = sizeof(kColours) / sizeof(kColours[0]);

// Receives the demo's input from the three dispatchers and sets the colour
// the director clears the screen with.
class DemoInput : public CCObject,
                  public CCTouchDelegate,
                  public CCKeypadDelegate,
                  public CCIMEDelegate {
 public:
  void apply(int index) {
    m_index = index;
    const Colour& c = kColours[index];
    glClearColor(c.r, c.g, c.b, 1.0f);
  }
  const Colour& colour() const { return kColours[m_index]; }

  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    apply((m_index + 1) % kColourCount);
    const CCPoint p = touch->getLocation();
    CCLog("demo: touch at (%.0f, %.0f) -> %s", p.x, p.y, colour().name);
    return true;
  }

  void keyBackClicked() override {
    CCLog("demo: back key -> quit");
    CCDirector::sharedDirector()->end();
  }

  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const char* text, int len) override {
    for (int i = 0; i < len; ++i) {
      const char wanted[] = {'r', 'g', 'b'};
      const int colourOf[] = {1, 2, 3};
      for (int k = 0; k < 3; ++k) {
        if (text[i] == wanted[k]) {
          apply(colourOf[k]);
          CCLog("demo: typed '%c' -> %s", text[i], colour().name);
        }
      }
    }
  }

 private:
  int m_index = 0;
};

// The farm: rows of crops that grow and start over, hens walking to and fro,
// clouds drifting, every sprite a frame of one sheet under one batch node.
// Null (logged) when the sheet cannot be loaded.
CCSpriteBatchNode* makeFarm() {
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->addSpriteFramesWithFile("sprites/farm.plist");
  CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
  animations->addAnimationsWithFile("sprites/farm_animations.plist");
  CCAnimation* grow = animations->animationByName("crop_grow");
  CCAnimation* walk = animations->animationByName("hen_walk");
  CCSpriteBatchNode* farm = CCSpriteBatchNode::create("sprites/farm.png", 64);
  if (farm == nullptr || grow == nullptr || walk == nullptr ||
      frames->spriteFrameByName("cloud.png") == nullptr) {
    CCLog("demo: the farm sheet is missing; showing the plain screen");
    return nullptr;
  }

  // Three rows of crops, each plant a little behind its neighbour.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 8; ++col) {
      CCSprite* crop = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("crop_1.png"));
      crop->setAnchorPoint(CCPoint(0.5f, 0));
      crop->setPosition(CCPoint(100.0f + col * 40 + (row % 2) * 20, 30.0f + row * 36));
      const float wait = 0.3f * static_cast<float>((col + row * 3) % 8);
      crop->runAction(CCRepeatForever::create(
          CCSequence::create(CCDelayTime::create(wait), CCAnimate::create(grow),
                             CCDelayTime::create(2.4f - wait), nullptr)));
      farm->addChild(crop, 2 - row);  // nearer rows in front
    }
  }

  // Hens pacing between the field and the fence.
  for (int i = 0; i < 4; ++i) {
    CCSprite* hen = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("hen_1.png"));
    hen->setAnchorPoint(CCPoint(0.5f, 0));
    const float y = 150.0f + i * 22;
    hen->setPosition(CCPoint(60.0f + i * 50, y));
    const float distance = 180.0f - i * 20;
    const float seconds = distance / 45;
    hen->runAction(CCRepeatForever::create(CCAnimate::create(walk)));
    hen->runAction(CCRepeatForever::create(CCSequence::create(
        CCMoveBy::create(seconds, CCPoint(distance, 0)), CCFlipX::create(true),
        CCMoveBy::create(seconds, CCPoint(-distance, 0)), CCFlipX::create(false), nullptr)));
    farm->addChild(hen, 10 - i);
  }

  // Clouds drifting over everything.
  for (int i = 0; i < 3; ++i) {
    CCSprite* cloud = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("cloud.png"));
    cloud->setPosition(CCPoint(60.0f + i * 150, 290.0f - (i % 2) * 18));
    cloud->setScale(1.0f + 0.25f * static_cast<float>(i % 2));
    const float drift = 40.0f + i * 10;
    cloud->runAction(CCRepeatForever::create(
        CCSequence::create(CCMoveBy::create(6.0f, CCPoint(drift, 0)),
                           CCMoveBy::create(6.0f, CCPoint(-drift, 0)), nullptr)));
    farm->addChild(cloud, 20);
  }
  return farm;
}

class AppDelegate : public CCApplication {
 public:
  ~AppDelegate() override { CC_SAFE_RELEASE(m_pInput); }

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

    m_pInput = new DemoInput();
    m_pInput->apply(0);
    director->getTouchDispatcher()->addTargetedDelegate(m_pInput, 0, true);
    director->getKeypadDispatcher()->addDelegate(m_pInput);
    m_pInput->attachWithIME();
    view->setIMEKeyboardState(true);

    CCScene* scene = CCScene::create();
    if (CCSpriteBatchNode* farm = makeFarm()) {
      scene->addChild(farm);
      CCLog("demo: %u farm sprites in one batch node", farm->getDescendants()->count());
    }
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

  DemoInput* input() const { return m_pInput; }

 private:
  DemoInput* m_pInput = nullptr;
};

void frames(AppDelegate& app, int count) {
  for (int i = 0; i < count && CCEGLView::existingOpenGLView() != nullptr; ++i) {
    app.pumpEvents();
    CCDirector::sharedDirector()->mainLoop();
  }
}

std::string besideProgram(const char* fileName) {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string dir = ".";
  if (n > 0) {
    dir.assign(buf.data(), static_cast<size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
  }
  return dir + "/" + fileName;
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

// The same input a player would give, as window-system events.
int runHeadless(AppDelegate& app) {
  if (!app.applicationDidFinishLaunching()) {
    CCLog("demo: no GL context");
    return 1;
  }
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  const Uint32 window = view->getWindowID();
  const int w = static_cast<int>(view->getFrameSize().width);
  const int h = static_cast<int>(view->getFrameSize().height);
  frames(app, 3);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = window;
  SDL_strlcpy(text.text.text, "b", sizeof(text.text.text));
  push(text);
  frames(app, 3);

  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event click{};
    click.type = type;
    click.button.windowID = window;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    click.button.x = w / 2;
    click.button.y = h / 2;
    push(click);
  }
  frames(app, 3);

  const std::string path = besideProgram("farm-demo.png");
  const bool saved = saveFrame(path, w, h);
  const std::string shown = app.input()->colour().name;

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.windowID = window;
  escape.key.state = SDL_PRESSED;
  escape.key.keysym.sym = SDLK_ESCAPE;
  push(escape);
  frames(app, 3);  // the back key ends the director, which drops the view

  if (!saved) {
    CCLog("demo: could not write %s", path.c_str());
    return 1;
  }
  std::printf("engine2d demo (headless): %dx%d frame showing %s written to %s\n", w, h,
              shown.c_str(), path.c_str());
  return 0;
}

}  // namespace

int main(int, char**) {
  AppDelegate app;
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

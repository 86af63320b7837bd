// Render texture: a brush of small coloured squares paints into a texture
// that is never cleared, so its path stays on screen; drag to paint more.

#include <cmath>

#include "DemoRegistry.h"

// Paints a 12×12 coloured brush into a window-sized render texture. The texture is cleared once in
// build() and never again, so every stroke stays on screen. paint() is called from three places:
// each frame at a point circling the window's centre, and on every touch begin and move. Each call
// picks the brush colour from the elapsed time, moves the brush, and draws it alone into the
// texture between begin() and end().
USING_NS_CC;

namespace {

class Canvas : public CCLayer {
 public:
  static Canvas* create() {
    Canvas* layer = new Canvas();
    if (layer->init() && layer->build()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    paint(touch->getLocation());
    return true;
  }
  void ccTouchMoved(CCTouch* touch, CCEvent*) override { paint(touch->getLocation()); }

  void update(float dt) override {
    m_time += dt;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // Different rates on x and y (1.3 and 2.1 radians per second) trace a looping figure, up to
    // 160 either side of centre across and 100 up and down.
    paint(CCPoint(win.width / 2 + std::cos(m_time * 1.3f) * 160,
                  win.height / 2 + std::sin(m_time * 2.1f) * 100));
  }

 private:
  bool build() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    m_pTarget = CCRenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (m_pTarget == nullptr) {
      return false;
    }
    m_pTarget->setPosition(CCPoint(win.width / 2, win.height / 2));
    m_pTarget->beginWithClear(0.08f, 0.1f, 0.16f, 1);
    m_pTarget->end();
    addChild(m_pTarget);

    m_pBrush = CCLayerColor::create(ccc4(255, 255, 255, 255), 12, 12);
    // The brush is never added to the scene, so it is retained here to outlive autorelease and is
    // released in the destructor.
    m_pBrush->retain();
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
  }

  void paint(const CCPoint& at) {
    // Hue advances 90 degrees per second and wraps at 360, and 0.0174 turns degrees into radians.
    // The three sines, about a third of a turn apart, keep each channel within 1..255.
    const int hue = static_cast<int>(m_time * 90) % 360;
    m_pBrush->setColor(ccc3(static_cast<GLubyte>(128 + 127 * std::sin(hue * 0.0174f)),
                            static_cast<GLubyte>(128 + 127 * std::sin(hue * 0.0174f + 2.1f)),
                            static_cast<GLubyte>(128 + 127 * std::sin(hue * 0.0174f + 4.2f))));
    // A layer is placed by its lower-left corner, so moving it back half its 12-pixel side centres
    // the square on the point.
    m_pBrush->setPosition(CCPoint(at.x - 6, at.y - 6));
    m_pTarget->begin();
    // The brush has no parent, so visit() draws only it, and between begin() and end() it lands in
    // the texture.
    m_pBrush->visit();
    m_pTarget->end();
  }

 public:
  ~Canvas() override { CC_SAFE_RELEASE(m_pBrush); }

 private:
  CCRenderTexture* m_pTarget = nullptr;
  CCLayerColor* m_pBrush = nullptr;
  float m_time = 0;
};

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  Canvas* canvas = Canvas::create();
  if (scene == nullptr || canvas == nullptr) {
    return nullptr;
  }
  scene->addChild(canvas);
  return scene;
}

demo::Registration reg("Render texture", &makeScene);

}  // namespace

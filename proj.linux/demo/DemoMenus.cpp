// A menu of four coloured buttons: tapping one recolours the background; the
// last one is disabled and shows its grey disabled image.

#include "DemoRegistry.h"

// Builds a scene whose dark coloured layer holds a menu of four coloured tiles. Every tile has the
// same callback, which reads that tile's own colour and sets the layer to half of it. The fourth
// tile is disabled, so it shows its grey disabled image and never calls back.
USING_NS_CC;

namespace {

class MenuDemo : public CCLayerColor {
 public:
  static MenuDemo* create() {
    MenuDemo* layer = new MenuDemo();
    if (layer->initWithColor(ccc4(30, 30, 40, 255)) && layer->build()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  void pick(CCObject* sender) {
    CCMenuItemSprite* item = static_cast<CCMenuItemSprite*>(sender);
    // The normal image always comes from tile(), a CCLayerColor, so the cast holds; e.g. the red
    // tile (220, 70, 60) turns the background (110, 35, 30).
    CCLayerColor* image = static_cast<CCLayerColor*>(item->getNormalImage());
    const ccColor3B c = image->getColor();
    setColor(ccc3(c.r / 2, c.g / 2, c.b / 2));
    CCLog("demo: menu item %d picked", item->getTag());
  }

 private:
  static CCNode* tile(GLubyte r, GLubyte g, GLubyte b) {
    return CCLayerColor::create(ccc4(r, g, b, 255), 120, 50);
  }

  bool build() {
    const GLubyte colours[4][3] = {{220, 70, 60}, {70, 190, 90}, {70, 110, 230}, {200, 200, 60}};
    CCMenu* menu = CCMenu::create();
    for (int i = 0; i < 4; ++i) {
      const GLubyte* c = colours[i];
      CCMenuItemSprite* item =
          CCMenuItemSprite::create(tile(c[0], c[1], c[2]), tile(255, 255, 255), tile(90, 90, 90),
                                   this, menu_selector(MenuDemo::pick));
      item->setTag(i + 1);
      // These are offsets from the menu's position: x runs -135, -45, 45, 135 and y alternates 40,
      // -40, so the tiles zigzag 90 apart.
      item->setPosition(CCPoint(-135.0f + 90.0f * i, (i % 2) ? -40.0f : 40.0f));
      menu->addChild(item, i);
      if (i == 3) {
        item->setEnabled(false);
      }
    }
    addChild(menu);
    return true;
  }
};

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene) {
    scene->addChild(MenuDemo::create());
  }
  return scene;
}

demo::Registration reg("Menus", &makeScene);

}  // namespace

/*
 * Makes a locked patch work on the map. Its grass and a hidden highlight grass are flat repeating
 * sprites. It marks the tiles it covers and registers a wall piece with the shared wall controller
 * on each border point. A tap on the own farm checks the lock, the level and whether a
 * neighbouring cell is already farm land before opening the purchase dialog. onExpaned unmarks the
 * tiles, drops the walls and leaves the parent; putBack restores all three, relying on
 * m_wallPoints being emptied so addWalls runs again.
 */
#include "View/Iso/TKisoExpaned.h"

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGarbages.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "View/Layer/TKExpanedWallController.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// A 4 by 3 patch gets a 128 by 96 texture rect.
const int kCell = 32;  // texture points per cell of the repeating grass

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

void floatText(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key), CCPoint(0, 0),
                              3.0f, ccc3(0, 0, 0), 32.0f);
}

// The patch's grass: the texture repeated over the rectangle, laid flat on
// the isometric ground.
CCSprite* groundSprite(const char* image, int w, int h, int tag) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image);
  if (texture == nullptr) {
    return nullptr;
  }
  // Repeat wrapping makes the texture tile across a rect larger than itself.
  ccTexParams params = {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
  texture->setTexParameters(&params);
  const CCRect rect(0, 0, static_cast<float>(kCell * w), static_cast<float>(kCell * h));
  CCSprite* sprite = CCSprite::createWithTexture(texture, rect);
  if (sprite == nullptr) {
    return nullptr;
  }
  sprite->setContentSize(rect.size);
  sprite->setTag(tag);
  // The anchor is top-left at the node's origin; initSkin moves the node itself to the patch's
  // first corner.
  sprite->setAnchorPoint(CCPoint(0, 1));
  sprite->setPosition(CCPoint(0, 0));
  // These are the same turns as the background's kTiltDegrees and kSlopeDegrees, laying the flat
  // rect onto the isometric grid.
  sprite->setRotationX(63.435f);
  sprite->setRotationY(26.565f);
  sprite->setScale(1.118034f);
  return sprite;
}

}  // namespace

TKisoExpaned* TKisoExpaned::create() {
  auto* view = new TKisoExpaned();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKisoExpaned");
  return view;
}

TKisoExpaned::~TKisoExpaned() {
  // The base's destructor would reset whole cells: unmark ours first.
  clearTiles();
}

bool TKisoExpaned::init() { return TKIsoEntity::init(); }

// Draws as a plain node, skipping TKIsoEntity's own draw.
void TKisoExpaned::draw() { CCNode::draw(); }

void TKisoExpaned::initData(TKEntity* model) { TKIsoEntity::initData(model); }

// Null when the model is missing or is not a TKGarbages.
TKGarbages* TKisoExpaned::getGarbageModel() { return dynamic_cast<TKGarbages*>(m_model); }

void TKisoExpaned::setMapTileOwnership() {
  TKRect r;
  getIsoRect(r);
  TKTileManager* manager = TKTileManager::shared();
  // Covers every cell of the rect: for rect (10, 20, 2, 3) that is the six cells at x 10-11, y
  // 20-22. Cells without a tile are skipped.
  for (int gx = r.x; gx < r.x + r.width; ++gx) {
    for (int gy = r.y; gy < r.y + r.height; ++gy) {
      TKTile* tile = manager->getTile(gx, gy, 1);
      if (tile == nullptr) {
        continue;
      }
      tile->setexpanedEntity(this);
      // Kept so clearTiles can unmark exactly these tiles.
      tiles.push_back(tile);
    }
  }
}

void TKisoExpaned::clearTiles() {
  for (TKTile* tile : tiles) {
    // A tile that another patch has marked since is left alone.
    if (tile->getexpanedEntity() == this) {
      tile->setexpanedEntity(nullptr);
    }
  }
  tiles.clear();
}

void TKisoExpaned::initSkin() {
  TKRect r;
  getIsoRect(r);
  if (CCSprite* grass = groundSprite("newgrass4.png", r.width, r.height, kGrassTag)) {
    addChild(grass);
  }
  if (CCSprite* light = groundSprite("newgrasslight.png", r.width, r.height, kHighlightTag)) {
    // Stays hidden until setHightlight swaps it with the grass.
    light->setVisible(false);
    addChild(light);
  }
  setPosition(TKMap::gridToOpengl(r.x, r.y));
  addWalls();
  // The stage rect spans the four corners: x runs from d to b, y from c to a.
  const CCPoint a = TKMap::gridToOpengl(r.x, r.y);
  const CCPoint b = TKMap::gridToOpengl(r.x + r.width, r.y);
  const CCPoint c = TKMap::gridToOpengl(r.x + r.width, r.y + r.height);
  const CCPoint d = TKMap::gridToOpengl(r.x, r.y + r.height);
  setDisplayContentRect(CCRect(d.x, c.y, b.x - d.x, a.y - c.y));
  // The base set-up runs last, after the sprites, the position and the walls are in place.
  TKIsoEntity::initSkin();
}

void TKisoExpaned::addWalls() {
  // While points are held, nothing is registered again. After onExpaned empties the list, the next
  // call rebuilds it.
  if (!m_wallPoints.empty()) {
    return;
  }
  TKRect r;
  getIsoRect(r);
  // A wall piece on every grid point of the border, corners included.
  for (int i = 0; i <= r.width; ++i) {
    m_wallPoints.emplace_back(r.x + i, r.y);
    m_wallPoints.emplace_back(r.x + i, r.y + r.height);
  }
  for (int j = 1; j <= r.height - 1; ++j) {
    m_wallPoints.emplace_back(r.x, r.y + j);
    m_wallPoints.emplace_back(r.x + r.width, r.y + j);
  }
  TKExpanedWallController* walls = TKExpanedWallController::shared();
  for (const auto& p : m_wallPoints) {
    walls->addWall(p.first, p.second);
  }
}

void TKisoExpaned::putBack(CCNode* parent) {
  // The patch is only re-parented when it has no parent.
  if (parent != nullptr && getParent() == nullptr) {
    parent->addChild(this);
  }
  initTiles();
  addWalls();
}

void TKisoExpaned::setHightlight(bool on) {
  // Ignored on a friend's farm, so m_highlight keeps its value.
  if (visiting()) {
    return;
  }
  m_highlight = on;
  if (CCNode* light = getChildByTag(kHighlightTag)) {
    light->setVisible(on);
  }
  if (CCNode* grass = getChildByTag(kGrassTag)) {
    grass->setVisible(!on);
  }
}

bool TKisoExpaned::checkCanExpaned() {
  TKRect r;
  getIsoRect(r);
  TKTileManager* manager = TKTileManager::shared();
  auto farmLand = [manager](int gx, int gy) {
    TKTile* tile = manager->getTile(gx, gy, 1);
    return tile != nullptr && tile->getisExpaned();
  };
  // Checks the ring just outside the sides, corners left out. For rect (10, 20, 2, 3) that is rows
  // y 19 and 23 at x 10-11, and columns x 9 and 12 at y 20-22.
  for (int i = 0; i < r.width; ++i) {
    if (farmLand(r.x + i, r.y - 1) || farmLand(r.x + i, r.y + r.height)) {
      return true;
    }
  }
  for (int j = 0; j < r.height; ++j) {
    if (farmLand(r.x - 1, r.y + j) || farmLand(r.x + r.width, r.y + j)) {
      return true;
    }
  }
  return false;
}

void TKisoExpaned::onClick() {
  if (visiting()) {
    return;
  }
  TKGarbages* model = getGarbageModel();
  // A patch with isLock 1 only shows the next-patch message.
  if (model != nullptr && model->isLock == 1) {
    floatText("enlargelayer_next");
    return;
  }
  // A true result ends the tap here.
  if (levelCheck_function(
          18, TKLocalization::sharedLocalization()->getRawText("levelInfo_enlargeHome"))) {
    return;
  }
  if (!checkCanExpaned()) {
    floatText("NotYet");
    return;
  }
  if (EnlargeHome* dialog = EnlargeHome::shared()) {
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    // initData runs after the dialog is shown and receives this patch.
    dialog->initData(this);
  }
}

void TKisoExpaned::onExpaned() {
  retain();  // the parent may hold the last reference
  clearTiles();
  TKExpanedWallController* walls = TKExpanedWallController::shared();
  for (const auto& p : m_wallPoints) {
    // Each border point this patch registered is handed back to the wall controller.
    walls->destoryWall(p.first, p.second);
  }
  // Emptied so that a later putBack lets addWalls register the walls again.
  m_wallPoints.clear();
  // Off the map without a clean-up: the patch keeps its model and look
  // until the server has agreed (a refusal puts it back).
  if (getParent() != nullptr) {
    getParent()->removeChild(this, false);
  }
  release();
}

}  // namespace TillKeep

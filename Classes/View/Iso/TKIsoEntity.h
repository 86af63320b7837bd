#pragma once
// The view base of every map object: binds the view to its model, works out
// the footprint on the grid and claims its tiles, builds the skin lazily when
// the object first comes near the screen, draws the footprint grid while the
// object is moved, and holds the defaults of the calls the stage, the tap
// menu, the ticks and the command callbacks make on any map object.

#include <string>

#include "Util/Map/TKTile.h"
#include "Util/TKArray.h"
#include "Util/TKRect.h"
#include "View/Iso/TKIsoSprite.h"

namespace TillKeep {

class TKEntity;
class TKFlownCredit;

class TKIsoEntity : public TKIsoSprite {
 public:
  ~TKIsoEntity() override;

  bool init() override;
  void cleanup() override;
  void draw() override;
  void visit() override;
  void drawIsoGrid() override;

  /// Binds the model (retained), computes the footprint's stage extent and
  /// claims the tiles under it.
  virtual void initData(TKEntity* model);
  /// Marks the skin built; kinds build their nodes, then call this.
  virtual void initSkin();
  virtual bool isSkinInitialized() { return skinInitialized; }
  virtual void renderClip() {}
  /// Frees the tiles, removes the children, releases the model.
  virtual void dispose();
  /// True when the cell (gx, gy) lies in the footprint.
  virtual bool checkOver(int gx, int gy);
  /// True when `rect` overlaps the footprint with positive area.
  virtual bool checkOver(const TKRect& rect);
  /// True when the footprint meets the square of half side `margin` around
  /// the cell.
  virtual bool checkOver(int gx, int gy, int margin);
  virtual void onClick() {}
  virtual void onDoubleClick() { onClick(); }
  virtual void onTouch() {}
  virtual void onFingerOver() {}
  /// A tool dropped on an object that takes none: "putInRightPlace".
  virtual void doToolUpAction(engine2d::CCNode* tool);
  virtual engine2d::CCArray* getStatusTips() { return nullptr; }
  virtual void onEnterFrame() {}
  virtual engine2d::CCArray* currentOrders();
  virtual engine2d::CCArray* currentActionTools();
  virtual void onGameTick() {}
  virtual int getLeftTime() { return 0; }
  virtual int getTotalTime() { return 1000; }
  virtual void speedUpProducing(int /*cash*/) {}
  virtual engine2d::CCObject* getCurProduct() { return nullptr; }
  virtual void buyNeedSourceBack() {}
  virtual void useLastSeedBack() {}
  virtual bool canMove() { return false; }
  /// Mirrors the view when the model is turned (direction "1").
  virtual void doRotate();
  /// Frees the held tiles and claims those under the footprint again.
  virtual void initTiles();
  virtual bool isLinkIso() { return false; }
  virtual void getIsoRect2(TKRect& rect) { getIsoRect(rect); }
  virtual bool checkRes() { return true; }
  /// Flips the mirror.
  virtual void rotate();
  /// Credits a reward that has flown from this object to the HUD.
  virtual void addValueForPlayer(engine2d::CCNode* icon, void* data);
  /// Flies the experience and cash of `credit` from this object to the
  /// HUD; each counts when its icon lands, unless the command that earned
  /// it was refused by then.
  void flyCredit(TKFlownCredit* credit);
  /// The landing of a flyCredit flight (`data`: the credit).
  void landCredit(engine2d::CCNode* icon, void* data);
  /// True once addValueForPlayer credited `key` of `reward`.
  static bool isRewardCredited(engine2d::CCDictionary* reward, const char* key);
  /// Records `key` of `reward` as credited: a landing credits it no more.
  static void markRewardCredited(engine2d::CCDictionary* reward, const char* key);
  /// Continues an input flight when its icon arrives.
  virtual void buildInputBack(engine2d::CCNode* icon, void* data);
  virtual void setIsOverMyContent(bool over) { isOverMyContentFlag = over; }
  virtual bool getIsOverMyContent() { return isOverMyContentFlag; }
  /// Default success handler of the produce commands.
  virtual void harvestCallBack(engine2d::CCObject* response);
  virtual bool isSupportDoubleClick() const { return supportDoubleClick; }
  virtual void setIsHighLight(bool on) { isHighLight = on; }
  /// Frees every held tile.
  virtual void clearTiles();
  virtual bool isOverMyContent() { return false; }
  virtual void onModelChange() {}
  /// Claims the tiles under the footprint; a footprint reaching outside the
  /// grid is listed with the stage.
  virtual void setMapTileOwnership();
  virtual void doHighLight() {}
  /// Builds the skin unless it is built.
  virtual void _initSkin();
  /// The footprint on the grid: the model's cell and the "grid" size of its
  /// building row (exchanged when the model is turned, direction "1"), else
  /// of its garbage or activity garbage row, else 1 x 1; (1, 1, 1, 1)
  /// without a model.
  virtual void getIsoRect(TKRect& rect);

  void setPositionByModel();
  /// Stores the cell as the model's position; the view stays.
  void moveToGrid(int gx, int gy);
  void playClickSound() {}
  /// The footprint size, exchanged for every kind of row when turned.
  int getWidth();
  int getHeight();

  /// The bound model, or null.
  TKEntity* getModel() { return m_model; }
  /// The node that draws the object (a sprite or a skeleton node), or null.
  engine2d::CCNode* getSkin() { return m_skin; }
  /// Keeps `skin` (retained) as the view's skin node.
  void setSkin(engine2d::CCNode* skin) {
    CC_SAFE_RETAIN(skin);
    CC_SAFE_RELEASE(m_skin);
    m_skin = skin;
  }
  /// May the player take produce from this object on the visited farm?
  /// A refusal shows one message naming the reason.
  bool canThief();
  /// True (blocked, "openLevel" shown) when the player is below `level`.
  bool levelCheck(int level);
  /// The same test; a blocked player gets the level-unlock dialog about
  /// `featureText`.
  bool levelCheck_function(int level, std::string featureText);

  bool getIsHighLight() const { return isHighLight; }
  bool getIsInitQueued() const { return isInitQueued; }
  bool getIsOutOfTiles() const { return isOutOfTiles; }
  const engine2d::CCRect& getFootprintRect() const { return footprintRect; }
  TKArray<TKTile>& getTiles() { return tiles; }

 protected:
  bool supportDoubleClick = false;
  bool isHighLight = false;
  bool skinInitialized = false;
  bool isInitQueued = false;
  engine2d::CCRect footprintRect;
  TKArray<TKTile> tiles;
  TKEntity* m_model = nullptr;
  engine2d::CCNode* m_skin = nullptr;
  bool isOverMyContentFlag = false;
  bool isOutOfTiles = false;
};

}  // namespace TillKeep

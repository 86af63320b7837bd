#pragma once
// The view base of every map object: binds the object's model.

#include "Util/TKRect.h"
#include "View/Iso/TKIsoSprite.h"

namespace TillKeep {

class TKEntity;

class TKIsoEntity : public TKIsoSprite {
 public:
  ~TKIsoEntity() override;

  /// Binds the model; the view retains it.
  virtual void initData(TKEntity* model);
  /// Builds the view's pictures after binding.
  virtual void initSkin();
  /// Every frame, from the stage, while the view is shown and its skin built.
  virtual void onEnterFrame();
  /// Once a second, from the stage, while the view is shown and its skin
  /// built.
  virtual void onGameTick();
  /// True once the view's pictures are built (they may wait in the deferred
  /// skin queue).
  virtual bool isSkinInitialized();
  /// True when the view's footprint holds the cell (x, y).
  virtual bool checkOver(int x, int y);
  /// A dragged tool is over the view.
  virtual void onFingerOver();
  /// The finger-over mark of the current drag.
  bool getIsOverMyContent() const { return m_isOverMyContent; }
  void setIsOverMyContent(bool over) { m_isOverMyContent = over; }
  virtual bool getIsHighlighted() { return m_isHighlighted; }
  virtual void setIsHighlighted(bool highlighted) { m_isHighlighted = highlighted; }
  /// The bound model, or null.
  TKEntity* getModel() { return m_model; }
  /// The footprint on the grid: the model's cell and the "grid" size of its
  /// building row (exchanged when the model is turned, direction "1"), else
  /// of its garbage or activity garbage row, else 1 x 1; (1, 1, 1, 1)
  /// without a model.
  void getIsoRect(TKRect& rect);
  /// The node that draws the object (a sprite or a skeleton node), or null.
  engine2d::CCNode* getSkin() { return m_skin; }
  /// Keeps `skin` (retained) as the view's skin node.
  void setSkin(engine2d::CCNode* skin) {
    CC_SAFE_RETAIN(skin);
    CC_SAFE_RELEASE(m_skin);
    m_skin = skin;
  }

 protected:
  TKEntity* m_model = nullptr;
  engine2d::CCNode* m_skin = nullptr;
  bool m_isOverMyContent = false;
  bool m_isHighlighted = false;
};

}  // namespace TillKeep

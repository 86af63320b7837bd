#pragma once
// The view base of every map object: binds the object's model.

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
  /// The bound model, or null.
  TKEntity* getModel() { return m_model; }

 protected:
  TKEntity* m_model = nullptr;
};

}  // namespace TillKeep

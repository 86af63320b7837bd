#pragma once
// One boundary wall piece at a grid point between locked patches: a random
// wall picture, shared by the patches that meet there and counted by
// references. Only its sprite goes onto the stage (the wall controller puts
// it on the floor-wall layer).

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKisoExWall : public TKIsoEntity {
 public:
  static TKisoExWall* create();
  ~TKisoExWall() override;

  bool init() override;
  void dispose() override;
  /// Makes the piece's model (the grid point) and its sprite.
  void init(int x, int y);
  void addcount() { ++m_refCount; }
  /// One patch edge less; true when no edge uses the piece any more.
  bool deletecount() { return --m_refCount < 1; }

  int getRefCount() const { return m_refCount; }
  /// The wall picture, or null when it is missing from the sheets.
  engine2d::CCSprite* getSprite() { return dynamic_cast<engine2d::CCSprite*>(m_skin); }

 protected:
  int m_refCount = 1;
};

}  // namespace TillKeep

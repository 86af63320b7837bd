#pragma once
// "ShowAni": a looping tap animation (a finger skeleton) over a map target
// or, without a target, at a screen position inside the shop. Its removal
// reports "closeAni:" and the name on "TUTORIALNOTIFY".

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKIsoEntity;
class TKTutorialNode;

class TKTAShowAni : public TKTAction {
 public:
  /// Tag and z-order of the animation in the stage's animation container.
  static const int kMapTag = 1400;
  /// Tag and z-order of the animation in the interface's cursor container.
  static const int kScreenTag = 2600;

  static TKTAShowAni* create();
  ~TKTAShowAni() override;
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  /// Sets posX, posY: a grid point for a map target, screen points for none.
  void fixAnimationPos();
  /// The world point of grid (gx, gy) (or of the entity's own cell) through
  /// the entity's parent; the design centre without one.
  engine2d::CCPoint getAniPosition(TKIsoEntity* entity, int gx, int gy, bool useGiven);
  /// Takes the animation away and reports its name.
  void removeAni();

  const std::string& getFileName() const { return fileName; }
  const std::string& getAniName() const { return aniName; }
  const std::string& getTarget() const { return target; }
  int getStateFilter() const { return stateFilter; }
  int getPosX() const { return posX; }
  int getPosY() const { return posY; }
  TKTutorialNode* getNode() { return node; }

 private:
  std::string fileName;
  std::string aniName;
  std::string target;
  int stateFilter = -1;
  TKTutorialNode* node = nullptr;
  int posX = 0;
  int posY = 0;
};

}  // namespace TillKeep

#pragma once
// An expansion arch, and every owned building animals play on: locked, it
// shows the common locked picture and offers its purchase; unlocked, its own
// picture or skeleton, a bounce on a tap and, for the arch with the boat,
// animals called to a ride now and then.

#include "View/Iso/TKIsoDecoration.h"

namespace TillKeep {

class TKIsoExpandArch : public TKIsoDecoration {
 public:
  static constexpr const char* kLockedImage = "UnlockExpandArch.png";

  static TKIsoExpandArch* create();
  TKIsoExpandArch();
  ~TKIsoExpandArch() override;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onGameTick() override;
  bool canMove() override { return false; }

  /// Shows the arch's own picture once its id is unlocked.
  void doBuy();
  /// Calls an animal to the boat ride (arches of the "allAnimal" kind).
  void doInteraction_boat();

  int getBoatCountdown() const { return m_boatCountdown; }
  void setBoatCountdown(int seconds) { m_boatCountdown = seconds; }

 protected:
  int m_boatCountdown = 0;
};

}  // namespace TillKeep

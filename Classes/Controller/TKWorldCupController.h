#pragma once
// The football event's state: red cards from harvests and footballs from
// truck rewards, counted for the life of the process, and the ends of the
// event's two periods (server time; nothing in the game sets them yet, so
// both periods stay off).

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKWorldCupController : public engine2d::CCObject {
 public:
  static TKWorldCupController* shared();

  void updateRedCard(int n) { m_redCards += n; }
  void updateFootball(int n) { m_footballs += n; }
  /// True while now is before the first period's end (the HUD's button).
  bool bExistWorldCup() const;
  /// True while now is before the second period's end.
  bool bExistWorldCupII() const;
  /// The animation visiting characters play during the event.
  std::string getPlayBabyAnimationState() const { return "world_cup_state_3"; }

  int getRedCards() const { return m_redCards; }
  void setRedCards(int count) { m_redCards = count; }
  int getFootballs() const { return m_footballs; }
  void setFootballs(int count) { m_footballs = count; }
  int getWorldCupEndTime() const { return m_endTime; }
  void setWorldCupEndTime(int time) { m_endTime = time; }
  int getWorldCupIIEndTime() const { return m_endTimeII; }
  void setWorldCupIIEndTime(int time) { m_endTimeII = time; }

 private:
  int m_redCards = 0;
  int m_endTime = 0;
  int m_footballs = 0;
  int m_endTimeII = 0;
};

}  // namespace TillKeep

/*
 * Holds the event singleton and reports whether each period is running by comparing the current
 * time with its stored end time.
 */
#include "Controller/TKWorldCupController.h"

#include "Util/CommUtil.h"

namespace TillKeep {

TKWorldCupController* TKWorldCupController::shared() {
  // Created on first call and never deleted, so it lasts for the whole process.
  static TKWorldCupController* s_instance = new TKWorldCupController();
  return s_instance;
}

bool TKWorldCupController::bExistWorldCup() const { return CommUtil::getCurrentTime() < m_endTime; }

bool TKWorldCupController::bExistWorldCupII() const {
  return CommUtil::getCurrentTime() < m_endTimeII;
}

}  // namespace TillKeep

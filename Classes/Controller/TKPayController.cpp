/*
 * A process-wide switch, created on first use and never freed, that records whether the own
 * payment path is on; the setup and SMS hooks only log.
 */
#include "Controller/TKPayController.h"

TKPayController* TKPayController::shared() {
  static TKPayController* s_controller = new TKPayController();
  return s_controller;
}

void TKPayController::initPayment() {}

void TKPayController::swithToVornPay() { m_vornPay = true; }

void TKPayController::fortumoBuy(const std::string& description, const std::string& unit) {
  engine2d::CCLog("no SMS payment in this build: %s (%s) not bought", description.c_str(),
                  unit.c_str());
}

#pragma once
// The process-wide switch between payment paths: the store payment, the
// maker's own payment (switched on by the login answer) and an SMS payment
// from the resource-shortage dialog. Store purchases go through TKPay; this
// build has no other payment service, so the hooks only note the request.

#include <string>

#include "engine2d.h"

class TKPayController : public engine2d::CCObject {
 public:
  /// The switch, made on the first call with the own payment off; never
  /// released.
  static TKPayController* shared();

  /// Starts the payment service (the game scene, on Google Play and iOS
  /// channels); there is none to start.
  void initPayment();
  /// Pays through the maker's own payment pages from now on.
  void swithToVornPay();
  /// The own-payment flag: whether the own payment was switched on.
  bool isVornPay() const { return m_vornPay; }
  void setVornPay(bool on) { m_vornPay = on; }
  /// An SMS purchase of `unit` described by `description`. The SMS service's
  /// credentials are never part of the program, and this build has no SMS
  /// payment: nothing is bought.
  void fortumoBuy(const std::string& description, const std::string& unit);

 private:
  TKPayController() = default;

  bool m_vornPay = false;
};

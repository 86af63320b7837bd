#pragma once
// The purchase bridge of the live store: opens the store's payment sheet.
// What the sheet shows is the fee and the subject; the game reads no result
// from it.

class TKPay {
 public:
  /// Keeps `payString` (the package's store product id) for the store glue
  /// and opens the payment sheet for `order` at `fee`; `amount` is not used.
  static void purchase(const char* payString, const char* fee, const char* subject, int amount,
                       const char* order);

 private:
  TKPay() = delete;
};

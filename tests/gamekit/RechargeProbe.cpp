#include "gamekit/RechargeProbe.h"

#include <map>

namespace {

std::map<int, int> g_openings;

void heard(int tab, int coins) {
  if (tab < 0) {
    gamekit::lackCoinOffers().push_back(coins);
  } else {
    ++g_openings[tab];
  }
}

}  // namespace

namespace gamekit {

int rechargeCashOpenings() { return rechargeOpenings(0); }

int rechargeOpenings(int tab) {
  auto it = g_openings.find(tab);
  return it != g_openings.end() ? it->second : 0;
}

std::vector<int>& lackCoinOffers() {
  static std::vector<int> offers;
  return offers;
}

void resetRechargeLayer() {
  g_openings.clear();
  lackCoinOffers().clear();
  TillKeep::TKRechargeLayer::setEntryListener(heard);
}

}  // namespace gamekit

namespace {
// Listens from the start, so a test that only compares counts before and
// after hears the openings without a reset.
const bool g_listening = [] {
  TillKeep::TKRechargeLayer::setEntryListener(heard);
  return true;
}();
}  // namespace

// The zoo-animal house reads the game server's answer to a zoo animal's
// purchase ("building/PastureAdd"): the cash and coins charged under "data"
// ("s_points", "s_coin"). Any reply text, turned into dictionaries by the
// reply converter, is read as the house reads it: a figure is the reply's
// when it is a whole number of up to nine digits, else the screen's own, and
// never negative.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKIsoNewAnimalHouse;

namespace {

const int kCash = 7;
const int kCoins = 1000;

bool wholeFigure(CCDictionary* d, const char* key) {
  auto* s = dynamic_cast<CCString*>(d->objectForKey(key));
  if (s == nullptr || s->m_sString.empty() || s->m_sString.size() > 9) return false;
  for (char c : s->m_sString) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void read(CCDictionary* d) {
  int cash = -1;
  int coins = -1;
  TKIsoNewAnimalHouse::paidFigures(d, kCash, kCoins, cash, coins);
  if (cash < 0 || coins < 0) __builtin_trap();
  if (!wholeFigure(d, "s_points") && cash != kCash) __builtin_trap();
  if (!wholeFigure(d, "s_coin") && coins != kCoins) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}

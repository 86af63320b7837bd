/*
 * Double for the thank-you letter book: each getPopup call counts as one opening and returns null,
 * so callers get no popup to show.
 */
#include "gamekit/doubles/TKThanksLetterLayer.h"

namespace {
int g_openings = 0;
}  // namespace

namespace gamekit {
int thanksLetterBookOpenings() { return g_openings; }
void resetThanksLetterBook() { g_openings = 0; }
}  // namespace gamekit

namespace TillKeep {

TKThanksLetterLayer* TKThanksLetterLayer::shared() {
  static TKThanksLetterLayer* s_instance = new TKThanksLetterLayer();
  return s_instance;
}
TKPopup* TKThanksLetterLayer::getPopup() {
  ++g_openings;
  return nullptr;
}

}  // namespace TillKeep

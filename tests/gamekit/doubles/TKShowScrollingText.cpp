#include "gamekit/doubles/TKShowScrollingText.h"

namespace {
std::vector<std::string> g_texts;
}

namespace gamekit {
const std::vector<std::string>& scrollingTexts() { return g_texts; }
void resetScrollingTexts() { g_texts.clear(); }
}  // namespace gamekit

namespace TillKeep {

// Nothing is drawn: the text is recorded and no node is made. The definition
// is weak: a program that links the real floating message (its other members)
// gets the real create, the others (no GL view) record.
__attribute__((weak)) TKShowScrollingText* TKShowScrollingText::create(const std::string& text,
                                                                       engine2d::CCPoint, float,
                                                                       engine2d::ccColor3B, float) {
  g_texts.push_back(text);
  return nullptr;
}

// The thank-you letter of a revived tree or a collected mushroom tree: also
// recorded, also weak.
__attribute__((weak)) void TKShowScrollingText::sendLetterAction(const std::string& text,
                                                                 engine2d::CCPoint) {
  g_texts.push_back(text);
}

}  // namespace TillKeep

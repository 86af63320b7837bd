#pragma once
// A floating message that rises and fades; a new one replaces the last.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKShowScrollingText : public engine2d::CCNode {
 public:
  /// Shows `text` at `at` (the none-point: the screen centre) for `seconds`.
  static TKShowScrollingText* create(const std::string& text, engine2d::CCPoint at, float seconds,
                                     engine2d::ccColor3B colour, float fontSize);
};

}  // namespace TillKeep

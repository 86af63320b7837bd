#pragma once
// Test double of the floating message: records the texts shown.

#include <string>
#include <vector>

#include "View/Widget/TKShowScrollingText.h"

namespace gamekit {
const std::vector<std::string>& scrollingTexts();
void resetScrollingTexts();
}  // namespace gamekit

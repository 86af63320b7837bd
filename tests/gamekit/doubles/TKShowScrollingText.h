#pragma once
// Test double of the floating message for programs without a GL view:
// records the texts shown. Programs that use the real message's other
// members get the real one (this create is a weak definition).

#include <string>
#include <vector>

#include "View/Widget/TKShowScrollingText.h"

namespace gamekit {
const std::vector<std::string>& scrollingTexts();
void resetScrollingTexts();
}  // namespace gamekit

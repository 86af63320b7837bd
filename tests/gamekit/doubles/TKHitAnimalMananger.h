#pragma once
// Test double of the pest manager: records each pest asked for as
// "<item id>:<count>" and the view it was asked for.

#include <string>
#include <vector>

#include "Controller/TKHitAnimalMananger.h"

namespace gamekit {
struct PestCall {
  TillKeep::TKIsoEntity* view = nullptr;
  std::string reward;
};
std::vector<PestCall>& pestCalls();
}  // namespace gamekit

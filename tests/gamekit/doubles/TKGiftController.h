#pragma once
// Test double of TKGiftController: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKGiftController.h"

namespace gamekit {
const std::vector<std::string>& giftControllerCalls();
void resetTKGiftController();
/// The pending gift count the double answers (reset: 0).
void setPendingGiftCount(int count);
/// What canGetGift answers (reset: false).
void setCanGetGift(bool can);
/// The received, continuous and sendable gift lists (retained; reset: none).
void setGiftLists(engine2d::CCArray* received, engine2d::CCArray* continuous,
                  engine2d::CCArray* sendable);
}  // namespace gamekit

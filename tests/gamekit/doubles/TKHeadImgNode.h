#pragma once
// Test double of the portrait loader: records each call as a text such as
// "initHeadImg(1)" or "initFriendCellHeadImg(3006,1)"; the sprites are left
// as they are.

#include <string>
#include <vector>

#include "Ext/webimage/TKHeadImgNode.h"

namespace gamekit {
const std::vector<std::string>& headImgCalls();
void resetHeadImg();
}  // namespace gamekit

#include "Ext/Device/TKDevice.h"
#include "Support/SysUtilies.h"

// Apart from the device values: picking a photo reaches the player's farm
// (SysUtilies' photo picker), which a program that reads only the device's
// values and settings (the HTTP worker's tests) does not link.
NS_CC_EXT_BEGIN

void TKDevice::onUploadPhoto(int unused, int source, int slot) {
  SysUtilies::onUploadPhoto(unused, source, slot);
}

NS_CC_EXT_END

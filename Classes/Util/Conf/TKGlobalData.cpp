/*
 * Fills the client-wide record once, on the first shared() call, from the device layer, the
 * director's window size and the static settings list. The window width decides the lazy-init,
 * small-screen and texture-clearing flags, and commas in the model and manufacturer texts become
 * dots.
 */
#include "Util/Conf/TKGlobalData.h"

#include "Ext/Device/TKDevice.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"

using engine2d::extension::TKDevice;

namespace TillKeep {

TKGlobalData* TKGlobalData::shared() {
  static TKGlobalData* s_instance = nullptr;
  if (s_instance == nullptr) {
    s_instance = new TKGlobalData();
    // initConfig runs only here, so the director's window and the settings list must be ready
    // before the first shared() call.
    s_instance->initConfig();
  }
  return s_instance;
}

void TKGlobalData::initConfig() {
  osVersion = TKDevice::getOSVersion();
  deviceUid = TKDevice::getDeviceUid();

  const engine2d::CCSize& win = engine2d::CCDirector::sharedDirector()->getWinSize();
  setScreenSize(static_cast<int>(win.width), static_cast<int>(win.height));
  miniLayout = false;

  TKStaticData* settings = TKStaticData::shared();
  logStatUrl = settings->stringFromKey("log_stat_url");
  actionStatUrl = settings->stringFromKey("action_stat_url");
  gameName = settings->stringFromKey("GAME_NAME");
  deviceName = settings->stringFromKey("DEVICE_NAME");
  language = settings->getLanguage();
  locale = TKDevice::getLocaleString();
  openStats = settings->booleanFromKey("openStats");

  model = replaceString(TKDevice::getModel(), ",", ".");
  manufacturer = replaceString(TKDevice::getManufacturer(), ",", ".");
  channelId = TKDevice::getChannelId();
  versionName = TKDevice::getVersionName();
  versionCode = TKDevice::getVersionCode();
  networkStatus = TKDevice::getNetworkStatus();

  const int batch = settings->intFromKey("max_batch_commands");
  // A setting below 1, such as 0, falls back to 5 commands per batch.
  maxBatchCommands = batch < 1 ? 5 : batch;
}

void TKGlobalData::setScreenSize(int width, int height) {
  screenWidth = CommUtil::int2String(width);
  screenHeight = CommUtil::int2String(height);
  smallScreen = false;
  clearTextureCache = false;
  // For example, a width of 1136 defers nothing, 800 sets only lazyInit, and 480 sets lazyInit,
  // smallScreen and clearTextureCache.
  if (width > 1024) {
    lazyInit = false;
  } else {
    lazyInit = true;
    if (width <= 480) {
      smallScreen = true;
      clearTextureCache = true;
    }
  }
}

std::string TKGlobalData::replaceString(std::string source, std::string search,
                                        std::string replacement) {
  if (search.empty()) return source;
  std::string::size_type pos = source.find(search);
  while (pos != std::string::npos) {
    source.replace(pos, search.size(), replacement);
    // The next search starts after the inserted text, so a replacement that contains the search
    // text (",", to ",,") cannot loop forever.
    pos = source.find(search, pos + replacement.size());
  }
  return source;
}

std::string TKGlobalData::getPlatform() { return "iOS"; }

}  // namespace TillKeep

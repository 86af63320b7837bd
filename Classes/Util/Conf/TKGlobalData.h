#pragma once
// Values the whole client reads without the game session: device, locale,
// channel and version values of every request, the statistics switch and
// URLs, the batch size, the screen class and the touch-routing flags.

#include <string>

namespace TillKeep {

class TKGlobalData {
 public:
  /// The record; made and filled (initConfig) on first use, never freed.
  static TKGlobalData* shared();

  /// Fills every value from the device, the window and the settings list.
  void initConfig();
  /// The screen texts and the screen class of a window of width x height
  /// points: over 1024 wide nothing is deferred; up to 480 wide the screen
  /// counts as small and unused textures are dropped.
  void setScreenSize(int width, int height);

  /// `source` with every occurrence of `search` replaced; the replacement is
  /// never searched again. An empty search text changes nothing.
  static std::string replaceString(std::string source, std::string search, std::string replacement);
  /// The platform name sent at login and in statistics: "iOS".
  static std::string getPlatform();

  // Touch routing between the shop, the tap menu, the viewport and the stage.
  bool isTouchInShop = false;
  bool isBuyingFromShop = false;
  bool isCursorDragging = false;
  bool isTouchOnTipButton = false;
  bool skipNextScroll = false;
  bool stageAniMovingAtTipTouch = false;

  std::string logStatUrl;
  std::string actionStatUrl;
  std::string locale;
  std::string language;
  std::string osVersion;
  std::string model;
  std::string manufacturer;
  std::string channelId;
  std::string versionName;
  int versionCode = 0;
  std::string deviceUid;
  /// The channel value followed by the store's user id (the login flow and
  /// a confirmed store re-login write it).
  std::string userId;
  std::string screenWidth;
  std::string screenHeight;
  std::string gameName;
  std::string deviceName;
  std::string networkStatus;
  bool openStats = false;
  int maxBatchCommands = 5;
  bool lazyInit = false;
  bool smallScreen = false;
  bool clearTextureCache = false;
  bool miniLayout = false;

 private:
  TKGlobalData() = default;
  TKGlobalData(const TKGlobalData&) = delete;
  TKGlobalData& operator=(const TKGlobalData&) = delete;
};

}  // namespace TillKeep

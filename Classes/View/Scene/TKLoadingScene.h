#pragma once
// The scene the game starts in: it loads what the first screen needs (the
// frame index, the language file, the loading sheet, the configuration, the
// audio service), shows the loading picture with a progress bar, checks the
// network, logs in to the distribution channel and then to the game server
// ("LoginNew"), and replaces itself with the game scene once the login and
// load-game answers are parsed. Failures end in the confirmation dialog,
// whose OK starts again from the network check. Created once, at launch.
//
// Progress: 5 after the first-time loads, 90 (animated) when "LoginNew" goes
// out, 95 when its answer arrives, 100 at the transition.

#include <functional>

#include "engine2d.h"

namespace TillKeep {

class TKProgressBar;

class TKLoadingScene : public engine2d::CCScene {
 public:
  /// Tags of the scene's children.
  static constexpr int kConnectingTipTag = 4;
  static constexpr int kLoadingTipTag = 5;
  static constexpr int kGameuidLabelTag = 10010;
  static constexpr int kWatchdogButtonTag = 101;
  /// Watchdog ticks (one a second) before the connection-report button.
  static constexpr int kReportTick = 31;
  /// Length of the fade to the game scene, seconds.
  static constexpr float kTransitionSeconds = 0.2f;

  /// An autoreleased scene; null when init fails.
  static TKLoadingScene* create();
  bool init() override;
  void onExit() override;

  void doFirstTimeInit();
  void initLoading(engine2d::CCSprite* sprite);
  void addProgressBar();
  void showLoadingProgressTip();
  void showGameuid();

  void detectNetwork();
  void checkChannelLogin();
  void channelLoginSucc(engine2d::CCObject* object);
  void doLoginNew();
  void doReloginNew();
  void onLoginNewSuccess(engine2d::CCObject* result);
  void onCmdFailed(engine2d::CCObject* result);
  void onReloadGameNotified(engine2d::CCObject* object);
  void onReloginGameNotified(engine2d::CCObject* object);
  void ReLoadGameSuccess(engine2d::CCObject* result);
  void onGameTick(float dt);
  void onLoginClick(engine2d::CCObject* sender, unsigned int event);
  void onReportClick(engine2d::CCObject* sender, unsigned int event);
  void showServerErrorPopup(const std::string& info, engine2d::CCCallFunc* okFunction,
                            engine2d::CCCallFunc* cancelFunction, const std::string& okText,
                            const std::string& cancelText, const std::string& type,
                            engine2d::CCCallFunc* closeFunction);
  void transition(engine2d::CCObject* object = nullptr);
  void quitGame();

  /// The cover scale of the loading picture: W / w when the window is wider
  /// than the picture's aspect, else H / h.
  static float coverScale(const engine2d::CCSize& window, const engine2d::CCSize& picture);

  float getScreenScale() const { return m_screenScale; }
  TKProgressBar* getProgressBar() const { return m_progressBar; }
  int getTickCounter() const { return m_tickCounter; }
  bool isRetried() const { return m_retried; }
  bool isWatchdogScheduled();

  /// Seams for tools and tests: what answers the network check (null: the
  /// device's network, or a game server on this machine) and what ends the
  /// process (null: the device bridge's exit).
  static void setNetworkProbe(std::function<bool()> probe);
  static void setQuitHandler(std::function<void()> quit);
  /// Called with every progress value set or animated to (tests and the
  /// headless run watch the steps); null for none.
  static void setProgressListener(std::function<void(float percent, bool animated)> listener);

 protected:
  TKLoadingScene() = default;
  ~TKLoadingScene() override;

 private:
  void setProgress(float percent, bool animated);
  void startWatchdog();
  void stopWatchdog();
  /// The login button ("登录游戏") or, with `report`, "Connection Report".
  void addWatchdogButton(bool report);
  void stopObservingChannel();

  float m_screenScale = 1.0f;
  TKProgressBar* m_progressBar = nullptr;
  int m_tickCounter = 0;
  bool m_retried = false;
  bool m_observingChannel = false;
  bool m_channelLoggedIn = false;
  bool m_watchdogOn = false;
  bool m_exited = false;
};

}  // namespace TillKeep

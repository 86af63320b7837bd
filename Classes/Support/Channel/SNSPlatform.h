#pragma once
// The single entry point to the game's distribution channel. At first use
// it reads the build's channel value (meta-data "SNS_CHANNEL"), takes the
// adapter of that channel, initialises it and listens for the channel
// messages of the store ("SNSPlatform_nativeCallCpp", accepted only from
// the store bridge). Every game call reaches the channel through here; each
// has a fixed answer when the build has no adapter. Main thread only.

#include <string>

#include "Support/Channel/SNSBase.h"
#include "engine2d.h"

namespace TillKeep {

class SNSIChannel;

class SNSPlatform : public SNSBase {
 public:
  /// The platform, made and initialised on first use.
  static SNSPlatform* shared();
  /// Forgets the platform (not its adapter, a process-wide singleton), so the
  /// next shared() reads the channel value again: for tests and tools that
  /// change the build's meta-data.
  static void purgeShared();

  /// Selects and initialises the adapter once; always true.
  bool init();
  /// A channel message from the store bridge, handed to the adapter.
  void receiveMsg(engine2d::CCObject* message);

  /// The adapter's login, unless it is logged in already.
  void login();
  void inviteFriend();
  void addWanyouFriend();
  void uploadScore(int score);
  void getChannalGameFriend();
  void switchChannalAccount();
  std::string getValueForKey(std::string key);
  /// "dollar" on "googleplay" and without adapter.
  std::string getPayIcon();
  /// Whether the active channel is the Google Play or iOS store channel.
  bool isGoogleOrIosChannal();
  bool hasOrtherAddFriendMothed();
  bool isLogined();

  /// The selected adapter; null without one.
  SNSIChannel* getChannel() { return m_channel; }
  /// Takes `channel` as the adapter instead of the selected one (not
  /// retained; tools and tests). purgeShared() selects again.
  void setChannel(SNSIChannel* channel) { m_channel = channel; }
  /// The channel value of the build.
  static std::string channelValue();

  /// The adapter a channel value selects; null for "googleplay" and values
  /// without adapter.
  static SNSIChannel* adapterFor(const std::string& value);

 private:
  SNSPlatform() = default;
  ~SNSPlatform() override;

  SNSIChannel* m_channel = nullptr;
  bool m_observing = false;
};

}  // namespace TillKeep

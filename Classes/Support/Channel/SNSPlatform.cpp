/*
 * Chooses the store adapter from the app's "SNS_CHANNEL" metadata and forwards the game's channel
 * calls to it, with fixed defaults when there is none. It also listens for native channel messages
 * and passes on only those the store bridge is delivering. The platform is a lazily made
 * singleton, and purgeShared drops it so the next shared() builds a new one. The adapters are
 * singletons of their own and outlive it.
 */
#include "Support/Channel/SNSPlatform.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Support/Channel/SNSChannels.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"

using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {
// Owned through the engine's reference count; cleared by purgeShared.
SNSPlatform* s_platform = nullptr;
// Notification name under which the native side's messages arrive.
const char* const kMessageName = "SNSPlatform_nativeCallCpp";

// The settings' language follows the channel: stores other than Google's and
// Apple's run in simplified Chinese. Set at start by any program that links
// the platform, so the settings themselves need no part of it.
[[maybe_unused]] const bool s_languageRuleSet = [] {
  // The rule asks shared() each time it runs, which creates and initialises the platform if it
  // does not exist yet.
  TKStaticData::setChannelKeepsLanguage([] { return SNSPlatform::shared()->isGoogleOrIosChannal(); });
  return true;
}();
}  // namespace

SNSPlatform* SNSPlatform::shared() {
  if (s_platform == nullptr) {
    // init runs once, at creation; its result is not checked.
    s_platform = new SNSPlatform();
    s_platform->init();
  }
  return s_platform;
}

void SNSPlatform::purgeShared() {
  if (s_platform == nullptr) return;
  SNSPlatform* platform = s_platform;
  // The pointer is cleared before the release, so a shared() call made during destruction builds a
  // new platform instead of returning the old one.
  s_platform = nullptr;
  platform->release();
}

SNSPlatform::~SNSPlatform() {
  // The observer is removed only if init added it; a "googleplay" platform never registers.
  if (m_observing) {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kMessageName);
  }
}

std::string SNSPlatform::channelValue() { return TKUtilies::getMetaDataValue("SNS_CHANNEL"); }

// Matching is exact and case-sensitive: "Tobbin" gives an adapter while "tobbin" gives null. Any
// unlisted value, "googleplay" among them, also gives null.
SNSIChannel* SNSPlatform::adapterFor(const std::string& value) {
  if (value == "dev") return SNSDevChannel::shared();
  if (value == "mabbit") return SNSMabbitChannel::shared();
  if (value == "tavi") return SNSAndroidTaviChannel::shared();
  if (value == "quellan") return SNSQuellanChannel::shared();
  if (value == "wq") return SNSIosWQChannel::shared();
  if (value == "rnx") return SNSRNXChannel::shared();
  if (value == "sava") return SNSAndroidSavaChannel::shared();
  if (value == "plix") return SNSAndroidPlixChannel::shared();
  if (value == "pellow") return SNSAndroidPellowChannel::shared();
  if (value == "quorvel") return SNSAndroidQuorvelChannel::shared();
  if (value == "ostrel") return SNSAndroidOstrelChannel::shared();
  if (value == "brelo") return SNSAndroidBreloChannel::shared();
  if (value == "marrowin") return SNSAndroidMarrowinChannel::shared();
  if (value == "fernick") return SNSAndroidFernickChannel::shared();
  if (value == "orwal") return SNSAndroidOrwalChannel::shared();
  if (value == "kestrin") return SNSKestrinIosChannel::shared();
  if (value == "Tobbin") return SNSAndroidTobbinChannel::shared();
  if (value == "Zandra") return SNSAndroidZandraChannel::shared();
  if (value == "Grindel") return SNSAndroidGrindelChannel::shared();
  return nullptr;
}

bool SNSPlatform::init() {
  // Once an adapter is set, a repeated init does nothing; with no adapter, the metadata is read
  // and the lookup runs again.
  if (m_channel != nullptr) return true;
  std::string value = channelValue();
  engine2d::CCLog("SNS_CHANNEL=%s", value.c_str());
  m_channel = adapterFor(value);
  // "googleplay" stops before the observer is added, so its channel messages are never received.
  if (value == "googleplay") return true;
  if (m_channel != nullptr) m_channel->init();
  if (!m_observing) {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(SNSPlatform::receiveMsg), kMessageName, nullptr);
    m_observing = true;
  }
  return true;
}

void SNSPlatform::receiveMsg(CCObject* message) {
  // Only the store bridge speaks for the store: a posting of the name from
  // anywhere else could log in as anyone or claim a payment.
  if (!TKStoreBridge::isDelivering(message)) {
    engine2d::CCLog("SNSPlatform: channel message not from the store bridge, dropped");
    return;
  }
  if (m_channel != nullptr) m_channel->handle(message);
}

void SNSPlatform::login() {
  // An adapter that is already logged in gets no new login request.
  if (m_channel != nullptr && !m_channel->isLogined()) m_channel->login();
}

void SNSPlatform::inviteFriend() {
  if (m_channel != nullptr) m_channel->inviteFriend();
}

void SNSPlatform::addWanyouFriend() {
  if (m_channel != nullptr) m_channel->addWanyouFriend();
}

void SNSPlatform::uploadScore(int score) {
  if (m_channel != nullptr) m_channel->uploadScore(score);
}

void SNSPlatform::getChannalGameFriend() {
  if (m_channel != nullptr) m_channel->getChannalGameFriend();
}

void SNSPlatform::switchChannalAccount() {
  if (m_channel != nullptr) m_channel->switchChannalAccount();
}

std::string SNSPlatform::getValueForKey(std::string key) {
  return m_channel != nullptr ? m_channel->getValueForKey(key) : "";
}

std::string SNSPlatform::getPayIcon() {
  // "googleplay" always shows "dollar"; with no adapter the icon is "dollar" as well.
  if (channelValue() == "googleplay") return "dollar";
  return m_channel != nullptr ? m_channel->getPayIcon() : "dollar";
}

bool SNSPlatform::isGoogleOrIosChannal() {
  // With no adapter the answer is true, which keeps the settings' language rule out of simplified
  // Chinese.
  return m_channel != nullptr ? m_channel->isGoogleOrIosChannal() : true;
}

bool SNSPlatform::hasOrtherAddFriendMothed() {
  return m_channel != nullptr ? m_channel->hasOrtherAddFriendMothed() : true;
}

bool SNSPlatform::isLogined() {
  std::string value = channelValue();
  engine2d::CCLog("SNS_CHANNEL=%s", value.c_str());
  // The metadata is read and logged on every call; "googleplay", or a missing adapter, always
  // counts as logged in.
  if (value == "googleplay") return true;
  return m_channel != nullptr ? m_channel->isLogined() : true;
}

}  // namespace TillKeep

// The channel platform: the build's channel value selects the adapter, which
// is initialised once; channel messages reach it only from the store bridge;
// each call has its fixed answer without adapter.

#include <gtest/gtest.h>

#include <typeinfo>

#include "ChannelTestEnv.h"
#include "Ext/Device/TKDevice.h"
#include "Support/Channel/SNSChannels.h"
#include "Support/Channel/SNSPlatform.h"
#include "gamekit/GameEnv.h"

using channeltest::ChannelTest;
using engine2d::CCArray;
using engine2d::CCString;
using namespace TillKeep;

namespace {

class PlatformTest : public ChannelTest {};

// Walks every channel value the platform knows and checks that selecting it yields an adapter of
// exactly the listed class, and that the platform then reports that value back.
TEST_F(PlatformTest, EachChannelValueSelectsItsAdapter) {
  struct Case {
    const char* value;
    // Held by reference because std::type_info cannot be copied; typeid results last for the whole
    // program, so the references in the array stay valid.
    const std::type_info& type;
  } cases[] = {
      {"dev", typeid(SNSDevChannel)},
      {"mabbit", typeid(SNSMabbitChannel)},
      {"tavi", typeid(SNSAndroidTaviChannel)},
      {"quellan", typeid(SNSQuellanChannel)},
      {"wq", typeid(SNSIosWQChannel)},
      {"rnx", typeid(SNSRNXChannel)},
      {"sava", typeid(SNSAndroidSavaChannel)},
      {"plix", typeid(SNSAndroidPlixChannel)},
      {"pellow", typeid(SNSAndroidPellowChannel)},
      {"quorvel", typeid(SNSAndroidQuorvelChannel)},
      {"ostrel", typeid(SNSAndroidOstrelChannel)},
      {"brelo", typeid(SNSAndroidBreloChannel)},
      {"marrowin", typeid(SNSAndroidMarrowinChannel)},
      {"fernick", typeid(SNSAndroidFernickChannel)},
      {"orwal", typeid(SNSAndroidOrwalChannel)},
      {"kestrin", typeid(SNSKestrinIosChannel)},
      {"Tobbin", typeid(SNSAndroidTobbinChannel)},
      {"Zandra", typeid(SNSAndroidZandraChannel)},
      {"Grindel", typeid(SNSAndroidGrindelChannel)},
  };
  for (const Case& c : cases) {
    SNSIChannel* adapter = useChannel(c.value);
    ASSERT_NE(adapter, nullptr) << c.value;
    // typeid on the dereferenced pointer gives the dynamic type, so an object of a subclass of the
    // listed adapter would fail this comparison.
    EXPECT_EQ(typeid(*adapter), c.type) << c.value;
    EXPECT_EQ(SNSPlatform::channelValue(), c.value);
  }
  // Values are compared exactly.
  EXPECT_EQ(useChannel("tobbin"), nullptr);
  // "Quellan" and "tobbin" differ from the known "quellan" and "Tobbin" only in case, and both
  // give no adapter, so the lookup does no case folding.
  EXPECT_EQ(useChannel("Quellan"), nullptr);
}

// Under quellan the platform passes its answers through from the adapter: "rmb", not Google or
// iOS, no other add-friend method, and the adapter's switchAccount text.
TEST_F(PlatformTest, TheLiveStoreAnswersThroughItsAdapter) {
  useChannel("quellan");
  SNSPlatform* platform = SNSPlatform::shared();
  EXPECT_EQ(platform->getPayIcon(), "rmb");
  EXPECT_FALSE(platform->isGoogleOrIosChannal());
  EXPECT_FALSE(platform->hasOrtherAddFriendMothed());
  EXPECT_EQ(platform->getValueForKey("switchAccount"), "个人中心");
  // No LOGIN has arrived yet, so quellan starts logged out; with no adapter at all, as in the
  // googleplay test below, the platform answers true instead.
  EXPECT_FALSE(platform->isLogined());
}

TEST_F(PlatformTest, AdapterIsInitialisedOnce) {
  useChannel("dev");
  SNSPlatform* platform = SNSPlatform::shared();
  EXPECT_FALSE(platform->isLogined());
  // deliver posts LOGIN through the store bridge, and the adapter takes "device-1" as the
  // logged-in id.
  deliver("LOGIN", "device-1");
  EXPECT_TRUE(platform->isLogined());
  // A second shared() neither selects nor initialises again (init would
  // clear the flag).
  EXPECT_EQ(SNSPlatform::shared(), platform);
  EXPECT_TRUE(platform->isLogined());
  // Logged in: login() is not forwarded.
  platform->login();
  // Empty requests show that login() sent nothing to the bridge; when not logged in it sends 1001,
  // as the next test shows.
  EXPECT_TRUE(bridge_.requests.empty());
}

TEST_F(PlatformTest, LoginGoesToTheAdapterWhileNotLoggedIn) {
  useChannel("dev");
  SNSPlatform::shared()->login();
  SNSPlatform::shared()->login();
  // Two calls while logged out each forward 1001; a login already sent does not stop a second one.
  EXPECT_EQ(bridge_.codes(), (std::vector<std::string>{"1001", "1001"}));
}

// With no adapter, every query gets a fixed answer ("dollar", logged in, Google or iOS, an empty
// text), and neither the calls nor a bridge LOGIN produce a request or a notification.
TEST_F(PlatformTest, GooglePlayHasNoAdapterAndHearsNothing) {
  useChannel("googleplay");
  SNSPlatform* platform = SNSPlatform::shared();
  EXPECT_EQ(platform->getChannel(), nullptr);
  EXPECT_EQ(platform->getPayIcon(), "dollar");
  EXPECT_TRUE(platform->isLogined());
  EXPECT_TRUE(platform->isGoogleOrIosChannal());
  EXPECT_TRUE(platform->hasOrtherAddFriendMothed());
  EXPECT_EQ(platform->getValueForKey("switchAccount"), "");
  platform->login();
  platform->switchChannalAccount();
  platform->inviteFriend();
  platform->uploadScore(5);
  deliver("LOGIN", "someone");
  EXPECT_TRUE(notes_->notes.empty());
  EXPECT_TRUE(bridge_.requests.empty());
}

// An unrecognised value behaves like googleplay: no adapter, the fixed answers, and a LOGIN from
// the bridge is dropped.
TEST_F(PlatformTest, UnknownValueObservesButDrops) {
  useChannel("nosuchstore");
  SNSPlatform* platform = SNSPlatform::shared();
  EXPECT_EQ(platform->getChannel(), nullptr);
  EXPECT_EQ(platform->getValueForKey("addWanYou"), "");
  EXPECT_EQ(platform->getPayIcon(), "dollar");
  EXPECT_TRUE(platform->isLogined());
  deliver("LOGIN", "someone");
  EXPECT_TRUE(notes_->notes.empty());
}

TEST_F(PlatformTest, OnlyTheStoreBridgeSpeaksForTheStore) {
  useChannel("dev");
  // Posted by anyone else under the same name: dropped.
  deliverObject(CCArray::create(CCString::create("LOGIN"), CCString::create("intruder"), nullptr));
  EXPECT_TRUE(notes_->notes.empty());
  EXPECT_FALSE(SNSPlatform::shared()->isLogined());
  deliver("LOGIN", "device-7");
  ASSERT_EQ(notes_->notes.size(), 1u);
  EXPECT_EQ(notes_->notes[0].second, "device-7");
}

TEST_F(PlatformTest, TheDesktopChannelLogsInWithTheDeviceIdThroughTheLocalStore) {
  useChannel("dev");
  // With the local store behind the bridge, the 1001 login is answered by the store and not by the
  // test.
  TKStoreBridge::install(nullptr);  // the local store
  SNSPlatform::shared()->login();
  // The store answers on a later frame, as a store SDK does.
  EXPECT_TRUE(notes_->notes.empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !notes_->notes.empty(); }));
  EXPECT_EQ(notes_->notes[0].first, "channelLoginSucc");
  EXPECT_EQ(notes_->notes[0].second, engine2d::extension::TKDevice::getDeviceUid());
  EXPECT_TRUE(SNSPlatform::shared()->isLogined());
  // After this login dev answers "dollar" and true for Google or iOS, unlike quellan's "rmb".
  EXPECT_EQ(SNSPlatform::shared()->getPayIcon(), "dollar");
  EXPECT_TRUE(SNSPlatform::shared()->isGoogleOrIosChannal());
}

}  // namespace

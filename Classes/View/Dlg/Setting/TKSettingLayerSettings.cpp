// The settings tab of the profile dialog: music, sound, cash confirmation,
// language, help, version, nearby players and the account buttons.
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Language/TKLanguageLayer.h"
#include "View/Dlg/Help/TKHelpLayer.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;
using engine2d::extension::TKDevice;

namespace TillKeep {

namespace {

// Localized text for a key, as given by the localization table.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void setTitle(CCControlButton* button, const std::string& title) {
  if (button != nullptr) button->setTitleForState(CCString::create(title), CCControlStateNormal);
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

// A short-lived floating message, used by the bind results.
void floating(const std::string& message) {
  TKShowScrollingText::create(message, CCPointZero, 3.0f, ccc3(0, 0, 0), 32);
}

// When no frame of that name can be made, the sprite keeps its current frame.
void setMarkFrame(CCSprite* sprite, const char* name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(name)) {
    sprite->setDisplayFrame(frame);
  }
}

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

// The store channel is read from the app's metadata under SNS_CHANNEL.
std::string channel() { return TKUtilies::getMetaDataValue("SNS_CHANNEL"); }

// Exact, case-sensitive match against each listed value.
bool isOneOf(const std::string& value, std::initializer_list<const char*> values) {
  for (const char* v : values) {
    if (value == v) return true;
  }
  return false;
}

/// The numbers of a version text ("1.10.0" → 1, 10, 0); a part that is no
/// number counts as 0.
std::vector<long> versionParts(const std::string& version) {
  std::vector<long> parts;
  size_t start = 0;
  // The `<=` lets a final empty part through, so "1." gives 1 and then 0; "1.10.0" gives 1, 10, 0;
  // an empty text gives a single 0.
  while (start <= version.size()) {
    size_t dot = version.find('.', start);
    if (dot == std::string::npos) dot = version.size();
    parts.push_back(strtol(version.substr(start, dot - start).c_str(), nullptr, 10));
    start = dot + 1;
  }
  while (parts.size() > 1 && parts.back() == 0) parts.pop_back();
  return parts;
}

}  // namespace

bool TKSettingLayer::hasNewVersion(const std::string& installed, const std::string& announced) {
  // Vectors compare element by element: {1, 2} < {1, 10} because 2 < 10. An empty installed
  // version becomes {0}, so any announcement with a nonzero part counts as newer.
  if (announced.empty()) return false;
  // Compared number by number: 1.10.0 is newer than 1.2.0.
  return versionParts(installed) < versionParts(announced);
}

void TKSettingLayer::showSetFunLayer() {
  changeTextForGPS();
  show(m_setFunLayer, true);
  show(m_renameLayer, false);
  show(m_leaveMsgLayer, false);
  show(m_userInfoLayer, false);
  CCControlButton* tabs[] = {m_tab1Btn, m_tab2Btn, m_tab3Btn};
  // Index 1 is the second button, so tab 2, the settings tab, gets the selected background and the
  // other two get the plain one.
  for (int i = 0; i < 3; ++i) {
    if (tabs[i] == nullptr) continue;
    CCScale9Sprite* bg = TKTextureController::shared()->createScale9Sprite(
        i == 1 ? "DlgTabBtnSelected.png" : "DlgTabBtnUnselected.png");
    if (bg != nullptr) tabs[i]->setBackgroundSpriteForState(bg, CCControlStateNormal);
  }
  // The board's body is hidden and any pending board reply is no longer listed.
  hideMsgTab();
  fit(m_voiceLb, text("setting_voice"));
  fit(m_musicLb, text("setting_music"));
  fit(m_langLb, text("setting_lang"));
  fit(m_helpLb, text("setting_help"));
  fit(m_useCashLb, std::string(text("cashconfirm1")) + ":");
  fit(m_useCashLb2, text("cashconfirm2"));
  // The connection flags are reset each time the tab opens; the buttons' taps and their
  // notifications set them afterwards.
  m_fbConnected = false;
  m_gpConnected = false;
  if (fbBtn != nullptr) fbBtn->setEnabled(true);
  show(gpBtn, true);
  show(gcBtn, false);
  initData();
  setTitle(fbBtn, text("facebook-CONNECT"));
  // The game-service button carries no title of its own in the layout: it
  // says what a tap will do, as its connect and disconnect answers do.
  setTitle(gpBtn, text(TKUtilies::gpIsLogin() ? "google-DISCONNECT" : "google-CONNECT"));
  const std::string installed = TKDevice::getVersionName();
  if (version != nullptr) {
    version->setString((std::string(text("localVersion")) + " : " + installed).c_str());
  }
  const std::string announced = TKStaticData::shared()->getNewVersion();
  // With no newer version, both the hint and the version button are hidden; otherwise the hint
  // reads "(…)" around the update text and the button keeps its layout visibility.
  if (!hasNewVersion(installed, announced)) {
    show(newVersion, false);
    show(versionBtn, false);
  } else if (newVersion != nullptr) {
    newVersion->setVisible(true);
    newVersion->setString((std::string("(") + text("getUpdate") + ")").c_str());
  }
  const std::string value = channel();
  SNSPlatform* platform = SNSPlatform::shared();
  // Outside the Google and iOS channels the two account buttons become the channel's add-friend
  // and switch-account buttons, and the language controls are hidden; the groups below further
  // hide buttons per channel.
  if (!platform->isGoogleOrIosChannal()) {
    const std::string addFriend = platform->getValueForKey("addWanYou");
    const std::string switchAccount = platform->getValueForKey("switchAccount");
    setTitle(fbBtn, addFriend);
    setTitle(gpBtn, switchAccount);
    if (isOneOf(value, {"sava", "plix", "pellow", "quorvel", "ostrel", "brelo", "marrowin",
                        "fernick", "orwal", "varkest"})) {
      setTitle(fbBtn, switchAccount);
      show(facebookBtn_bg, false);
      show(fbBtn, false);
      show(gpBtn, false);
    } else if (isOneOf(value, {"quellan", "wq", "kestrin"})) {
      show(facebookBtn_bg, false);
    } else if (value == "rnx") {
      show(fbBtn, false);
      show(gpBtn, false);
      show(facebookBtn_bg, false);
    } else if (isOneOf(value, {"Tobbin", "Zandra", "Grindel"})) {
      setTitle(fbBtn, switchAccount);
      show(gpBtn, false);
      show(facebookBtn_bg, false);
    } else {
      // The channel's own background frame, "<channel>Bg.png".
      setMarkFrame(facebookBtn_bg, (value + "Bg" + ".png").c_str());
      if (facebookBtn_bg != nullptr) facebookBtn_bg->setScale(0.4f);
    }
    show(langSpr, false);
    show(changeLan, false);
    show(m_langLb, false);
    show(sns_pf_btn_bg, false);
  }
  // The flag sprite is named after the language code plus ".png"; the "mabbit" channel always
  // shows the zh_cn flag.
  std::string code = TKLocalization::sharedLocalization()->getLanguge();
  if (value == "mabbit") code = "zh_cn";
  if (langSpr != nullptr) {
    setMarkFrame(langSpr, (code + ".png").c_str());
    langSpr->setScale(0.4f);
  }
}

void TKSettingLayer::initData() {
  TKAudioEngine* audio = TKAudioEngine::shared();
  // A visible line marks a sound as off; these steps only hide it at full volume and leave it as
  // laid out otherwise.
  if (audio->getEffectsVolume() >= 1.0f) show(m_voiceLine, false);
  if (audio->getBackgroundMusicVolume() >= 1.0f) show(m_musicLine, false);
  show(m_useCashLine, TKStaticData::shared()->getConfirmCash() == 1);
}

void TKSettingLayer::changeTextForGPS() {
  // A nonzero "nearPeople" value means sharing is on: the mark shows the close frame and the
  // button offers to close it.
  const bool on = TKStaticData::shared()->getNearInt("nearPeople", 0) != 0;
  setMarkFrame(m_gpsMark, on ? "nearclose.png" : "checkMark.png");
  setTitle(nearbyBtn, text(on ? "ClosePosition" : "OpenPosition"));
}

void TKSettingLayer::onMusic(CCObject*, unsigned int) {
  TKAudioEngine* audio = TKAudioEngine::shared();
  // Any volume below 1 counts as off, so at 0.5 a tap sets the volume to 1 and hides the line; at
  // 1 a tap sets it to 0.
  const bool turnOn = audio->getBackgroundMusicVolume() < 1.0f;
  audio->setBackgroundMusicVolume(turnOn ? 1.0f : 0.0f);
  show(m_musicLine, !turnOn);
}

void TKSettingLayer::onVoice(CCObject*, unsigned int) {
  TKAudioEngine* audio = TKAudioEngine::shared();
  const bool turnOn = audio->getEffectsVolume() < 1.0f;
  audio->setEffectsVolume(turnOn ? 1.0f : 0.0f);
  show(m_voiceLine, !turnOn);
}

void TKSettingLayer::onSetUseCashNotice(CCObject*, unsigned int) {
  TKStaticData* data = TKStaticData::shared();
  // Only the value 1 means confirmation is on; any other stored value is treated as off and
  // becomes 1 on a tap.
  if (data->getConfirmCash() == 1) {
    data->setConfirmCash(0);
    show(m_useCashLine, false);
    TKDevice::onUMEvent("xiaofeitishi", "guanbi");
  } else {
    data->setConfirmCash(1);
    show(m_useCashLine, true);
    TKDevice::onUMEvent("xiaofeitishi", "dakai");
  }
}

void TKSettingLayer::onChangeLan(CCObject*, unsigned int) {
  // The tab index is set to 2 so that the dialog comes back on the settings tab after the pushed
  // popup.
  m_tabIndex = 2;
  TKPopupManager::shared()->pushAndShowPopup(TKLanguageLayer::shared(), true, nullptr, nullptr);
}

void TKSettingLayer::onHelp(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_13");
  m_tabIndex = 2;
  if (TKHelpLayer* help = TKHelpLayer::shared()) {
    TKPopupManager::shared()->pushAndShowPopup(help, true, nullptr, nullptr);
  }
}

// The version button sends the player to the app's rating page.
void TKSettingLayer::onVersionBtnClick(CCObject*, unsigned int) { TKDevice::rateApp(); }

void TKSettingLayer::onGcBtnClick(CCObject*, unsigned int) {}

void TKSettingLayer::onNearbyClick(CCObject*, unsigned int) {
  TKStaticData* data = TKStaticData::shared();
  // Turning sharing off also empties the session's nearby list and tells the session to clear it;
  // turning it on only opens location and flips the flag and texts.
  if (data->getNearInt("nearPeople", 0) != 0) {
    TKUtilies::OpenGPS("close");
    data->setNearInt("nearPeople", 0);
    setMarkFrame(m_gpsMark, "checkMark.png");
    setTitle(nearbyBtn, text("OpenPosition"));
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    if (session->nearPlayerList != nullptr) session->nearPlayerList->removeAllObjects();
    session->OnNearCmd("clear");
  } else {
    TKUtilies::OpenGPS("open");
    data->setNearInt("nearPeople", 1);
    setMarkFrame(m_gpsMark, "nearclose.png");
    setTitle(nearbyBtn, text("ClosePosition"));
  }
}

// -- social network ------------------------------------------------------------------

void TKSettingLayer::onFbBtn(CCObject*, unsigned int) {
  // On other channels the button either switches the channel account (sava, Tobbin, Zandra,
  // Grindel) or adds a channel friend, and the Facebook flow below is skipped.
  if (!SNSPlatform::shared()->isGoogleOrIosChannal()) {
    if (isOneOf(channel(), {"sava", "Tobbin", "Zandra", "Grindel"})) {
      SNSPlatform::shared()->switchChannalAccount();
    } else {
      SNSPlatform::shared()->addWanyouFriend();
    }
    return;
  }
  TKDevice::onUMEvent("Level1", "Level1_7");
  // Connected: listen for the logout, then log out. Not connected: log in or, when already logged
  // in, fetch the profile and friend list, and in both cases wait for the connect result.
  // updateFbBtn then resets the flag from the real login state, so it may read false again while a
  // login is pending.
  if (m_fbConnected) {
    centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onFBLogoutNotified),
                          "MFBLogoutSucess", nullptr);
    TKUtilies::fbLogout();
    m_fbConnected = false;
  } else {
    if (TKUtilies::fbIsLogin()) {
      TKUtilies::getFBMeAndFriendList();
    } else {
      centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onFBLoginNotified),
                            "MFBLoginSucess", nullptr);
      TKUtilies::fbLogin();
    }
    centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onFBConnectResultNotified),
                          "MFBFBConnectResult", nullptr);
    m_fbConnected = true;
  }
  updateFbBtn();
}

// The title offers the opposite of the current login state, and the flag follows that state.
void TKSettingLayer::updateFbBtn() {
  if (TKUtilies::fbIsLogin()) {
    setTitle(fbBtn, text("facebook-DISCONNECT"));
    m_fbConnected = true;
  } else {
    setTitle(fbBtn, text("facebook-CONNECT"));
    m_fbConnected = false;
  }
}

void TKSettingLayer::onFBLoginNotified(CCObject* object) {
  auto* ok = dynamic_cast<CCBool*>(object);
  // The login observer is dropped only after a successful login, so after a failure a later
  // success still updates the button.
  if (ok != nullptr && ok->getValue()) centre()->removeObserver(this, "MFBLoginSucess");
  updateFbBtn();
}

void TKSettingLayer::onFBLogoutNotified(CCObject*) {
  setTitle(fbBtn, text("facebook-CONNECT"));
  // Logging out clears the stored Facebook uid and sets the stored game uid to 0.
  TKStaticData::shared()->setFacebookUid("");
  TKStaticData::shared()->setGameuid(0);
  centre()->removeObserver(this, "MFBLogoutSucess");
}

void TKSettingLayer::onFBConnectResultNotified(CCObject* object) {
  centre()->removeObserver(this, "MFBFBConnectResult");
  // The connect result goes to the controller together with onBindFacebook, which receives the
  // server's answer.
  TKGameController::shared()->sendBindAndFriendCommand(
      object, CCCallFuncO::create(this, callfuncO_selector(TKSettingLayer::onBindFacebook), nullptr));
  updateFbBtn();
}

void TKSettingLayer::onBindFacebook(CCObject* object) {
  auto* result = dynamic_cast<TKNetResult*>(object);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  if (data == nullptr) return;
  const int code = data->valueForKey("code")->intValue();
  // Codes 1 to 4 count as a bind: the returned game uid is stored and the game logs in again. Any
  // other code shows the server's "msg" as a localization key and logs out of Facebook.
  if (code >= 1 && code <= 4) {
    TKStaticData::shared()->setGameuid(data->valueForKey("gameuid")->intValue());
    floating(text("bindingSuccess"));
    TKGameController::shared()->relogin(true);
  } else {
    floating(text(data->valueForKey("msg")->getCString()));
    setTitle(fbBtn, text("facebook-CONNECT"));
    TKUtilies::fbLogout();
  }
}

// -- game service ---------------------------------------------------------------------

void TKSettingLayer::onGpBtn(CCObject*, unsigned int) {
  // On other channels this button switches the channel account instead.
  if (!SNSPlatform::shared()->isGoogleOrIosChannal()) {
    switchChannelLogin();
    return;
  }
  TKDevice::onUMEvent("Level1", "Level1_8");
  // The titles are not changed here; the logout and user-id notifications set them.
  if (m_gpConnected) {
    centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onGPLogoutNotified),
                          "MGPLogoutSucess", nullptr);
    TKUtilies::gpLogout();
    m_gpConnected = false;
  } else {
    centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onGPLoginNotified),
                          "MGPLoginSucess", nullptr);
    if (TKUtilies::gpIsLogin()) {
      TKUtilies::getGPUserId();
    } else {
      TKUtilies::gpLogin();
    }
    centre()->addObserver(this, callfuncO_selector(TKSettingLayer::onGPSetUidNotified),
                          "MGPGetUserId", nullptr);
    m_gpConnected = true;
  }
}

void TKSettingLayer::onGPLoginNotified(CCObject* object) {
  auto* ok = dynamic_cast<CCBool*>(object);
  // As with Facebook, the login observer stays until a login succeeds.
  if (ok != nullptr && ok->getValue()) centre()->removeObserver(this, "MGPLoginSucess");
}

void TKSettingLayer::onGPLogoutNotified(CCObject*) {
  setTitle(gpBtn, text("google-CONNECT"));
  TKStaticData::shared()->setGooglePlayUid("");
  TKStaticData::shared()->setGameuid(0);
  centre()->removeObserver(this, "MGPLogoutSucess");
}

void TKSettingLayer::onGPSetUidNotified(CCObject* object) {
  // The user id is stored and bound through the same user/BindFacebookID command, told apart by
  // snsType 1.
  if (auto* id = dynamic_cast<CCString*>(object)) {
    TKStaticData::shared()->setGooglePlayUid(id->getCString());
    setTitle(gpBtn, text("google-DISCONNECT"));
    if (gpBtn != nullptr) gpBtn->setTitleTTFSizeForState(15, CCControlStateNormal);
    TKNetCommand* command = TKNetCommand::create();
    if (command != nullptr) {
      command->setCommand("user/BindFacebookID");
      command->add("snsUid", std::string(id->getCString()));
      command->add("snsType", 1);
      command->setSuccessCallback(CCCallFuncO::create(
          this, callfuncO_selector(TKSettingLayer::onBindGooglePlay), nullptr));
      command->doSend();
    }
  }
  // The observer is removed even when the notification carries no string, so no bind is sent for
  // that attempt.
  centre()->removeObserver(this, "MGPGetUserId");
}

void TKSettingLayer::onBindGooglePlay(CCObject* object) {
  auto* result = dynamic_cast<TKNetResult*>(object);
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  if (data == nullptr) return;
  const int code = data->valueForKey("code")->intValue();
  // Code 1 is a new bind and code 2 an existing one; both store the game uid. Any other code shows
  // the server's message and logs out of the game service.
  if (code == 1 || code == 2) {
    TKStaticData::shared()->setGameuid(data->valueForKey("gameuid")->intValue());
    floating(text(code == 2 ? "Already bind!" : "bindingSuccess"));
  } else {
    floating(text(data->valueForKey("msg")->getCString()));
    setTitle(gpBtn, text("google-CONNECT"));
    if (gpBtn != nullptr) gpBtn->setTitleTTFSizeForState(15, CCControlStateNormal);
    TKUtilies::gpLogout();
  }
}

// -- store account -------------------------------------------------------------------

void TKSettingLayer::switchChannelLogin() {
  // This observer uses the plain notification centre, so channelLoginSucc removes it from the same
  // one.
  CCNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKSettingLayer::channelLoginSucc), "switchAccountSucc", nullptr);
  SNSPlatform::shared()->switchChannalAccount();
}

void TKSettingLayer::channelLoginSucc(CCObject* object) {
  auto* id = dynamic_cast<CCString*>(object);
  // A "FAIL" answer or a missing id keeps the observer, so a later switch can still succeed.
  if (id == nullptr || std::string(id->getCString()) == "FAIL") return;
  CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "switchAccountSucc");
  const std::string value = channel();
  // The user id is the channel followed by the account id, e.g. channel "rnx" and id "42" give
  // "rnx42"; it is saved both in memory and in the defaults before logging in again.
  const std::string uid = value + id->getCString();
  TKGlobalData::shared()->userId = uid;
  TKGlobalData::shared()->channelId = value;
  TKNetDefault::setStringValueForKey("uid", uid);
  TKNetDefault::setStringValueForKey("ChannelId", value);
  TKGameController::shared()->relogin(false);
}

}  // namespace TillKeep

/*
 * Serves two sources of settings through one singleton that is made on first use. init loads the
 * resource list "settings.plist" into a retained dictionary, which stringFromKey, intFromKey and
 * booleanFromKey read through listValue. The player's choices live in the engine's CCUserDefault
 * store, reached through store(). Most setters go through setInt or setString, which skip
 * unchanged values and flush after each write; the float and bool setters write and flush
 * directly. getLanguage works out and stores a language on first use, and the channel rule may
 * then override what it returns.
 */
#include "Util/Conf/TKStaticData.h"

#include <cstdlib>

#include "Ext/Device/TKDevice.h"

using namespace engine2d;

namespace TillKeep {

const char* const TKStaticData::kSettingsFile = "settings.plist";
const char* const TKStaticData::kNearSexFilterKey = "NEAR_SEX_FILTER";

namespace {

// Null until shared() first runs, and null again after purgeShared().
TKStaticData* s_sharedStaticData = nullptr;

const char* const kMusicKey = "TK_MUSIC";
const char* const kSoundKey = "TK_SOUND";
const char* const kGameuidKey = "TK_GAMEUID";
const char* const kConfirmCashKey = "TK_CONFIRMCASH";
const char* const kSpeTreeLockKey = "TK_SPETREELOCK";
const char* const kOpenInGuiKey = "TK_ISOPENINGUI";
const char* const kShakedKey = "TK_ISSHAKED";
const char* const kFreeCircusKey = "TK_ISFREE";
const char* const kNewVersionKey = "TK_NEWVERSION";
const char* const kFacebookUidKey = "TK_FBUID";
const char* const kSnsUidKey = "snsUid";
const char* const kLoginCodeKey = "loginCode";
const char* const kVisitBushKey = "visitBush";
const char* const kAniLocationKey = "aniLocation";
const char* const kFeedGuideKey = "isFirstClick";
const char* const kDelMsgKey = "notShowAgain";
const char* const kNewMsgTimeKey = "newMsgStartTime";
const char* const kNewMateGuideKey = "newMateGuide";
const char* const kWarnCase3Key = "WarnCase3";
const char* const kLanguageKey = "VORN_SET_LANGUAGE";
// Constant-initialised: the platform sets it from its own static initialiser.
bool (*s_channelKeepsLanguage)() = nullptr;

}  // namespace

// Not guarded against concurrent first calls. The result of init is ignored because it always
// returns true.
TKStaticData* TKStaticData::shared() {
  if (s_sharedStaticData == nullptr) {
    s_sharedStaticData = new TKStaticData();
    s_sharedStaticData->init();
  }
  return s_sharedStaticData;
}

void TKStaticData::purgeShared() {
  // Deleting runs the destructor, which releases the list and flushes the store; deleting when
  // nothing was made deletes null and does nothing.
  delete s_sharedStaticData;
  s_sharedStaticData = nullptr;
}

TKStaticData::~TKStaticData() {
  CC_SAFE_RELEASE(m_settings);
  store()->flush();
}

bool TKStaticData::init() {
  std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(kSettingsFile);
  // A null result for an unreadable file is replaced by an empty dictionary, so every later lookup
  // takes the missing-key path instead of failing.
  CCDictionary* list = CCDictionary::createWithContentsOfFile(path.c_str());
  if (list == nullptr) {
    CCLog("TKStaticData: settings list %s not readable", kSettingsFile);
    list = CCDictionary::create();
  }
  // Both creators return autoreleased dictionaries, so the new list is retained before the old one
  // is released; this lets init run again and replace the list.
  list->retain();
  CC_SAFE_RELEASE(m_settings);
  m_settings = list;
  return true;
}

CCUserDefault* TKStaticData::store() { return CCUserDefault::sharedUserDefault(); }

CCString* TKStaticData::listValue(const char* key) {
  if (key == nullptr || m_settings == nullptr) return nullptr;
  // dynamic_cast makes a value of another type, such as a nested dictionary or array, read as
  // missing, so the callers below fall back to "", 0 and false.
  return dynamic_cast<CCString*>(m_settings->objectForKey(key));
}

const char* TKStaticData::stringFromKey(const char* key) {
  CCString* value = listValue(key);
  // The "" literal has static storage, so the fallback pointer never dangles.
  return value != nullptr ? value->getCString() : "";
}

int TKStaticData::intFromKey(const char* key) {
  CCString* value = listValue(key);
  return value != nullptr ? value->intValue() : 0;
}

bool TKStaticData::booleanFromKey(const char* key) {
  CCString* value = listValue(key);
  return value != nullptr && value->boolValue();
}

// A volume that was never set reads 1.0.
float TKStaticData::getMusicVolume() { return store()->getFloatForKey(kMusicKey, 1.0f); }
void TKStaticData::setMusicVolume(float volume) {
  store()->setFloatForKey(kMusicKey, volume);
  store()->flush();
}
float TKStaticData::getSoundVolume() { return store()->getFloatForKey(kSoundKey, 1.0f); }
void TKStaticData::setSoundVolume(float volume) {
  store()->setFloatForKey(kSoundKey, volume);
  store()->flush();
}

int TKStaticData::getGameuid() { return getInt(kGameuidKey, 0); }
void TKStaticData::setGameuid(int gameuid) { setInt(kGameuidKey, gameuid); }
void TKStaticData::setGameuid(const CCString* gameuid) {
  setInt(kGameuidKey, gameuid != nullptr ? gameuid->intValue() : 0);
}
int TKStaticData::getConfirmCash() { return getInt(kConfirmCashKey, 0); }
void TKStaticData::setConfirmCash(int confirm) { setInt(kConfirmCashKey, confirm); }
void TKStaticData::setSpeTreeIntroLock(int lock) { setInt(kSpeTreeLockKey, lock); }
int TKStaticData::getIsOpenInGui() { return getInt(kOpenInGuiKey, 0); }
void TKStaticData::setIsOpenInGui(int value) { setInt(kOpenInGuiKey, value); }
int TKStaticData::getIsShaked() { return getInt(kShakedKey, 0); }
void TKStaticData::setIsShaked(int value) { setInt(kShakedKey, value); }
int TKStaticData::getIsFreeOpenCircus() { return getInt(kFreeCircusKey, 0); }
void TKStaticData::setIsFreeOpenCircus(int value) { setInt(kFreeCircusKey, value); }
std::string TKStaticData::getNewVersion() { return getString(kNewVersionKey); }
void TKStaticData::setNewVersion(const std::string& version) { setString(kNewVersionKey, version); }
std::string TKStaticData::getFacebookUid() { return getString(kFacebookUidKey); }
void TKStaticData::setFacebookUid(const std::string& uid) { setString(kFacebookUidKey, uid); }
void TKStaticData::setGooglePlayUid(const std::string& uid) { setString(kSnsUidKey, uid); }
std::string TKStaticData::getLoginCode() { return getString(kLoginCodeKey); }
std::string TKStaticData::getVisitBush() { return getString(kVisitBushKey); }
void TKStaticData::setVisitBush(const std::string& value) { setString(kVisitBushKey, value); }
std::string TKStaticData::getAniLocation() { return getString(kAniLocationKey); }
void TKStaticData::setAniLocation(const std::string& value) { setString(kAniLocationKey, value); }

// getBoolForKey defaults to false, so a flag that was never written reads false.
bool TKStaticData::getFeedGuide() { return store()->getBoolForKey(kFeedGuideKey); }
void TKStaticData::setFeedGuide(bool done) {
  store()->setBoolForKey(kFeedGuideKey, done);
  store()->flush();
}
bool TKStaticData::getDelMsgNotShow() { return store()->getBoolForKey(kDelMsgKey); }
void TKStaticData::setDelMsgNotShow(bool value) {
  store()->setBoolForKey(kDelMsgKey, value);
  store()->flush();
}
int TKStaticData::getNewMsgStartTime() { return getInt(kNewMsgTimeKey, 0); }
void TKStaticData::setNewMsgStartTime(int time) { setInt(kNewMsgTimeKey, time); }
bool TKStaticData::getNewMateGuide() { return store()->getBoolForKey(kNewMateGuideKey); }
void TKStaticData::setNewMateGuide(bool done) {
  store()->setBoolForKey(kNewMateGuideKey, done);
  store()->flush();
}
void TKStaticData::setJigSawInt_3(int value) { setInt(kWarnCase3Key, value); }

// The first call with nothing stored takes the device language, turns "zh-Hans" into "zh_cn" and
// "zh-Hant" into "zh_tw", and keeps any other code as reported. It then stores the result, so
// later calls skip the device. Example: a device reporting "zh-Hant" stores "zh_tw"; after
// setLanguage("en") the stored choice is "en".
std::string TKStaticData::getLanguage() {
  std::string language = store()->getStringForKey(kLanguageKey);
  if (language.empty()) {
    language = extension::TKDevice::getLanguage();
    if (language == "zh-Hans") {
      language = "zh_cn";
    } else if (language == "zh-Hant") {
      language = "zh_tw";
    }
    setString(kLanguageKey, language);
  }
  // Builds for the other stores always run in simplified Chinese; the stored
  // choice is kept for a channel that honours it.
  if (s_channelKeepsLanguage != nullptr && !s_channelKeepsLanguage()) return "zh_cn";
  // Reached when no rule is set or when the rule returns true. Otherwise the line above returns
  // "zh_cn" and leaves the stored choice as it is.
  return language;
}

// A plain pointer store. Passing null makes getLanguage return the stored choice again.
void TKStaticData::setChannelKeepsLanguage(bool (*rule)()) { s_channelKeepsLanguage = rule; }

void TKStaticData::setLanguage(const std::string& language) { setString(kLanguageKey, language); }

// An empty value is always written, because an empty stored value and a missing key read alike and
// comparing them cannot tell the two apart.
void TKStaticData::setString(const char* key, const std::string& value) {
  // An unchanged value is not written again: every write syncs the file.
  if (!value.empty() && store()->getStringForKey(key) == value) return;
  store()->setStringForKey(key, value);
  store()->flush();
}
std::string TKStaticData::getString(const char* key) { return store()->getStringForKey(key); }
// Example: setInt(k, 0) on a missing key reads the default 1, which differs, so 0 is written.
// setInt(k, 5) on a key that already holds 5 reads 5 and returns without a flush.
void TKStaticData::setInt(const char* key, int value) {
  // An unchanged value is not written again (a missing key reads as a value
  // that differs from the new one, so it is written).
  if (store()->getIntegerForKey(key, value == 0 ? 1 : 0) == value) return;
  store()->setIntegerForKey(key, value);
  store()->flush();
}
int TKStaticData::getInt(const char* key, int defaultValue) {
  return store()->getIntegerForKey(key, defaultValue);
}
// These feature wrappers add no prefix to the key. All features therefore share one key space with
// the named settings, and the same key passed through two wrappers reaches the same entry.
void TKStaticData::setVipInt(const char* key, int value) { setInt(key, value); }
int TKStaticData::getVipInt(const char* key, int defaultValue) { return getInt(key, defaultValue); }
void TKStaticData::setJigSawInt(const char* key, int value) { setInt(key, value); }
int TKStaticData::getJigSawInt(const char* key, int defaultValue) {
  return getInt(key, defaultValue);
}
void TKStaticData::setJigSawTutorialsInt(const char* key, int value) { setInt(key, value); }
int TKStaticData::getJigSawTutorialsInt(const char* key, int defaultValue) {
  return getInt(key, defaultValue);
}
void TKStaticData::setJigGuideInt(const char* key, int value) { setInt(key, value); }
int TKStaticData::getJigGuideInt(const char* key, int defaultValue) {
  return getInt(key, defaultValue);
}
void TKStaticData::setNearInt(const char* key, int value) { setInt(key, value); }
int TKStaticData::getNearInt(const char* key, int defaultValue) {
  return getInt(key, defaultValue);
}

}  // namespace TillKeep

#pragma once
// The game's fixed settings (the resource settings list "settings.plist") and
// the player's persisted choices (the engine's settings store).

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKStaticData {
 public:
  /// The resource file of the settings list.
  static const char* const kSettingsFile;
  /// The store key of the nearby-players sex filter.
  static const char* const kNearSexFilterKey;

  /// The singleton; made and initialised on first use.
  static TKStaticData* shared();
  /// Drops the singleton; the next shared() reads the settings list again
  /// (tests, or after the resource root changed).
  static void purgeShared();

  virtual ~TKStaticData();
  /// Loads the settings list. Always true: an unreadable list reads as empty.
  bool init();

  // The resource settings list. Missing keys read "", 0 and false.

  /// The value's text; "" when the key is missing or not a text. Valid while
  /// the list lives.
  const char* stringFromKey(const char* key);
  /// The text read as atoi reads it; 0 when missing.
  int intFromKey(const char* key);
  /// False when missing, empty, "0" or "false"; true otherwise.
  bool booleanFromKey(const char* key);

  // Named user settings. Every setter flushes the store at once.

  float getMusicVolume();
  void setMusicVolume(float volume);
  float getSoundVolume();
  void setSoundVolume(float volume);
  int getGameuid();
  void setGameuid(int gameuid);
  /// Stores the text's integer value; 0 for a null text.
  void setGameuid(const engine2d::CCString* gameuid);
  int getConfirmCash();
  void setConfirmCash(int confirm);
  void setSpeTreeIntroLock(int lock);
  int getIsOpenInGui();
  void setIsOpenInGui(int value);
  int getIsShaked();
  void setIsShaked(int value);
  int getIsFreeOpenCircus();
  void setIsFreeOpenCircus(int value);
  std::string getNewVersion();
  void setNewVersion(const std::string& version);
  std::string getFacebookUid();
  void setFacebookUid(const std::string& uid);
  void setGooglePlayUid(const std::string& uid);
  std::string getLoginCode();
  std::string getVisitBush();
  void setVisitBush(const std::string& value);
  std::string getAniLocation();
  void setAniLocation(const std::string& value);
  bool getFeedGuide();
  void setFeedGuide(bool done);
  bool getDelMsgNotShow();
  void setDelMsgNotShow(bool value);
  int getNewMsgStartTime();
  void setNewMsgStartTime(int time);
  bool getNewMateGuide();
  void setNewMateGuide(bool done);
  void setJigSawInt_3(int value);

  /// The language to run in (see the channel rule in the source).
  std::string getLanguage();
  /// The channel rule of getLanguage(): whether the distribution channel
  /// honours the chosen language. The channel platform (SNSPlatform) sets it
  /// when the program links it; a program without the platform (the worker
  /// tests) keeps the chosen language. Not thread-safe: set at start.
  static void setChannelKeepsLanguage(bool (*rule)());
  /// Stores the chosen language; does not apply it.
  void setLanguage(const std::string& language);

  // Generic accessors for the features' own keys.

  void setString(const char* key, const std::string& value);
  std::string getString(const char* key);
  void setInt(const char* key, int value);
  int getInt(const char* key, int defaultValue);
  void setVipInt(const char* key, int value);
  int getVipInt(const char* key, int defaultValue);
  void setJigSawInt(const char* key, int value);
  int getJigSawInt(const char* key, int defaultValue);
  void setJigSawTutorialsInt(const char* key, int value);
  int getJigSawTutorialsInt(const char* key, int defaultValue);
  void setJigGuideInt(const char* key, int value);
  int getJigGuideInt(const char* key, int defaultValue);
  void setNearInt(const char* key, int value);
  int getNearInt(const char* key, int defaultValue);

 private:
  TKStaticData() = default;
  TKStaticData(const TKStaticData&) = delete;
  TKStaticData& operator=(const TKStaticData&) = delete;

  engine2d::CCUserDefault* store();
  engine2d::CCString* listValue(const char* key);

  engine2d::CCDictionary* m_settings = nullptr;
};

}  // namespace TillKeep

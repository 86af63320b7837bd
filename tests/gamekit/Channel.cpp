/*
 * Lets a test choose the channel the platform selects. It writes a copy of the settings list with
 * one SNS_CHANNEL entry into a temporary directory, puts that directory first on the file search
 * paths, then purges the static data and the platform so selection runs again. The destructor
 * restores the saved search paths and resets once more. A recording channel can also take the
 * platform's place and write each call into the feature log.
 */
#include "gamekit/Channel.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace gamekit {

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

namespace {

class RecordingChannel : public TillKeep::SNSIChannel {
 public:
  void uploadScore(int score) override {
    featureCalls().add("SNSPlatform::uploadScore(" + std::to_string(score) + ")");
  }
  void getChannalGameFriend() override { featureCalls().add("SNSPlatform::getChannalGameFriend"); }
};

}  // namespace

void useRecordingChannel() {
  // Made once and never deleted, so the pointer the platform holds stays valid across resets.
  static RecordingChannel* s_channel = new RecordingChannel();
  TillKeep::SNSPlatform::shared()->setChannel(s_channel);
}

void resetChannelPlatform() {
  TillKeep::TKStaticData::purgeShared();
  TillKeep::SNSPlatform::purgeShared();
  // Calling shared() right after the purge builds the platform now, from whichever settings list
  // the search paths find first.
  TillKeep::SNSPlatform::shared();
}

ScopedChannel::ScopedChannel(const std::string& value) {
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  searchPaths_ = files->getSearchPaths();
  std::string list = readAll(files->fullPathForFilename(TillKeep::TKStaticData::kSettingsFile));
  // A missing settings file reads as empty; an empty plist dictionary takes its place so the
  // insert below has a "<dict>" to follow.
  if (list.find("<dict>") == std::string::npos) {
    list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "</dict>\n</plist>\n";
  }
  // Removes any SNS_CHANNEL pair already in the list, so only the new one is left.
  list =
      std::regex_replace(list, std::regex("<key>SNS_CHANNEL</key>\\s*<string>[^<]*</string>"), "");
  // 6 is the length of "<dict>", so the new entry lands right after the opening tag.
  list.insert(list.find("<dict>") + 6, "\n<key>SNS_CHANNEL</key><string>" + value + "</string>");
  std::string dir = makeTempDir();
  std::ofstream(dir + TillKeep::TKStaticData::kSettingsFile, std::ios::binary) << list;
  std::vector<std::string> paths = searchPaths_;
  // First in the list, so this copy shadows the settings file in the usual resources.
  paths.insert(paths.begin(), dir);
  files->setSearchPaths(paths);
  resetChannelPlatform();
}

ScopedChannel::~ScopedChannel() {
  engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(searchPaths_);
  resetChannelPlatform();
}

}  // namespace gamekit

// The shipped language files: generated from tools/texts/texts.txt, every
// text key the game's code asks for present in every language, and read
// correctly by the localisation service.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Ext/TKLocalization.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKLocalization;

namespace {

const std::string kSource = FARM_SOURCE_DIR;

// Keys the code passes through variables (server error dialogs), which the
// literal scan below cannot see.
const char* const kIndirectKeys[] = {"server_error", "server_error2", "server_error3",
                                     "refresh_game", "LoginAlready",  "StopServer"};

void listSources(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    if (e->d_type == DT_DIR) {
      listSources(path, out);
    } else if (name.size() > 4 &&
               (name.substr(name.size() - 4) == ".cpp" || name.substr(name.size() - 2) == ".h")) {
      out.push_back(path);
    }
  }
  closedir(d);
}

// Text keys written as literals in calls of the text look-ups, outside
// comments, with the file that asks.
std::map<std::string, std::string> keysAskedByCode() {
  std::vector<std::string> files;
  listSources(kSource + "/Classes", files);
  const std::regex call(R"(\b(getRawText|getText|getTextEx|rawText)\(\s*"([^"]+)\")");
  std::map<std::string, std::string> keys;
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::string::size_type comment = line.find("//");
      if (comment != std::string::npos) line.resize(comment);
      for (std::sregex_iterator it(line.begin(), line.end(), call), end; it != end; ++it) {
        keys.emplace((*it)[2].str(), file.substr(kSource.size() + 1));
      }
    }
  }
  for (const char* key : kIndirectKeys) keys.emplace(key, "(passed through a variable)");
  return keys;
}

std::map<std::string, std::set<std::string>> languageFiles() {
  std::map<std::string, std::set<std::string>> files;  // code -> keys
  DIR* d = opendir((kSource + "/Resources").c_str());
  while (dirent* e = d ? readdir(d) : nullptr) {
    std::smatch m;
    std::string name = e->d_name;
    if (!std::regex_match(name, m, std::regex(R"(text_([a-z_]+)\.xml)"))) continue;
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile((kSource + "/Resources/" + name).c_str()), tinyxml2::XML_SUCCESS)
        << name;
    std::set<std::string>& keys = files[m[1].str()];
    const tinyxml2::XMLElement* list =
        doc.RootElement() ? doc.RootElement()->FirstChildElement() : nullptr;
    for (auto* t = list ? list->FirstChildElement() : nullptr; t; t = t->NextSiblingElement()) {
      keys.insert(t->FirstAttribute()->Value());
    }
  }
  if (d) closedir(d);
  return files;
}

TEST(LanguageFiles, EveryKeyTheCodeAsksForExistsInEveryLanguage) {
  auto files = languageFiles();
  ASSERT_GE(files.size(), 2u) << "English and at least one other language";
  ASSERT_TRUE(files.count("en"));
  auto asked = keysAskedByCode();
  EXPECT_TRUE(asked.count("gameName")) << "the scan finds the literal keys";
  for (const auto& [code, keys] : files) {
    for (const auto& [key, file] : asked) {
      EXPECT_TRUE(keys.count(key))
          << "text_" << code << ".xml lacks \"" << key << "\" (" << file << ")";
    }
    EXPECT_EQ(keys, files["en"]) << "text_" << code << ".xml and text_en.xml differ in keys";
  }
}

TEST(LanguageFiles, GeneratedFromTheirSource) {
  std::string cmd = "python3 '" + kSource + "/tools/texts/make_texts.py' --check";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/texts/make_texts.py";
}

TEST(LanguageFiles, ReadByTheLocalisationService) {
  gamekit::useGameResources();
  TKLocalization* loc = TKLocalization::sharedLocalization();
  struct Case {
    const char* code;
    const char* key;
    const char* text;
  } const cases[] = {
      {"en", "gameName", "TillKeep Farm"},
      {"en", "cashconfirm3", "Tap again to spend gems."},
      {"en", "versionUpdateInfo", "A new version of the farm is ready.\nUpdate now?"},
      {"en", "SpecialLbTime", "Time left: "},
      {"zh_cn", "gameName", "丰收农场"},
      {"zh_cn", "cashconfirm3", "再点一次以花费钻石。"},
  };
  for (const Case& c : cases) {
    loc->setLanguage(c.code);
    loc->Read_localizationxml();
    EXPECT_EQ(std::string(loc->getRawText(c.key)), c.text) << c.code << "/" << c.key;
  }
  loc->setLanguage("en");
  loc->Read_localizationxml();
  EXPECT_EQ(loc->getTextEx("level_open", "12"), "Unlocks at level 12.");
}

}  // namespace

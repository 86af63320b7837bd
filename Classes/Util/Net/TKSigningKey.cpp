#include "Util/Net/TKSigningKey.h"

#include <fstream>

#include "engine2d.h"

namespace TillKeep {

namespace {

struct KeyState {
  std::string path;  // empty: the default file
  bool loaded = false;
  bool ok = false;
  std::string salt;
};

KeyState& state() {
  static KeyState s;
  return s;
}

std::string trim(const std::string& text) {
  const char* space = " \t\r\n";
  std::string::size_type first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string TKSigningKey::keyFilePath() {
  if (!state().path.empty()) return state().path;
  return engine2d::CCFileUtils::sharedFileUtils()->getWritablePath() + "signing.key";
}

void TKSigningKey::setKeyFilePath(const std::string& path) {
  state() = KeyState();
  state().path = path;
}

bool TKSigningKey::getSalt(std::string* salt) {
  KeyState& s = state();
  if (!s.loaded) {
    s.loaded = true;
    std::ifstream in(keyFilePath());
    std::string line;
    if (in && std::getline(in, line)) {
      s.salt = trim(line);
      s.ok = !s.salt.empty();
    }
    if (!s.ok) {
      engine2d::CCLog("request signing key missing: put the salt into %s", keyFilePath().c_str());
    }
  }
  if (s.ok && salt) *salt = s.salt;
  return s.ok;
}

}  // namespace TillKeep

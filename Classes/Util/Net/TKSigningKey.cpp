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

// The first line without its line end (LF or CRLF) and without the spaces
// and tabs around it.
std::string firstLine(const std::string& line) {
  const char* space = " \t\r\n";
  std::string::size_type first = line.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(space) - first + 1);
}

// A salt is twenty ASCII letters and digits.
bool isSalt(const std::string& text) {
  if (text.size() != 20) return false;
  for (unsigned char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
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
  // A failed read is tried again at the next use: the file may be put in
  // place while the game runs.
  if (!s.ok) {
    std::ifstream in(keyFilePath());
    std::string line;
    bool read = in && std::getline(in, line);
    std::string text = read ? firstLine(line) : "";
    s.ok = isSalt(text);
    if (s.ok) {
      s.salt = text;
    } else if (!s.loaded) {
      // Said once per key file; the salt itself is never logged.
      if (!read) {
        engine2d::CCLog("request signing key missing: put the salt into %s",
                        keyFilePath().c_str());
      } else {
        engine2d::CCLog("request signing key in %s refused: a salt is 20 letters and digits "
                        "(the first line holds %zu characters)",
                        keyFilePath().c_str(), text.size());
      }
    }
    s.loaded = true;
  }
  if (s.ok && salt) *salt = s.salt;
  return s.ok;
}

}  // namespace TillKeep

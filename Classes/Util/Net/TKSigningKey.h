#pragma once
// The salt that signs every request. It is not part of the program: it is
// read from a key file, by default "signing.key" in the writable data
// directory (its first line, without surrounding white space). The local game
// server reads the same file. The salt is never logged.

#include <string>

namespace TillKeep {

class TKSigningKey {
 public:
  /// The key file in use: the one set by setKeyFilePath, else "signing.key"
  /// in the writable directory.
  static std::string keyFilePath();
  /// Reads the key file on the next use of the salt; an empty path returns
  /// to the default file.
  static void setKeyFilePath(const std::string& path);
  /// The salt, read once; false (with `salt` untouched) when the file is
  /// missing, unreadable or holds no salt.
  static bool getSalt(std::string* salt);
};

}  // namespace TillKeep

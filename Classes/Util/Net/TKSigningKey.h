#pragma once
// The salt that signs every request. It is not part of the program: it is
// read from a key file, by default "signing.key" in the writable data
// directory: its first line, without the line end (LF or CRLF) and the spaces
// and tabs around it, must be 20 letters and digits. The local game server
// reads the same file the same way. The salt is never logged.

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
  /// The salt, read once it is good; false (with `salt` untouched, and one
  /// log line per key file) when the file is missing, unreadable or holds no
  /// valid salt. A failed read is tried again at the next call.
  static bool getSalt(std::string* salt);
};

}  // namespace TillKeep

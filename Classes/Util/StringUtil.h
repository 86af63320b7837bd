#pragma once
// printf-style formatting into a std::string.

#include <string>

class StringUtil {
 public:
  /// The formatted text, complete whatever its length; "" for an empty format
  /// or a format the formatter rejects.
  static std::string format(std::string format, ...);

  /// An empty text that lives for the whole process.
  static const std::string BLANK;

 private:
  StringUtil() = delete;
};

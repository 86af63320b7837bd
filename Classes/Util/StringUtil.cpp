#include "Util/StringUtil.h"

#include <cstdarg>
#include <cstdio>

const std::string StringUtil::BLANK;

std::string StringUtil::format(std::string format, ...) {
  if (format.empty()) return "";
  // The formatter only reports an error for an encoding it cannot write;
  // doubling the buffer a few times is all that is worth trying then.
  constexpr int kMaxErrorRetries = 4;
  std::string out(format.size(), '\0');
  int errors = 0;
  for (;;) {
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(&out[0], out.size(), format.c_str(), args);
    va_end(args);
    if (needed >= 0 && static_cast<size_t>(needed) < out.size()) {
      out.resize(static_cast<size_t>(needed));
      return out;
    }
    if (needed >= 0) {
      out.assign(static_cast<size_t>(needed) + 1, '\0');
    } else {
      if (++errors > kMaxErrorRetries) return "";
      out.assign(out.size() * 2, '\0');
    }
  }
}

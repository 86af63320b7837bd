#include "support/ccUTF8.h"

#include <cstdint>
#include <cstring>

NS_CC_BEGIN

const unsigned char utf8_skip_data[256] = {
    // 0x00 - 0x7F: single bytes
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 0x80 - 0xBF: continuation bytes, stepped over one at a time
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 0xC0 - 0xDF: two bytes
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    // 0xE0 - 0xEF: three bytes
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    // 0xF0 - 0xF7: four bytes
    4, 4, 4, 4, 4, 4, 4, 4,
    // 0xF8 - 0xFB: five bytes; 0xFC - 0xFD: six bytes; 0xFE, 0xFF: one
    5, 5, 5, 5, 6, 6, 1, 1};

namespace {

constexpr unsigned short kBadUnit = 0xFFFF;
constexpr unsigned short kReplacementUnit = 0xFFFD;

// Number of bytes a scan may look at: up to the terminator for a negative
// `max`, else `max` (the scan itself also stops at a 0 lead byte).
size_t byteLimit(const unsigned char* p, int max) {
  if (p == nullptr || max == 0) {
    return 0;
  }
  if (max < 0) {
    return std::strlen(reinterpret_cast<const char*>(p));
  }
  return static_cast<size_t>(max);
}

// Decodes the character whose first byte is at `p`. Its length is known to
// lie inside the text.
uint32_t decode(const unsigned char* p) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    return b;
  }
  int length;
  uint32_t value;
  if ((b & 0xE0) == 0xC0) {
    length = 2;
    value = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    value = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    value = b & 0x07;
  } else if ((b & 0xFC) == 0xF8) {
    length = 5;
    value = b & 0x03;
  } else if ((b & 0xFE) == 0xFC) {
    length = 6;
    value = b & 0x01;
  } else {
    return kBadUnit;  // continuation byte, 0xFE or 0xFF
  }
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      return kBadUnit;
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  return value;
}

}  // namespace

int cc_wcslen(const unsigned short* str) {
  if (str == nullptr) {
    return 0;
  }
  int n = 0;
  while (str[n] != 0) {
    ++n;
  }
  return n;
}

unsigned int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short c) {
  for (size_t i = str.size(); i > 0; --i) {
    if (str[i - 1] != c) {
      return static_cast<unsigned int>(i - 1);
    }
  }
  return 0xFFFFFFFFu;
}

bool isspace_unicode(unsigned short ch) {
  return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 ||
         ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 ||
         ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

void cc_utf8_trim_ws(std::vector<unsigned short>* str) {
  if (str == nullptr) {
    return;
  }
  size_t keep = str->size();
  while (keep > 0 && isspace_unicode((*str)[keep - 1])) {
    --keep;
  }
  str->resize(keep);
}

size_t cc_utf8_sequence_length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  return 1;
}

int cc_utf8_utf16_length(const std::string& utf8) {
  int units = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t n = cc_utf8_sequence_length(static_cast<unsigned char>(utf8[i]));
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

long cc_utf8_strlen(const char* p, int max) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(p);
  const size_t limit = byteLimit(text, max);
  long n = 0;
  size_t i = 0;
  // A character that would end past the limit (or, for a negative `max`,
  // past the terminator) does not count.
  while (i < limit && text[i] != 0) {
    const size_t skip = utf8_skip_data[text[i]];
    if (skip > limit - i) {
      break;
    }
    ++n;
    i += skip;
  }
  return n;
}

unsigned short* cc_utf8_to_utf16(const char* str, int length, int* count) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(str);
  const size_t limit = byteLimit(text, length);

  // A character yields one unit and has at least one byte, so limit + 1
  // units always suffice.
  unsigned short* units = new unsigned short[limit + 1];
  size_t n = 0;
  size_t i = 0;
  while (i < limit) {
    const unsigned char b = text[i];
    if (b < 0x80) {
      if (b == 0) {
        break;
      }
      units[n++] = b;
      ++i;
      continue;
    }
    const size_t skip = utf8_skip_data[b];
    if (skip > limit - i) {
      break;
    }
    // One unit per character, so that the count equals cc_utf8_strlen and
    // the bitmap-font label can index glyphs per character: a character
    // beyond U+FFFF has no single unit and becomes U+FFFD.
    const uint32_t value = decode(text + i);
    units[n++] = value <= 0xFFFF ? static_cast<unsigned short>(value) : kReplacementUnit;
    i += skip;
  }
  units[n] = 0;
  if (count != nullptr) {
    *count = static_cast<int>(n);
  }
  return units;
}

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str) {
  if (str == nullptr) {
    return std::vector<unsigned short>();
  }
  return std::vector<unsigned short>(str, str + cc_wcslen(str));
}

NS_CC_END

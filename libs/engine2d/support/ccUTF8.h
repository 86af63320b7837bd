#pragma once
// UTF-8 to UTF-16 conversion and white-space trimming for label text.
// UTF-16 text is held in arrays or vectors of unsigned 16-bit units;
// one unit per character: characters beyond U+FFFF become U+FFFD (no pairs).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Length in bytes of a UTF-8 character, by its first byte (continuation
/// bytes, 0xFE and 0xFF count as 1).
extern const unsigned char utf8_skip_data[256];

/// Number of units before the first 0 unit (0 for null).
int cc_wcslen(const unsigned short* str);

/// Index of the last unit that is not `c`; 0xFFFFFFFF when there is none.
unsigned int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short c);

/// True for the Unicode white-space characters of the Basic Multilingual Plane.
bool isspace_unicode(unsigned short ch);

/// Removes the trailing run of white-space units, if any.
void cc_utf8_trim_ws(std::vector<unsigned short>* str);

/// Number of characters in `p`, stepping by lead bytes without checking the
/// continuation bytes. A negative `max` reads up to the terminating 0; else
/// only characters that end within the first `max` bytes count. A character
/// cut by the limit or by the terminator does not count.
long cc_utf8_strlen(const char* p, int max);

/// Bytes of the UTF-8 sequence that `lead` starts (1 for a byte that starts
/// none, so that a scan always moves on).
size_t cc_utf8_sequence_length(unsigned char lead);

/// Length of UTF-8 text in UTF-16 code units: two for a character beyond
/// U+FFFF (a surrogate pair), one for every other character and for every
/// byte that starts no sequence.
int cc_utf8_utf16_length(const std::string& utf8);

/// Converts `length` bytes of UTF-8 (a negative length: up to the terminating
/// 0) into a new 0-terminated array of UTF-16 units, freed by the caller with
/// delete[]. Exactly one unit per character: *count (when given) receives the
/// number of units before the terminator, which equals cc_utf8_strlen(str,
/// length). Characters with a broken sequence become the unit 0xFFFF;
/// characters beyond U+FFFF (no pairs are made) become U+FFFD.
unsigned short* cc_utf8_to_utf16(const char* str, int length = -1, int* count = nullptr);

/// The units of `str` before its first 0 unit (none for null).
std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str);

NS_CC_END

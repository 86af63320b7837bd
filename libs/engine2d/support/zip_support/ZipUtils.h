#pragma once
// Inflating zlib or gzip data held in memory, and reading gzip files and CCZ
// files (a 16-byte header followed by a zlib stream).
//
// Every reader checks its lengths against the data it has: damaged,
// truncated or hostile input fails cleanly, and no output grows beyond
// kMaxInflatedLength.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class ZipUtils {
 public:
  /// Largest output any of these functions produces (1 GiB); a stream that
  /// inflates to more fails as out of memory.
  static const unsigned int kMaxInflatedLength = 1u << 30;
  /// Initial buffer size of ccInflateMemory.
  static const unsigned int kDefaultInflateHint = 256 * 1024;

  /// Inflates a zlib or gzip stream into a buffer that starts at
  /// `outLengthHint` bytes and doubles as needed. Returns a zlib status:
  /// Z_OK with *out (free with delete[]) and *outLength set; on any error
  /// *out is null and *outLength 0. A stream that ends before its end marker
  /// is a Z_DATA_ERROR.
  static int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                     unsigned int* outLength, unsigned int outLengthHint);

  /// As above, returning the inflated length; on any error *out is null and
  /// the result 0.
  static int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                     unsigned int outLengthHint);

  /// ccInflateMemoryWithHint with a hint of 256 KiB.
  static int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out);

  /// Reads and inflates a whole gzip file. Returns the inflated length with
  /// *out a malloc'ed buffer the caller frees, or -1 (then *out is null) when
  /// the file cannot be opened, is damaged or ends early.
  static int ccInflateGZipFile(const char* path, unsigned char** out);

  /// Reads a CCZ file through the file utilities and inflates it. Returns the
  /// uncompressed length of the header with *out a malloc'ed buffer the
  /// caller frees, or -1 (then *out is null). Only the plain variant
  /// ("CCZ!", zlib, version at most 2) is read; the enciphered variant
  /// ("CCZp") is refused like any other unsupported file.
  static int ccInflateCCZFile(const char* path, unsigned char** out);

 protected:
  /// The CCZ reader working on the file's bytes already in memory (same rules
  /// and results as ccInflateCCZFile).
  static int ccInflateCCZData(const unsigned char* data, unsigned long length, unsigned char** out);
};

NS_CC_END

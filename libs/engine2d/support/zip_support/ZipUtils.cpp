#include "support/zip_support/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// Deflate cannot expand more than 1032:1, so a claimed length beyond this for
// a stream of `compressed` bytes can never be met.
unsigned long long maxInflatedFrom(unsigned long long compressed) {
  return compressed * 1033ull + 64ull;
}

unsigned int readBigEndian16(const unsigned char* p) {
  return (static_cast<unsigned int>(p[0]) << 8) | p[1];
}

unsigned int readBigEndian32(const unsigned char* p) {
  return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
         (static_cast<unsigned int>(p[2]) << 8) | p[3];
}

const unsigned int kGZipFirstRead = 512 * 1024;

}  // namespace

const unsigned int ZipUtils::kMaxInflatedLength;
const unsigned int ZipUtils::kDefaultInflateHint;

int ZipUtils::ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int* outLength, unsigned int outLengthHint) {
  if (out == nullptr || outLength == nullptr) {
    return Z_STREAM_ERROR;
  }
  *out = nullptr;
  *outLength = 0;
  if (in == nullptr) {
    return Z_STREAM_ERROR;
  }

  unsigned int bufferSize = outLengthHint;
  if (bufferSize == 0) {
    bufferSize = 1024;
  } else if (bufferSize > kMaxInflatedLength) {
    bufferSize = kMaxInflatedLength;
  }
  unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize];
  if (buffer == nullptr) {
    return Z_MEM_ERROR;
  }

  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  stream.next_in = in;
  stream.avail_in = inLength;
  stream.next_out = buffer;
  stream.avail_out = bufferSize;

  // 15 window bits, +32: accept a zlib or a gzip header.
  int err = inflateInit2(&stream, 15 + 32);
  if (err != Z_OK) {
    delete[] buffer;
    return err;
  }

  for (;;) {
    err = inflate(&stream, Z_NO_FLUSH);
    if (err == Z_STREAM_END) {
      break;
    }
    if (err == Z_NEED_DICT) {
      err = Z_DATA_ERROR;
    }
    if (err != Z_OK && err != Z_BUF_ERROR) {
      inflateEnd(&stream);
      delete[] buffer;
      return err;
    }
    if (stream.avail_out != 0) {
      // All input is used and the end marker never came: a truncated stream.
      // Growing the buffer would make no progress.
      inflateEnd(&stream);
      delete[] buffer;
      return Z_DATA_ERROR;
    }
    // The buffer is full: grow by doubling, keeping what is inflated so far.
    if (bufferSize >= kMaxInflatedLength) {
      inflateEnd(&stream);
      delete[] buffer;
      return Z_MEM_ERROR;
    }
    unsigned int newSize =
        bufferSize > kMaxInflatedLength / 2 ? kMaxInflatedLength : bufferSize * 2;
    unsigned char* bigger = new (std::nothrow) unsigned char[newSize];
    if (bigger == nullptr) {
      inflateEnd(&stream);
      delete[] buffer;
      return Z_MEM_ERROR;
    }
    std::memcpy(bigger, buffer, bufferSize);
    delete[] buffer;
    buffer = bigger;
    stream.next_out = buffer + bufferSize;
    stream.avail_out = newSize - bufferSize;
    bufferSize = newSize;
  }

  unsigned int produced = bufferSize - stream.avail_out;
  err = inflateEnd(&stream);
  if (err != Z_OK) {
    delete[] buffer;
    return err;
  }
  *out = buffer;
  *outLength = produced;
  return Z_OK;
}

int ZipUtils::ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int outLengthHint) {
  unsigned int outLength = 0;
  int err = ccInflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint);
  if (err != Z_OK) {
    if (out != nullptr) {
      *out = nullptr;
    }
    return 0;
  }
  return static_cast<int>(outLength);
}

int ZipUtils::ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out) {
  return ccInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out) {
  if (out == nullptr) {
    return -1;
  }
  *out = nullptr;
  if (path == nullptr) {
    return -1;
  }
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) {
    return -1;
  }

  // Each read that fills what it asked for doubles the next request and
  // enlarges the buffer by that much: 512 KiB, then 1 MiB more, and so on.
  unsigned int toRead = kGZipFirstRead;
  unsigned int bufferSize = toRead;
  unsigned int total = 0;
  unsigned char* buffer = static_cast<unsigned char*>(std::malloc(bufferSize));
  bool ok = buffer != nullptr;
  while (ok) {
    int got = gzread(file, buffer + total, toRead);
    if (got < 0) {
      ok = false;
      break;
    }
    total += static_cast<unsigned int>(got);
    if (static_cast<unsigned int>(got) < toRead) {
      break;
    }
    if (bufferSize >= kMaxInflatedLength) {
      // At the size limit: the file may only end here.
      unsigned char probe;
      if (gzread(file, &probe, 1) != 0) {
        ok = false;
      }
      break;
    }
    unsigned int next = toRead * 2;
    if (next > kMaxInflatedLength - bufferSize) {
      next = kMaxInflatedLength - bufferSize;
    }
    unsigned char* bigger = static_cast<unsigned char*>(std::realloc(buffer, bufferSize + next));
    if (bigger == nullptr) {
      ok = false;
      break;
    }
    buffer = bigger;
    bufferSize += next;
    toRead = next;
  }

  if (ok) {
    // gzread hands back what it has when the file ends early; the stream's
    // error state tells a damaged or truncated file from a complete one.
    int errnum = Z_OK;
    gzerror(file, &errnum);
    ok = errnum == Z_OK;
  }
  int closed = gzclose(file);
  if (!ok || closed != Z_OK) {
    std::free(buffer);
    return -1;
  }
  *out = buffer;
  return static_cast<int>(total);
}

int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out) {
  if (out == nullptr) {
    return -1;
  }
  *out = nullptr;
  if (path == nullptr) {
    return -1;
  }
  unsigned long size = 0;
  unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
  if (data == nullptr) {
    return -1;
  }
  int result = ccInflateCCZData(data, size, out);
  delete[] data;
  return result;
}

int ZipUtils::ccInflateCCZData(const unsigned char* data, unsigned long length,
                               unsigned char** out) {
  if (out == nullptr) {
    return -1;
  }
  *out = nullptr;
  const unsigned long kHeaderLength = 16;
  if (data == nullptr || length < kHeaderLength) {
    return -1;
  }
  if (std::memcmp(data, "CCZ!", 4) != 0) {
    // The enciphered variant ("CCZp") and anything else are not read.
    return -1;
  }
  unsigned int compressionType = readBigEndian16(data + 4);
  unsigned int version = readBigEndian16(data + 6);
  if (compressionType != 0 || version > 2) {
    return -1;
  }
  unsigned int uncompressedLength = readBigEndian32(data + 12);
  unsigned long compressedLength = length - kHeaderLength;
  if (uncompressedLength == 0 || uncompressedLength > kMaxInflatedLength ||
      uncompressedLength > maxInflatedFrom(compressedLength)) {
    return -1;
  }

  unsigned char* buffer = static_cast<unsigned char*>(std::malloc(uncompressedLength));
  if (buffer == nullptr) {
    return -1;
  }
  uLongf destLength = uncompressedLength;
  int err = uncompress(buffer, &destLength, data + kHeaderLength, compressedLength);
  if (err != Z_OK || destLength != uncompressedLength) {
    // A damaged stream, or one that holds less than the header claims.
    std::free(buffer);
    return -1;
  }
  *out = buffer;
  return static_cast<int>(uncompressedLength);
}

NS_CC_END

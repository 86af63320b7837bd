/*
 * Reads and writes whole files with POSIX calls and prints tinyxml2 documents so that carriage
 * returns and whitespace-only text are kept as character references. readWholeFile reads until end
 * of file and retries reads interrupted by signals. writeFileAtomically writes a temporary file
 * beside the target, syncs it, renames it over the target and syncs the directory, so readers see
 * either the old or the new content. parseXml and elementText wrap tinyxml2 parsing and text
 * gathering, and ExactXmlPrinter overrides the printer's output hooks.
 */
#include "platform/CCFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

NS_CC_BEGIN
namespace fileio {

bool readWholeFile(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat st;
  // Only regular files are read; directories and devices fail, and st_size serves only as a
  // capacity hint.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      // out is empty after every failure, never partly filled.
      out.clear();
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

namespace {

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked, so the loop resumes from where it stopped.
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // Examples: "a" gives ".", "/a" gives "/", "d/a" gives "d".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const char* data, size_t size, mode_t mode) {
  // An empty path or one ending in a slash has no file name to write to.
  if (path.empty() || path.back() == '/') {
    return false;
  }
  // mkstemp replaces the six X characters with a unique suffix and creates the file exclusively,
  // in the target's directory so the rename stays on one file system.
  std::string pattern = path + ".tmp.XXXXXX";
  std::vector<char> tmpName(pattern.begin(), pattern.end());
  tmpName.push_back('\0');
  int fd = ::mkstemp(tmpName.data());
  if (fd < 0) {
    return false;
  }
  // fchmod sets the final mode, since mkstemp creates the file as 0600; fsync makes the data
  // durable before the rename publishes it.
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmpName.data(), path.c_str()) != 0) ok = false;
  // On any failure the temporary file is removed and the target is left as it was.
  if (!ok) {
    ::unlink(tmpName.data());
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened does not fail the call: the file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool parseXml(tinyxml2::XMLDocument& doc, const char* data, size_t size) {
  // Null or empty input is refused before tinyxml2 sees it.
  if (data == nullptr || size == 0) {
    return false;
  }
  return doc.Parse(data, size) == tinyxml2::XML_SUCCESS;
}

std::string elementText(const tinyxml2::XMLElement& element) {
  std::string text;
  // Joins only direct text children: for <a>x<b>y</b>z</a> the result is "xz".
  for (const tinyxml2::XMLNode* n = element.FirstChild(); n != nullptr; n = n->NextSibling()) {
    if (const tinyxml2::XMLText* t = n->ToText()) {
      text += t->Value();
    }
  }
  return text;
}

void ExactXmlPrinter::Write(const char* data, size_t size) {
  static const char kCr[] = "&#13;";
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    // Each carriage return becomes &#13; and the runs between pass through unchanged, so "a\rb" is
    // written as "a&#13;b".
    const void* hit = std::memchr(p, '\r', static_cast<size_t>(end - p));
    if (hit == nullptr) {
      tinyxml2::XMLPrinter::Write(p, static_cast<size_t>(end - p));
      return;
    }
    const char* cr = static_cast<const char*>(hit);
    if (cr > p) tinyxml2::XMLPrinter::Write(p, static_cast<size_t>(cr - p));
    tinyxml2::XMLPrinter::Write(kCr, sizeof(kCr) - 1);
    p = cr + 1;
  }
}

bool ExactXmlPrinter::Visit(const tinyxml2::XMLText& text) {
  if (text.CData()) {
    return tinyxml2::XMLPrinter::Visit(text);
  }
  // Closes the open tag and keeps the element on one line.
  PushText("", false);
  const char* value = text.Value();
  // True only for a non-empty value made of spaces, tabs and newlines.
  bool onlySpace = *value != '\0';
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
      onlySpace = false;
      break;
    }
  }
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    char c = *p;
    // The first character of such a value is written as a numeric reference, so " \n" becomes
    // "&#32;\n" and the text is not whitespace-only in the output.
    if (onlySpace && p == value) {
      out += "&#" + std::to_string(static_cast<int>(c)) + ";";
      continue;
    }
    // Quotes are left as they are; only &, <, > and the carriage return are escaped.
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
        break;
    }
  }
  tinyxml2::XMLPrinter::Write(out.data(), out.size());
  return true;
}

void ExactXmlPrinter::Putc(char ch) {
  // Single characters from the base printer get the same carriage-return escaping as Write.
  if (ch == '\r') {
    Write("&#13;", 5);
  } else {
    tinyxml2::XMLPrinter::Putc(ch);
  }
}

}  // namespace fileio
NS_CC_END

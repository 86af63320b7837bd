#pragma once
// The engine's file input and output, and the XML helpers of the readers
// built on it (property lists, the settings store): the one whole-file
// reader (safe off the main thread; CCFileUtils::getFileData, the image
// loader and the readers all use it), atomic file replacement, XML parsing
// and an XML printer whose output reads back byte for byte.

#include <tinyxml2.h>

#include <cstddef>
#include <sys/types.h>

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
namespace fileio {

/// Reads a whole regular file into `out`. False when it cannot be opened or
/// read, or is not a regular file.
bool readWholeFile(const std::string& path, std::string& out);

/// Replaces `path` with `size` bytes in one step: the bytes go to a temporary
/// file in the same directory, are synced, and the temporary file is renamed
/// over `path`. On any failure the old file is left as it was, the temporary
/// file is removed and false is returned. The file gets the permission bits
/// `mode` (0600 for files that hold the player's secrets).
bool writeFileAtomically(const std::string& path, const char* data, size_t size,
                         mode_t mode = 0644);

/// Parses `data` into `doc` (entities processed, white space preserved).
/// False on any parse error.
bool parseXml(tinyxml2::XMLDocument& doc, const char* data, size_t size);

/// The concatenated text of the element's text children (entities already
/// replaced); "" when it has none.
std::string elementText(const tinyxml2::XMLElement& element);

/// A printer whose text and attribute values read back byte for byte:
/// carriage returns are written as character references (the reader would
/// turn CR LF into LF), and text made only of white space starts with a
/// character reference (the reader would drop it).
class ExactXmlPrinter : public tinyxml2::XMLPrinter {
 public:
  ExactXmlPrinter() : tinyxml2::XMLPrinter(nullptr, false) {}

  bool Visit(const tinyxml2::XMLText& text) override;
  using tinyxml2::XMLPrinter::Visit;

 protected:
  using tinyxml2::XMLPrinter::Write;
  void Write(const char* data, size_t size) override;
  void Putc(char ch) override;
};

}  // namespace fileio
NS_CC_END

/*
 * Converts XML property lists to and from the engine's containers with tinyxml2. Reading parses
 * the bytes and picks the root value, either inside <plist> or the bare root element. It checks
 * that the root is of the wanted kind, then convertValue recurses through dict and array children
 * and turns scalars into CCString text. Each new object carries one reference, which is released
 * once its parent container has taken it. Writing goes the other way: buildValue recurses over
 * dictionaries, arrays and strings into elements of one XMLDocument, and dictionaryToXml wraps
 * them in the declaration, DOCTYPE and <plist version="1.0"> and prints the result to a string.
 */
#include "platform/CCPlist.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileIO.h"

NS_CC_BEGIN
namespace plist {

namespace {

using tinyxml2::XMLElement;

bool isNamed(const XMLElement& e, const char* name) { return std::strcmp(e.Value(), name) == 0; }

// Strips leading and trailing spaces, tabs, CR and LF; empty or all-blank text gives an empty
// string because b is npos.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Decimal digits of an integer value (a "0x" prefix reads as hexadecimal).
// A value outside the 64-bit signed range is clamped to it, so that the text
// always converts (no wrapped or saturated unsigned text).
std::string integerText(const std::string& raw) {
  std::string t = trimmed(raw);
  const char* p = t.c_str();
  bool negative = *p == '-';
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  // Only 0x or 0X right after the optional sign selects base 16, so "+0x1F" reads in base 16 and
  // gives "31". digits[1] is read only when digits[0] is '0', so empty text stays in bounds.
  int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
  char buf[32];
  if (negative) {
    long long v = std::strtoll(p, nullptr, base);  // clamps at LLONG_MIN
    std::snprintf(buf, sizeof(buf), "%lld", v);
  } else {
    // Text without a minus reads as unsigned so that the whole value is seen before clamping:
    // "99999999999999999999" saturates strtoull and is cut to 9223372036854775807. Text with no
    // digits converts to 0.
    unsigned long long v = std::strtoull(digits, nullptr, base);
    if (v > static_cast<unsigned long long>(LLONG_MAX)) {
      v = static_cast<unsigned long long>(LLONG_MAX);
    }
    std::snprintf(buf, sizeof(buf), "%llu", v);
  }
  return buf;
}

// The shortest of the %.15g / %.16g / %.17g forms that reads back as the
// same double; %.17g always does.
std::string realText(const std::string& raw) {
  double v = std::strtod(trimmed(raw).c_str(), nullptr);
  char buf[40];
  // Tries 15 and then 16 significant digits. 0.1 stops at 15 as "0.1", while a value that needs
  // more digits falls through to %.17g below.
  for (int precision = 15; precision < 17; ++precision) {
    std::snprintf(buf, sizeof(buf), "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof(buf), "%.17g", v);
  return buf;
}

CCObject* convertValue(const XMLElement& e);

CCDictionary* convertDict(const XMLElement& e) {
  CCDictionary* dict = new CCDictionary();
  const XMLElement* child = e.FirstChildElement();
  while (child != nullptr) {
    // Walks the siblings as key/value pairs. An element that is not a key is skipped, a key
    // followed by another key is dropped, and a trailing key with nothing after it ends the loop.
    // Example: key a, key b, string x yields only b -> x.
    if (!isNamed(*child, "key")) {
      child = child->NextSiblingElement();  // a value without a key
      continue;
    }
    const XMLElement* value = child->NextSiblingElement();
    if (value == nullptr) break;
    if (isNamed(*value, "key")) {
      child = value;  // a key without a value
      continue;
    }
    // A value of a left-out kind (data, date) converts to null, and its key is dropped with it.
    // The release drops the reference that convertValue returned with.
    if (CCObject* obj = convertValue(*value)) {
      dict->setObject(obj, fileio::elementText(*child));
      obj->release();
    }
    child = value->NextSiblingElement();
  }
  return dict;
}

CCArray* convertArray(const XMLElement& e) {
  CCArray* array = new CCArray();
  for (const XMLElement* child = e.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    // Left-out kinds leave no slot, so the indexes close up: string, date, string gives an array
    // of two items.
    if (CCObject* obj = convertValue(*child)) {
      array->addObject(obj);
      obj->release();
    }
  }
  return array;
}

// A new object (one reference) for a property-list value, or null for the
// kinds that are left out (data, date, anything unknown).
CCObject* convertValue(const XMLElement& e) {
  const char* name = e.Value();
  // Dispatches on the first letter and then confirms the whole tag, so "data" and "date" fail the
  // "dict" check and end at the null below.
  switch (name[0]) {
    case 'd':
      if (std::strcmp(name, "dict") == 0) return convertDict(e);
      break;
    case 'a':
      if (std::strcmp(name, "array") == 0) return convertArray(e);
      break;
    case 's':
      if (std::strcmp(name, "string") == 0) return new CCString(fileio::elementText(e));
      break;
    case 'i':
      if (std::strcmp(name, "integer") == 0)
        return new CCString(integerText(fileio::elementText(e)));
      break;
    case 'r':
      if (std::strcmp(name, "real") == 0) return new CCString(realText(fileio::elementText(e)));
      break;
    case 't':
      if (std::strcmp(name, "true") == 0) return new CCString("1");
      break;
    case 'f':
      if (std::strcmp(name, "false") == 0) return new CCString("0");
      break;
    default:
      break;
  }
  return nullptr;
}

// The root value of a parsed property list: the first element inside
// <plist>, or the document's root element when there is no <plist> wrapper.
const XMLElement* rootValue(const tinyxml2::XMLDocument& doc) {
  const XMLElement* root = doc.RootElement();
  if (root != nullptr && isNamed(*root, "plist")) {
    return root->FirstChildElement();
  }
  return root;
}

CCObject* readRoot(const char* data, size_t size, const char* wanted) {
  // Whitespace is preserved so that string values keep their leading and trailing blanks; integers
  // and reals trim their own text.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!fileio::parseXml(doc, data, size)) return nullptr;
  const XMLElement* root = rootValue(doc);
  // The root must be of the wanted kind before it is converted, which is what makes the
  // static_cast in the public readers match the object's real type.
  if (root == nullptr || !isNamed(*root, wanted)) return nullptr;
  return convertValue(*root);
}

XMLElement* buildValue(tinyxml2::XMLDocument& doc, CCObject* obj);

XMLElement* buildDict(tinyxml2::XMLDocument& doc, CCDictionary* dict) {
  XMLElement* out = doc.NewElement("dict");
  CCDictElement* element = nullptr;
  // A value that cannot be written drops its key too, so keys and values stay paired; each key is
  // inserted just before its value.
  CCDICT_FOREACH(dict, element) {
    XMLElement* value = buildValue(doc, element->getObject());
    if (value == nullptr) continue;
    XMLElement* key = doc.NewElement("key");
    // Integer-keyed dictionaries write their keys as decimal text. An empty string key leaves the
    // <key> element without text.
    if (dict->m_eDictType == CCDictionary::kCCDictInt) {
      key->SetText(std::to_string(static_cast<long long>(element->getIntKey())).c_str());
    } else if (element->getStrKey()[0] != '\0') {
      key->SetText(element->getStrKey());
    }
    out->InsertEndChild(key);
    out->InsertEndChild(value);
  }
  return out;
}

XMLElement* buildValue(tinyxml2::XMLDocument& doc, CCObject* obj) {
  // Null, and any object that is not a dictionary, array or string, gives null, which the callers
  // treat as "leave out".
  if (obj == nullptr) return nullptr;
  if (CCDictionary* dict = dynamic_cast<CCDictionary*>(obj)) {
    return buildDict(doc, dict);
  }
  if (CCArray* array = dynamic_cast<CCArray*>(obj)) {
    XMLElement* out = doc.NewElement("array");
    CCObject* item = nullptr;
    CCARRAY_FOREACH(array, item) {
      if (XMLElement* value = buildValue(doc, item)) out->InsertEndChild(value);
    }
    return out;
  }
  if (CCString* str = dynamic_cast<CCString*>(obj)) {
    XMLElement* out = doc.NewElement("string");
    // An empty string is written as <string/> with no text.
    if (str->length() > 0) out->SetText(str->getCString());
    return out;
  }
  return nullptr;
}

}  // namespace

CCDictionary* dictionaryFromXml(const char* data, size_t size) {
  return static_cast<CCDictionary*>(readRoot(data, size, "dict"));
}

CCArray* arrayFromXml(const char* data, size_t size) {
  CCArray* array = static_cast<CCArray*>(readRoot(data, size, "array"));
  // Unlike dictionaryFromXml, failure gives a new empty array, never null.
  return array != nullptr ? array : new CCArray();
}

CCDictionary* readDictionary(const std::string& fullPath) {
  std::string content;
  if (!fileio::readWholeFile(fullPath, content)) return nullptr;
  return dictionaryFromXml(content.data(), content.size());
}

CCArray* readArray(const std::string& fullPath) {
  std::string content;
  if (!fileio::readWholeFile(fullPath, content)) return new CCArray();
  return arrayFromXml(content.data(), content.size());
}

std::string dictionaryToXml(CCDictionary* dict) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  doc.InsertEndChild(
      doc.NewUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
  XMLElement* root = doc.NewElement("plist");
  root->SetAttribute("version", "1.0");
  doc.InsertEndChild(root);
  // A null dictionary leaves the <plist> element empty.
  if (dict != nullptr) root->InsertEndChild(buildDict(doc, dict));
  fileio::ExactXmlPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the terminating NUL, which the returned string leaves off.
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool writeDictionary(CCDictionary* dict, const std::string& fullPath) {
  if (dict == nullptr) return false;
  std::string xml = dictionaryToXml(dict);
  return fileio::writeFileAtomically(fullPath, xml.data(), xml.size());
}

}  // namespace plist
NS_CC_END

#pragma once
// Reading XML property lists into engine containers and writing dictionaries
// back. Values convert as follows when read: dict -> CCDictionary (string
// keys), array -> CCArray, string -> CCString, integer -> CCString of its
// decimal digits, real -> CCString that atof reads back exactly, true/false ->
// CCString "1"/"0"; data and date values are left out with their key or slot.
// When written: CCDictionary -> dict, CCArray -> array, CCString -> string;
// other objects are left out with their key or slot.

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCDictionary;

namespace plist {

/// A new dictionary (one reference) of the file at `fullPath`, or null when
/// the file cannot be read, is not a property list or its root is not a dict.
CCDictionary* readDictionary(const std::string& fullPath);
/// A new array (one reference) of the file's root array; empty when the file
/// cannot be read or its root is not an array.
CCArray* readArray(const std::string& fullPath);

/// The same from bytes in memory.
CCDictionary* dictionaryFromXml(const char* data, size_t size);
CCArray* arrayFromXml(const char* data, size_t size);

/// The XML text of the dictionary as a property list.
std::string dictionaryToXml(CCDictionary* dict);
/// Writes the dictionary to `fullPath`, replacing the file in one step.
/// False for a null dictionary or when the file cannot be written.
bool writeDictionary(CCDictionary* dict, const std::string& fullPath);

}  // namespace plist
NS_CC_END

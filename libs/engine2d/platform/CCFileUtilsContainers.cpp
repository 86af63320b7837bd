// The containers' property-list and file factories, built on the file
// utilities.

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName) {
  if (pFileName == nullptr) return nullptr;
  // Hands back the single reference from the platform reader without autoreleasing it; the caller
  // must release it.
  return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName);
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName) {
  CCDictionary* dict = createWithContentsOfFileThreadSafe(pFileName);
  // The autorelease passes the reference to the current pool, so a caller that keeps the
  // dictionary must retain it.
  if (dict != nullptr) dict->autorelease();
  return dict;
}

bool CCDictionary::writeToFile(const char* fullPath) {
  if (fullPath == nullptr) return false;
  return CCFileUtils::sharedFileUtils()->writeToFile(this, fullPath);
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName) {
  // A null name gives a new, empty array holding one reference rather than null.
  if (pFileName == nullptr) return new CCArray();
  return CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName);
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName) {
  CCArray* array = createWithContentsOfFileThreadSafe(pFileName);
  if (array != nullptr) array->autorelease();
  return array;
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName) {
  if (pszFileName == nullptr) return nullptr;
  unsigned long size = 0;
  unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
  if (data == nullptr) return nullptr;
  // getFileData's buffer belongs to the caller and is freed with delete[] once the string has been
  // made from it.
  CCString* result = createWithData(data, size);
  delete[] data;
  return result;
}

NS_CC_END

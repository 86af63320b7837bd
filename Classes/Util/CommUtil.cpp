// CommUtil: text splitting and conversion, grouping into rows, digests. The
// time and clock functions are in CommUtilTime.cpp.
#include "Util/CommUtil.h"

#include <openssl/evp.h>

#include <sstream>

using namespace engine2d;

namespace TillKeep {

// Each match pushes the text before it and moves past the whole separator, so "a,,b" with ","
// gives "a", "", "b", and "a," gives "a", "". The loop ends only when no further match is found,
// and that last step pushes the rest.
void CommUtil::splitStr(std::string text, const char* separator, std::vector<std::string>& result) {
  if (text.empty() || separator == nullptr || *separator == '\0') return;
  const std::string sep(separator);
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type at = text.find(sep, start);
    if (at == std::string::npos) {
      result.push_back(text.substr(start));
      return;
    }
    result.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

void CommUtil::strToCCArray(std::string text, const char* separators, CCArray* result) {
  if (result == nullptr) return;
  const char* seps = separators != nullptr ? separators : "";
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type at = text.find_first_of(seps, start);
    if (at == std::string::npos || *seps == '\0') {
      result->addObject(CCString::create(text.substr(start)));
      return;
    }
    result->addObject(CCString::create(text.substr(start, at - start)));
    start = at + 1;
  }
}

void CommUtil::strToDic(std::string text, const char* pairSeparators, const char* kvSeparators,
                        CCDictionary* result) {
  if (result == nullptr) return;
  CCArray* pairs = CCArray::create();
  strToCCArray(text, pairSeparators, pairs);
  CCObject* object = nullptr;
  CCARRAY_FOREACH(pairs, object) {
    CCArray* parts = CCArray::create();
    strToCCArray(static_cast<CCString*>(object)->getCString(), kvSeparators, parts);
    // "a=1;b" with ";" and "=" sets a -> "1" and skips "b", which has one part. Parts after the
    // second, as in "a=1=2", are ignored.
    if (parts->count() < 2) continue;
    result->setObject(parts->objectAtIndex(1),
                      static_cast<CCString*>(parts->objectAtIndex(0))->getCString());
  }
}

void CommUtil::splitStrByMultiSepsEx(const std::string& text, const std::string& separators,
                                     std::vector<std::string>& result) {
  // find_first_not_of skips whole runs of separators, so leading, trailing and repeated separators
  // make no empty pieces. "  a  b " with " " gives "a" and "b"; a text of separators only gives
  // nothing.
  std::string::size_type pos = text.find_first_not_of(separators);
  while (pos != std::string::npos) {
    std::string::size_type end = text.find_first_of(separators, pos);
    if (end == std::string::npos) {
      result.push_back(text.substr(pos));
      return;
    }
    result.push_back(text.substr(pos, end - pos));
    pos = text.find_first_not_of(separators, end);
  }
}

void CommUtil::splitStrByMultiSeps(const std::string& text, const std::string& separators,
                                   CCArray* result) {
  if (result == nullptr) return;
  std::string::size_type pos = text.find_first_not_of(separators);
  while (pos != std::string::npos) {
    std::string::size_type end = text.find_first_of(separators, pos);
    // An npos length makes substr take the rest of the text.
    std::string::size_type len = end == std::string::npos ? std::string::npos : end - pos;
    result->addObject(CCString::create(text.substr(pos, len)));
    if (end == std::string::npos) return;
    pos = text.find_first_not_of(separators, end);
  }
}

std::string CommUtil::int2String(int value) { return std::to_string(value); }

std::string CommUtil::float2String(float value) {
  std::ostringstream out;
  out << static_cast<double>(value);
  return out.str();
}

CCString* CommUtil::int2CCString(int value) { return CCString::create(int2String(value)); }

std::string CommUtil::getMd5Digest(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success, and any other result gives an empty string. For MD5, length
  // comes back as 16.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, two hex digits per byte.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

std::string CommUtil::getLevelStr(int level) {
  if (level >= -9 && level <= 9) return "0-10";
  // Outside -9..9 the band comes from the tens digit: 15 gives tens 1 and "11-20", and 105 gives
  // "101-110".
  const int tens = level / 10;
  return int2String(tens) + "1-" + int2String(tens + 1) + "0";
}

void CommUtil::convertArr1Arr(CCArray* source, int rowSize, CCArray* result) {
  convertArr2Arr(source, rowSize, result, false);
}

void CommUtil::convertArr2Arr(CCArray* source, int rowSize, CCArray* result, bool skipEmpty) {
  if (source == nullptr || result == nullptr || rowSize < 1) return;
  const unsigned int count = source->count();
  // Rows are cut by source index, not by kept items, so skipped items shorten their row. With 5
  // items and rowSize 2 the rows hold indices 0-1, 2-3 and 4.
  for (unsigned int start = 0; start < count; start += static_cast<unsigned int>(rowSize)) {
    CCArray* row = CCArray::create();
    for (unsigned int i = start; i < count && i < start + static_cast<unsigned int>(rowSize); ++i) {
      CCObject* item = source->objectAtIndex(i);
      if (skipEmpty) {
        CCDictionary* dict = dynamic_cast<CCDictionary*>(item);
        CCDictElement* first = nullptr;
        // The loop breaks at once, so `first` is the dictionary's first element in iteration
        // order. An item whose first value is not a CCString is kept.
        CCDICT_FOREACH(dict, first) { break; }
        CCString* value = first != nullptr ? dynamic_cast<CCString*>(first->getObject()) : nullptr;
        if (value != nullptr && value->intValue() == 0) continue;
      }
      row->addObject(item);
    }
    if (row->count() > 0) result->addObject(row);
  }
}

void CommUtil::convertDict1Arr(CCDictionary* source, int rowSize, CCArray* result) {
  if (source == nullptr) return;
  CCArray* items = CCArray::create();
  CCDictElement* element = nullptr;
  // Row order follows the dictionary's iteration order.
  CCDICT_FOREACH(source, element) {
    CCDictionary* one = CCDictionary::create();
    one->setObject(element->getObject(), element->getStrKey());
    items->addObject(one);
  }
  convertArr1Arr(items, rowSize, result);
}

void CommUtil::playScaleBtnAni(CCNode* node, bool forever, float defaultScale, float factor,
                               float seconds) {
  if (node == nullptr) return;
  // Running actions are stopped first so that none of them changes the scale that is set next. The
  // scale and its reverse bring the node back to defaultScale at the end of each pulse.
  node->stopAllActions();
  node->setScale(defaultScale);
  CCActionInterval* grow = CCScaleBy::create(seconds, factor);
  CCActionInterval* pulse =
      CCSequence::create(grow, grow->reverse(), static_cast<CCFiniteTimeAction*>(nullptr));
  if (forever) {
    node->runAction(CCRepeatForever::create(pulse));
  } else {
    node->runAction(pulse);
  }
}

}  // namespace TillKeep

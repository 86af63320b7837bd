#include "Util/Net/TKJsonReply.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Builds the containers while the reader walks the text. Returning false from
// any event stops the parse; the partial tree is then dropped with the root.
class DictBuilder {
 public:
  explicit DictBuilder(const TKJsonReply::Limits& limits) : limits_(limits) {}
  ~DictBuilder() {
    if (root_) root_->release();
  }
  DictBuilder(const DictBuilder&) = delete;
  DictBuilder& operator=(const DictBuilder&) = delete;

  bool Null() { return scalar("null", 4); }
  bool Bool(bool b) { return b ? scalar("true", 4) : scalar("false", 5); }
  bool Int(int i) { return number("%d", i); }
  bool Uint(unsigned u) { return number("%u", u); }
  bool Int64(int64_t i) { return number("%" PRId64, i); }
  bool Uint64(uint64_t u) { return number("%" PRIu64, u); }
  bool Double(double d) { return number("%.17g", d); }
  bool RawNumber(const char* s, rapidjson::SizeType len, bool) { return scalar(s, len); }
  bool String(const char* s, rapidjson::SizeType len, bool) { return scalar(s, len); }
  bool Key(const char* s, rapidjson::SizeType len, bool) {
    if (len > limits_.maxStringBytes) return false;
    key_.assign(s, len);
    return true;
  }
  bool StartObject() { return open(false); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(true); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  /// The finished dictionary with the builder's reference handed over.
  CCDictionary* takeRoot() {
    if (!root_ || !rootIsObject_) {
      if (root_) root_->release();
      root_ = nullptr;
      return new CCDictionary();
    }
    CCDictionary* root = root_;
    root_ = nullptr;
    return root;
  }

 private:
  struct Frame {
    CCDictionary* dict;  // owned by its parent (or by root_)
    bool array;
    unsigned index;
  };

  template <typename T>
  bool number(const char* format, T value) {
    char text[40];
    int n = std::snprintf(text, sizeof text, format, value);
    return scalar(text, static_cast<std::size_t>(n));
  }

  bool scalar(const char* s, std::size_t len) {
    if (++values_ > limits_.maxValues || len > limits_.maxStringBytes) return false;
    if (stack_.empty()) return true;  // a scalar root has no members
    // The text goes straight into the string (no temporary copy).
    CCString* str = new CCString();
    str->m_sString.assign(s, len);
    attach(str);
    return true;
  }

  bool open(bool array) {
    if (++values_ > limits_.maxValues) return false;
    if (stack_.size() >= static_cast<std::size_t>(limits_.maxDepth)) return false;
    CCDictionary* dict = new CCDictionary();
    if (stack_.empty()) {
      if (root_) root_->release();
      root_ = dict;
      rootIsObject_ = !array;
    } else {
      attach(dict);
    }
    stack_.push_back(Frame{dict, array, 0});
    return true;
  }

  bool close() {
    if (stack_.empty()) return false;
    stack_.pop_back();
    return true;
  }

  // Puts a new object (carrying the reference of its creation) into the
  // innermost container, which then owns it.
  void attach(CCObject* object) {
    Frame& frame = stack_.back();
    if (frame.array) {
      // The element's index as decimal text, written backwards into a small
      // buffer and kept in a reused key string (no formatting, no allocation).
      char digits[16];
      char* end = digits + sizeof digits;
      char* p = end;
      unsigned index = frame.index++;
      do {
        *--p = static_cast<char>('0' + index % 10u);
        index /= 10u;
      } while (index != 0);
      indexKey_.assign(p, static_cast<std::size_t>(end - p));
      frame.dict->setObject(object, indexKey_);
    } else {
      frame.dict->setObject(object, key_);
    }
    object->release();
  }

  const TKJsonReply::Limits& limits_;
  std::vector<Frame> stack_;
  std::string key_;
  std::string indexKey_;
  CCDictionary* root_ = nullptr;
  bool rootIsObject_ = false;
  std::size_t values_ = 0;
};

}  // namespace

const TKJsonReply::Limits& TKJsonReply::defaultLimits() {
  static const Limits limits;
  return limits;
}

CCDictionary* TKJsonReply::parseRetained(const char* data, std::size_t size, const Limits& limits) {
  if (!data || size == 0 || size > limits.maxBytes) return nullptr;
  rapidjson::MemoryStream stream(data, size);
  DictBuilder builder(limits);
  rapidjson::Reader reader;
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag |
                              rapidjson::kParseNumbersAsStringsFlag |
                              rapidjson::kParseValidateEncodingFlag;
  rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
  // The reader takes a zero byte for the end of the text: a body that goes on
  // after one is not what the server meant to send.
  if (!result || stream.Tell() != size) return nullptr;
  return builder.takeRoot();
}

CCDictionary* TKJsonReply::parse(const std::string& text, const Limits& limits) {
  CCDictionary* dict = parseRetained(text.data(), text.size(), limits);
  if (dict) dict->autorelease();
  return dict;
}

CCDictionary* TKJsonReply::fromValue(const rapidjson::Value& value, const Limits& limits) {
  DictBuilder builder(limits);
  if (!value.Accept(builder)) return nullptr;
  CCDictionary* dict = builder.takeRoot();
  dict->autorelease();
  return dict;
}

}  // namespace TillKeep

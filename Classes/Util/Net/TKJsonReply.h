#pragma once
// Turns a server reply (JSON text) into engine containers, the form every
// reader of a reply works with:
//   - an object becomes a CCDictionary keyed by member name (a later
//     duplicate member replaces an earlier one);
//   - an array becomes a CCDictionary keyed "0", "1", "2", ... in order;
//   - every scalar becomes a CCString holding its text: strings unescaped,
//     numbers, true, false and null exactly as written.
// A root that is not an object gives an empty dictionary.
//
// The reader is bounded: a body larger than Limits::maxBytes, nested deeper
// than Limits::maxDepth, with more than Limits::maxValues values or with a
// string or key longer than Limits::maxStringBytes is refused like text that
// is not JSON at all. Nesting never costs stack (the parse is iterative).

#include <cstddef>
#include <string>

#include <rapidjson/fwd.h>

namespace engine2d {
class CCDictionary;
}

namespace TillKeep {

class TKJsonReply {
 public:
  /// Default limits: a whole farm's reply is a few kilobytes and a few
  /// hundred values; these leave room for a large one and keep the parse
  /// on the main thread short.
  static constexpr std::size_t kDefaultMaxBytes = 2u * 1024u * 1024u;
  static constexpr std::size_t kDefaultMaxValues = 100000;

  struct Limits {
    std::size_t maxBytes = kDefaultMaxBytes;
    int maxDepth = 64;
    std::size_t maxValues = kDefaultMaxValues;
    std::size_t maxStringBytes = 1024u * 1024u;
  };
  static const Limits& defaultLimits();

  /// The dictionary of the reply `data[0, size)`, carrying one reference that
  /// the caller owns; null when the text is not JSON or breaks a limit.
  static engine2d::CCDictionary* parseRetained(const char* data, std::size_t size,
                                               const Limits& limits = defaultLimits());

  /// As parseRetained, but autoreleased.
  static engine2d::CCDictionary* parse(const std::string& text,
                                       const Limits& limits = defaultLimits());

  /// The dictionary of an already parsed tree (autoreleased); null when the
  /// tree breaks a limit. A value that is not an object gives an empty one.
  static engine2d::CCDictionary* fromValue(const rapidjson::Value& value,
                                           const Limits& limits = defaultLimits());
};

}  // namespace TillKeep

/*
 * Implements the comparisons, angle math and edge tests of the 2-D value types, and parses their
 * brace forms. Equality compares each float against an absolute tolerance. The parsers use
 * splitWithForm to cut "{a,b}" into two pieces and atof to read them, and any malformed input
 * yields the zero value of the type.
 */
#include "cocoa/CCGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "support/CCPointExtension.h"

NS_CC_BEGIN

namespace {

// The tolerance is absolute, not relative: near 1e6, where adjacent floats lie 0.0625 apart, only
// identical values count as equal.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }

}  // namespace

// --- CCPoint ---

bool CCPoint::equals(const CCPoint& target) const {
  return nearlyEqual(x, target.x) && nearlyEqual(y, target.y);
}

float CCPoint::getAngle(const CCPoint& other) const {
  CCPoint a = ccpNormalize(*this);
  CCPoint b = ccpNormalize(other);
  // atan2 of the cross and dot products gives the signed angle in (-pi, pi]; from (1,0) to (0,1)
  // that is atan2(1, 0) = pi/2. Results within FLT_EPSILON of zero are snapped to exactly 0.
  float angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
  if (std::fabs(angle) < FLT_EPSILON) {
    return 0.0f;
  }
  return angle;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const {
  float dx = x - pivot.x;
  float dy = y - pivot.y;
  float s = std::sin(angle);
  float c = std::cos(angle);
  // Rotates the offset from the pivot: (1,0) turned about (0,0) by pi/2 gives (cos, sin), about
  // (0, 1).
  return CCPoint(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c);
}

// --- CCSize ---

bool CCSize::equals(const CCSize& target) const {
  return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

// --- CCRect ---

bool CCRect::equals(const CCRect& rect) const {
  return origin.equals(rect.origin) && size.equals(rect.size);
}

float CCRect::getMidX() const {
  // Summed in double and rounded to float once.
  return static_cast<float>(static_cast<double>(origin.x) + static_cast<double>(size.width) * 0.5);
}

float CCRect::getMidY() const {
  return static_cast<float>(static_cast<double>(origin.y) + static_cast<double>(size.height) * 0.5);
}

bool CCRect::containsPoint(const CCPoint& point) const {
  // Edges are inclusive. With a negative width or height the max lies below the min, so no point
  // is contained.
  return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
         point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const {
  // The rectangles are disjoint only when one ends strictly before the other starts on either
  // axis, so an equal max and min counts as overlap.
  return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
           rect.getMaxY() < getMinY());
}

// --- string forms ---

bool splitWithForm(const char* str, std::vector<std::string>& strs) {
  if (str == nullptr || *str == '\0') {
    return false;
  }
  const std::string text(str);
  const size_t open = text.find('{');
  const size_t close = text.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    return false;
  }
  // Only the first brace pair is read, and nested braces inside it are rejected: for "{{1,2}}" the
  // content is "{1,2", which fails.
  const std::string content = text.substr(open + 1, close - open - 1);
  if (content.empty() || content.find('{') != std::string::npos ||
      content.find('}') != std::string::npos) {
    return false;
  }

  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = content.find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(content.substr(start));
      break;
    }
    pieces.push_back(content.substr(start, comma - start));
    start = comma + 1;
  }
  // Example: "{3,4}" gives the pieces 3 and 4. "{1,2,3}" gives three pieces and "{1,}" gives an
  // empty one, so both are rejected. Only this path clears strs; the earlier returns leave it as
  // passed.
  if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
    strs.clear();
    return false;
  }
  strs = std::move(pieces);
  return true;
}

CCPoint CCPointFromString(const char* content) {
  std::vector<std::string> parts;
  if (!splitWithForm(content, parts)) {
    return CCPointZero;
  }
  return CCPoint(static_cast<float>(std::atof(parts[0].c_str())),
                 static_cast<float>(std::atof(parts[1].c_str())));
}

CCSize CCSizeFromString(const char* content) {
  std::vector<std::string> parts;
  if (!splitWithForm(content, parts)) {
    return CCSizeZero;
  }
  return CCSize(static_cast<float>(std::atof(parts[0].c_str())),
                static_cast<float>(std::atof(parts[1].c_str())));
}

CCRect CCRectFromString(const char* content) {
  if (content == nullptr) {
    return CCRectZero;
  }
  const std::string text(content);
  const size_t open = text.find('{');
  size_t close = text.find('}');
  // Moves close to the third closing brace. In "{{1,2},{3,4}}" that is the final one, so inner
  // becomes "{1,2},{3,4}".
  for (int i = 0; i < 2 && close != std::string::npos; ++i) {
    close = text.find('}', close + 1);
  }
  if (open == std::string::npos || close == std::string::npos || close < open) {
    return CCRectZero;
  }
  const std::string inner = text.substr(open + 1, close - open - 1);

  const size_t pointEnd = inner.find('}');
  if (pointEnd == std::string::npos) {
    return CCRectZero;
  }
  // The first comma after the point's closing brace separates the two halves, "{1,2}" and "{3,4}".
  const size_t comma = inner.find(',', pointEnd);
  if (comma == std::string::npos) {
    return CCRectZero;
  }
  const std::string pointText = inner.substr(0, comma);
  const std::string sizeText = inner.substr(comma + 1);

  std::vector<std::string> pointParts;
  std::vector<std::string> sizeParts;
  if (!splitWithForm(pointText.c_str(), pointParts) ||
      !splitWithForm(sizeText.c_str(), sizeParts)) {
    return CCRectZero;
  }
  return CCRect(static_cast<float>(std::atof(pointParts[0].c_str())),
                static_cast<float>(std::atof(pointParts[1].c_str())),
                static_cast<float>(std::atof(sizeParts[0].c_str())),
                static_cast<float>(std::atof(sizeParts[1].c_str())));
}

NS_CC_END

#pragma once
// Points, sizes and rectangles: the engine's plain 2-D value types, and the
// brace forms ("{x,y}", "{w,h}", "{{x,y},{w,h}}") in which property lists store
// them.

#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSize;

/// A position or a vector, in points unless stated otherwise.
class CCPoint {
 public:
  float x;
  float y;

  constexpr CCPoint() : x(0.0f), y(0.0f) {}
  constexpr CCPoint(float xx, float yy) : x(xx), y(yy) {}
  /// x := width, y := height.
  explicit CCPoint(const CCSize& size);

  void setPoint(float xx, float yy) {
    x = xx;
    y = yy;
  }

  CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
  CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
  CCPoint operator-() const { return CCPoint(-x, -y); }
  CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
  /// Division by 0 gives infinities or NaN, as float division does.
  CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }

  /// True when both coordinates differ by less than FLT_EPSILON.
  bool equals(const CCPoint& target) const;

  /// Signed angle in radians (counter-clockwise positive) from this vector to
  /// `other`, both normalised first; a zero vector counts as (1, 0).
  float getAngle(const CCPoint& other) const;

  /// This point turned about `pivot` by `angle` radians, counter-clockwise.
  CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
};

/// A width and a height; negative values are kept as given.
class CCSize {
 public:
  float width;
  float height;

  constexpr CCSize() : width(0.0f), height(0.0f) {}
  constexpr CCSize(float w, float h) : width(w), height(h) {}
  /// width := x, height := y.
  explicit CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

  void setSize(float w, float h) {
    width = w;
    height = h;
  }

  CCSize operator+(const CCSize& right) const {
    return CCSize(width + right.width, height + right.height);
  }
  CCSize operator-(const CCSize& right) const {
    return CCSize(width - right.width, height - right.height);
  }

  /// True when width and height each differ by less than FLT_EPSILON.
  bool equals(const CCSize& target) const;
};

inline CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

/// A rectangle given by its lower-left corner and its size.
class CCRect {
 public:
  CCPoint origin;
  CCSize size;

  constexpr CCRect() {}
  constexpr CCRect(float x, float y, float width, float height)
      : origin(x, y), size(width, height) {}

  void setRect(float x, float y, float width, float height) {
    origin.setPoint(x, y);
    size.setSize(width, height);
  }

  /// True when origin and size each match within FLT_EPSILON per value.
  bool equals(const CCRect& rect) const;

  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const;
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const;

  /// True when the point lies inside or on any of the four edges.
  bool containsPoint(const CCPoint& point) const;

  /// True when the rectangles overlap; rectangles that only touch intersect.
  bool intersectsRect(const CCRect& rect) const;
};

inline constexpr CCPoint CCPointZero{};
inline constexpr CCSize CCSizeZero{};
inline constexpr CCRect CCRectZero{};

/// Splits the first "{a,b}" of `str` into its two pieces. False (and `strs`
/// emptied when the braces were well formed) unless there are exactly two
/// non-empty pieces.
bool splitWithForm(const char* str, std::vector<std::string>& strs);

/// "{x,y}" → point; the zero point when the text is not of that form.
CCPoint CCPointFromString(const char* content);
/// "{w,h}" → size; the zero size when the text is not of that form.
CCSize CCSizeFromString(const char* content);
/// "{{x,y},{w,h}}" → rectangle; the zero rectangle when the text is not of
/// that form.
CCRect CCRectFromString(const char* content);

NS_CC_END

#pragma once
// Immediate drawing of points, lines, polylines and circles in the current
// model-view matrix, with one shared colour and point size. Call from a
// node's draw(). The current blend state applies; these set none of their
// own. GL thread only.
//
//   ccDrawColor4B(255, 0, 0, 255);
//   ccDrawLine(ccp(0, 0), ccp(100, 100));
//   ccDrawCircle(ccp(50, 50), 20, 0, 32, false, 1, 1);

#include <GLES2/gl2.h>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Releases the shared shader program; the next drawing call fetches it
/// again.
void ccDrawFree();

/// One point, `ccPointSize` pixels wide.
void ccDrawPoint(const CCPoint& point);

/// A line from `origin` to `destination`.
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);

/// `numberOfPoints` points joined by lines, taken straight from `vertices`;
/// with `closePolygon` the last point is joined to the first.
void ccDrawPoly(const CCPoint* vertices, unsigned int numberOfPoints, bool closePolygon);

/// A circle (an ellipse with scaleX != scaleY) of `segments` straight pieces,
/// starting at `angle` radians; with `drawLineToCenter` a radius back to the
/// centre ends the outline.
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, float scaleX, float scaleY);

/// The colour of what is drawn next, 0 to 1 per channel (opaque white at
/// first).
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
/// The same from bytes (each divided by 255).
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);

/// The point size in points (scaled to pixels by the content scale factor).
void ccPointSize(GLfloat pointSize);

NS_CC_END

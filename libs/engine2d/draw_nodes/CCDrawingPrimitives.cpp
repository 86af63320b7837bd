/*
 * Draws points, lines, polylines and circles with one shared position-and-uniform-colour program
 * from the shader cache. The program and its uniform locations are fetched on first use and kept
 * until ccDrawFree. Colour and point size live in file-level state set by ccDrawColor4F,
 * ccDrawColor4B and ccPointSize, and are applied at draw time. Every drawing call goes through
 * prepare, which binds the program and uploads matrices and colour, then drawVertices, which feeds
 * two-float positions to glDrawArrays and counts the draw.
 */
#include "draw_nodes/CCDrawingPrimitives.h"

#include <cmath>
#include <new>
#include <vector>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

static_assert(sizeof(CCPoint) == 2 * sizeof(GLfloat), "points are handed to GL as pairs of floats");

namespace {

bool s_bInitialized = false;
CCGLProgram* s_pShader = nullptr;
int s_nColorLocation = -1;
ccColor4F s_tColor = {1.0f, 1.0f, 1.0f, 1.0f};
int s_nPointSizeLocation = -1;
GLfloat s_fPointSize = 1.0f;

// s_bInitialized stays false when the cache has no program, so a later call can still succeed. The
// retain keeps the program alive until ccDrawFree.
void lazy_init() {
  if (s_bInitialized) {
    return;
  }
  s_pShader = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  if (!s_pShader) {
    return;  // no program to draw with; tried again on the next call
  }
  s_pShader->retain();
  s_nColorLocation = glGetUniformLocation(s_pShader->getProgram(), "u_color");
  s_nPointSizeLocation = glGetUniformLocation(s_pShader->getProgram(), "u_pointSize");
  s_bInitialized = true;
}

// The program with the current matrices and colour; false when there is no
// program to draw with.
bool prepare() {
  lazy_init();
  if (!s_pShader) {
    return false;
  }
  // The colour is uploaded on every draw, so a change made with ccDrawColor4F or ccDrawColor4B
  // applies to the next draw.
  s_pShader->use();
  s_pShader->setUniformsForBuiltins();
  s_pShader->setUniformLocationWith4fv(s_nColorLocation, &s_tColor.r, 1);
  return true;
}

void drawVertices(GLenum mode, const GLvoid* vertices, GLsizei count) {
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glDrawArrays(mode, 0, count);
  ++g_uNumberOfDraws;
}

}  // namespace

void ccDrawFree() {
  CC_SAFE_RELEASE_NULL(s_pShader);
  // Clearing the flag makes the next prepare fetch the program and its uniform locations again.
  s_bInitialized = false;
}

void ccDrawPoint(const CCPoint& point) {
  if (!prepare()) {
    return;
  }
  const ccVertex2F p = {point.x, point.y};
  // Only points use the size uniform, so the size set by ccPointSize affects nothing else.
  s_pShader->setUniformLocationWith1f(s_nPointSizeLocation, s_fPointSize);
  drawVertices(GL_POINTS, &p, 1);
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination) {
  if (!prepare()) {
    return;
  }
  const ccVertex2F vertices[2] = {{origin.x, origin.y}, {destination.x, destination.y}};
  drawVertices(GL_LINES, vertices, 2);
}

// CCPoint arrays go to GL unconverted; the static_assert above ensures each point is exactly two
// floats.
void ccDrawPoly(const CCPoint* vertices, unsigned int numberOfPoints, bool closePolygon) {
  if (!vertices || numberOfPoints == 0 || !prepare()) {
    return;
  }
  drawVertices(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices,
               static_cast<GLsizei>(numberOfPoints));
}

// Worked case: 4 segments at angle 0 put points at 0, 90, 180, 270 and 360 degrees, the last one
// closing the outline. The centre follows as a sixth pair, so the count is 6 with the radius drawn
// and 5 without.
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, float scaleX, float scaleY) {
  if (segments == 0) {
    return;  // no piece to draw (and no angle step to divide by)
  }
  std::vector<GLfloat> vertices;
  // A failed allocation draws nothing instead of throwing.
  try {
    vertices.assign(2 * (static_cast<size_t>(segments) + 2), 0.0f);
  } catch (const std::bad_alloc&) {
    return;
  }

  const float coef = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
  for (unsigned int i = 0; i <= segments; ++i) {
    const float rads = static_cast<float>(i) * coef + angle;
    vertices[i * 2] = center.x + scaleX * radius * cosf(rads);
    vertices[i * 2 + 1] = center.y + scaleY * radius * sinf(rads);
  }
  vertices[(segments + 1) * 2] = center.x;
  vertices[(segments + 1) * 2 + 1] = center.y;

  if (!prepare()) {
    return;
  }
  const GLsizei count = static_cast<GLsizei>(drawLineToCenter ? segments + 2 : segments + 1);
  drawVertices(GL_LINE_STRIP, vertices.data(), count);
}

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { s_tColor = {r, g, b, a}; }

// Each byte maps to the range 0 to 1: 255 gives 1.0 and 128 about 0.502.
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  s_tColor = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ccPointSize(GLfloat pointSize) {
  // The size is stored in pixels: 2 points at a content scale factor of 2 is 4 pixels.
  s_fPointSize = pointSize * CCDirector::sharedDirector()->getContentScaleFactor();
}

NS_CC_END

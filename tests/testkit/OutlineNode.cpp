/*
 * Draws a one-pixel outline along the edges of the node's content box in a solid color, for
 * rendering tests. The shader program is built on the first draw() and kept until the destructor
 * deletes it. Each draw combines the current projection and modelview matrices and sends the edge
 * quads as a client-side vertex array.
 */
#include "testkit/OutlineNode.h"

#include <vector>

#include <gtest/gtest.h>

#include "kazmath/GL/matrix.h"

namespace testkit {

namespace {

// Returns the shader even when compilation fails; the failure is only a non-fatal test
// expectation, so the test goes on.
GLuint compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  EXPECT_TRUE(ok) << "shader did not compile";
  return s;
}

GLuint buildProgram() {
  GLuint vs = compile(GL_VERTEX_SHADER,
                      "attribute vec4 a_position;\n"
                      "uniform mat4 u_mvp;\n"
                      "void main() { gl_Position = u_mvp * a_position; }\n");
  GLuint fs = compile(GL_FRAGMENT_SHADER,
                      "precision mediump float;\n"
                      "uniform vec4 u_color;\n"
                      "void main() { gl_FragColor = u_color; }\n");
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting after linking only flags the shaders; the program keeps them until it is deleted
  // itself.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  EXPECT_TRUE(ok) << "program did not link";
  return p;
}

}  // namespace

OutlineNode* OutlineNode::create() {
  OutlineNode* node = new OutlineNode();
  node->init();
  node->autorelease();
  return node;
}

OutlineNode* OutlineNode::createCentered(const engine2d::CCPoint& center) {
  OutlineNode* node = create();
  // With a 10×10 box and a middle anchor, the position is the box centre: center (50,50) puts the
  // edges at 45 and 55.
  node->setContentSize(engine2d::CCSize(10, 10));
  node->setAnchorPoint(engine2d::CCPoint(0.5f, 0.5f));
  node->setPosition(center);
  return node;
}

OutlineNode::~OutlineNode() {
  if (program_) glDeleteProgram(program_);
}

void OutlineNode::setOutlineColor(float r, float g, float b, float a) {
  color_[0] = r;
  color_[1] = g;
  color_[2] = b;
  color_[3] = a;
}

void OutlineNode::draw() {
  if (!program_) program_ = buildProgram();
  kmMat4 projection, modelview, mvp;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
  kmMat4Multiply(&mvp, &projection, &modelview);

  const float w = getContentSize().width;
  const float h = getContentSize().height;
  // Four bars along the edges, as filled triangles: exact pixel coverage.
  const float bars[4][4] = {{0, 0, w, 1}, {0, h - 1, w, h}, {0, 1, 1, h - 1}, {w - 1, 1, w, h - 1}};
  // For w = h = 10 the bars are bottom 0..10×0..1, top 0..10×9..10, left 0..1×1..9 and right
  // 9..10×1..9; the side bars skip the corner rows, so no pixel is drawn twice.
  std::vector<float> v;
  for (const auto& b : bars) {
    const float x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
    const float quad[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
    v.insert(v.end(), quad, quad + 12);
  }
  glUseProgram(program_);
  glUniformMatrix4fv(glGetUniformLocation(program_, "u_mvp"), 1, GL_FALSE, mvp.mat);
  glUniform4f(glGetUniformLocation(program_, "u_color"), color_[0], color_[1], color_[2],
              color_[3]);
  const GLint pos = glGetAttribLocation(program_, "a_position");
  // With no array buffer bound, the pointer below is read as client memory rather than as a buffer
  // offset.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableVertexAttribArray(pos);
  glVertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, 0, v.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 2));
  glDisableVertexAttribArray(pos);
  ++draws;
}

}  // namespace testkit

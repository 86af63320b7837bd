#include "spine/CCSkeleton.h"

#include <algorithm>
#include <cfloat>

#include "spine/Atlas.h"
#include "shaders/ccQuadBatch.h"

using namespace engine2d;

namespace spine {

namespace {

// The page texture of the first attachment that has one, or null.
CCTexture2D* firstPageTexture(const spSkeletonData* data) {
  if (data == nullptr) return nullptr;
  for (const spSlotData& slot : data->slots) {
    for (const auto& a : slot.skin) {
      if (a->region != nullptr && a->region->page->texture != nullptr) {
        return a->region->page->texture;
      }
    }
  }
  return nullptr;
}

}  // namespace

CCSkeleton::CCSkeleton(spSkeletonData* data) : skeletonData_(data) {
  CCNodeRGBA::init();
  skeleton = spSkeleton_create(data);
  blendFunc_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  // Straight-alpha page images blend by their alpha; the first textured
  // attachment decides.
  if (CCTexture2D* texture = firstPageTexture(data)) {
    if (!texture->hasPremultipliedAlpha()) blendFunc_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  }
  setShaderProgram(
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
  vertices_.reserve(6 * 16);
}

CCSkeleton::~CCSkeleton() { spSkeleton_dispose(skeleton); }

void CCSkeleton::onEnter() {
  CCNodeRGBA::onEnter();
  // Advances only while in the running scene.
  scheduleUpdate();
}

void CCSkeleton::onExit() {
  unscheduleUpdate();
  CCNodeRGBA::onExit();
}

void CCSkeleton::update(float deltaTime) {
  spSkeleton_update(skeleton, deltaTime * timeScale);
  spSkeleton_updateWorldTransform(skeleton);
}

void CCSkeleton::setToSetupPose() { spSkeleton_setToSetupPose(skeleton); }
void CCSkeleton::setBonesToSetupPose() { spSkeleton_setBonesToSetupPose(skeleton); }
void CCSkeleton::setSlotsToSetupPose() { spSkeleton_setSlotsToSetupPose(skeleton); }

spBone* CCSkeleton::findBone(const char* name) const { return spSkeleton_findBone(skeleton, name); }

CCRect CCSkeleton::boundingBox() {
  if (skeleton == nullptr) return CCRect(0, 0, 0, 0);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  float v[8];
  bool any = false;
  for (int i = 0; i < skeleton->slotCount; ++i) {
    const spSlot* slot = skeleton->slots[i];
    if (slot->attachment == nullptr) continue;
    spRegionAttachment_computeWorldVertices(slot->attachment, slot->bone, v);
    for (int k = 0; k < 4; ++k) {
      minX = std::min(minX, v[k * 2]);
      maxX = std::max(maxX, v[k * 2]);
      minY = std::min(minY, v[k * 2 + 1]);
      maxY = std::max(maxY, v[k * 2 + 1]);
    }
    any = true;
  }
  if (!any) return CCRect(0, 0, 0, 0);
  return CCRect(minX, minY, maxX - minX, maxY - minY);
}

void CCSkeleton::flush(CCTexture2D* texture) {
  if (vertices_.empty() || texture == nullptr) {
    vertices_.clear();
    return;
  }
  ccGLBindTexture2D(texture->getName());
  ccGLVertexAttribPointersV3F_C4B_T2F(vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++engine2d::g_uNumberOfDraws;
  vertices_.clear();
}

void CCSkeleton::draw() {
  if (skeleton == nullptr) return;
  // The region quads join the pending sprite quads when the program allows
  // it (skeletons and pictures of one sheet then share a draw call); else
  // they are drawn here, one call per run of one page texture. The
  // model-view is the same for every quad, so the first quad decides.
  const bool mayJoin = engine2d::ccQuadBatchAccepts(m_pShaderProgram);
  enum class Route { kUndecided, kJoined, kOwn } route = Route::kUndecided;
  auto beginOwn = [this] {
    ccGLEnable(m_eGLServerState);
    if (m_pShaderProgram != nullptr) {
      m_pShaderProgram->use();
      m_pShaderProgram->setUniformsForBuiltins();
    }
    ccGLBlendFunc(blendFunc_.src, blendFunc_.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
  };

  const float nodeR = _displayedColor.r / 255.0f;
  const float nodeG = _displayedColor.g / 255.0f;
  const float nodeB = _displayedColor.b / 255.0f;
  const float nodeA = _displayedOpacity / 255.0f;
  CCTexture2D* current = nullptr;
  float v[8];
  vertices_.clear();
  for (int i = 0; i < skeleton->slotCount; ++i) {
    const spSlot* slot = skeleton->slots[i];
    const spRegionAttachment* a = slot->attachment;
    if (a == nullptr || a->region == nullptr || a->region->page->texture == nullptr) continue;
    CCTexture2D* texture = a->region->page->texture;
    spRegionAttachment_computeWorldVertices(a, slot->bone, v);
    const float alpha = skeleton->a * slot->a * nodeA;
    const float mul = texture->hasPremultipliedAlpha() ? alpha : 1.0f;
    auto channel = [](float c) {
      return static_cast<GLubyte>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const ccColor4B color = {channel(skeleton->r * slot->r * nodeR * mul),
                             channel(skeleton->g * slot->g * nodeG * mul),
                             channel(skeleton->b * slot->b * nodeB * mul), channel(alpha)};
    // Corners 0..3 are bottom left, top left, top right, bottom right.
    auto corner = [&](int k) {
      ccV3F_C4B_T2F vert;
      vert.vertices = {v[k * 2], v[k * 2 + 1], 0};
      vert.colors = color;
      vert.texCoords = {a->uvs[k * 2], a->uvs[k * 2 + 1]};
      return vert;
    };
    if (route != Route::kOwn) {
      ccV3F_C4B_T2F_Quad quad;
      quad.bl = corner(0);
      quad.tl = corner(1);
      quad.tr = corner(2);
      quad.br = corner(3);
      if (mayJoin &&
          engine2d::ccQuadBatchAppend(m_pShaderProgram, texture->getName(), blendFunc_, quad)) {
        route = Route::kJoined;
        continue;
      }
      if (route == Route::kJoined) continue;  // not reached: the model-view did not change
      route = Route::kOwn;
      beginOwn();
    }
    if (texture != current) {
      flush(current);
      current = texture;
    }
    // Two triangles: BL TL TR, BL TR BR.
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k : kOrder) vertices_.push_back(corner(k));
  }
  if (route == Route::kOwn) flush(current);
}

}  // namespace spine

#include "spine/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstring>

#include "engine2d.h"
#include "spine/Atlas.h"

namespace {

constexpr size_t kMaxJsonBytes = 8u << 20;
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxSlots = 512;
constexpr size_t kMaxAttachments = 4096;
constexpr size_t kMaxEvents = 4096;
constexpr size_t kMaxAnimations = 1024;
constexpr size_t kMaxKeys = 1u << 20;  // over all timelines
constexpr float kMaxMagnitude = 1e7f;

using Value = rapidjson::Value;

class Reader {
 public:
  Reader(spSkeletonJson* json) : json_(json) {}

  spSkeletonData* read(const char* text, size_t length);

 private:
  bool fail(const std::string& why) {
    if (json_->error.empty()) json_->error = why;
    return false;
  }
  // A finite number of sensible size, or the default when absent.
  bool number(const Value& obj, const char* key, float def, float* out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
      *out = def;
      return true;
    }
    if (!it->value.IsNumber()) return fail(std::string("not a number: ") + key);
    const double v = it->value.GetDouble();
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
      return fail(std::string("number out of range: ") + key);
    }
    *out = static_cast<float>(v);
    return true;
  }
  bool integer(const Value& obj, const char* key, int* out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
      *out = 0;
      return true;
    }
    if (!it->value.IsInt()) return fail(std::string("not an integer: ") + key);
    *out = it->value.GetInt();
    return true;
  }
  bool string(const Value& obj, const char* key, bool required, std::string* out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
      if (required) return fail(std::string("missing: ") + key);
      out->clear();
      return true;
    }
    if (!it->value.IsString()) return fail(std::string("not a string: ") + key);
    out->assign(it->value.GetString(), it->value.GetStringLength());
    if (required && out->empty()) return fail(std::string("empty: ") + key);
    return true;
  }
  bool color(const Value& obj, spSlotData* slot);
  bool bones(const Value& root);
  bool slots(const Value& root);
  bool skins(const Value& root);
  bool events(const Value& root);
  bool animation(const std::string& name, const Value& value);
  bool keyTimes(const Value& keys, spTimeline* timeline);
  bool countKeys(size_t n) {
    keys_ += n;
    return keys_ <= kMaxKeys || fail("too many keys");
  }

  spSkeletonJson* json_;
  spSkeletonData* data_ = nullptr;
  size_t keys_ = 0;
};

bool Reader::color(const Value& obj, spSlotData* slot) {
  std::string hex;
  if (!string(obj, "color", false, &hex)) return false;
  if (hex.empty()) return true;
  if (hex.size() != 8) return fail("colour must be RRGGBBAA");
  float* channels[4] = {&slot->r, &slot->g, &slot->b, &slot->a};
  for (int i = 0; i < 4; ++i) {
    int v = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = hex[static_cast<size_t>(i * 2 + j)];
      int d = 0;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return fail("colour must be hexadecimal");
      }
      v = v * 16 + d;
    }
    *channels[i] = static_cast<float>(v) / 255.0f;
  }
  return true;
}

bool Reader::bones(const Value& root) {
  auto it = root.FindMember("bones");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsArray()) return fail("bones must be an array");
  if (it->value.Size() > kMaxBones) return fail("too many bones");
  const float s = json_->scale;
  for (const Value& b : it->value.GetArray()) {
    if (!b.IsObject()) return fail("bone must be an object");
    spBoneData bone;
    std::string parent;
    if (!string(b, "name", true, &bone.name) || !string(b, "parent", false, &parent)) return false;
    if (spSkeletonData_findBoneIndex(data_, bone.name.c_str()) >= 0) {
      return fail("duplicate bone: " + bone.name);
    }
    if (!parent.empty()) {
      bone.parentIndex = spSkeletonData_findBoneIndex(data_, parent.c_str());
      if (bone.parentIndex < 0) return fail("parent bone not found: " + parent);
    }
    if (!number(b, "length", 0, &bone.length) || !number(b, "x", 0, &bone.x) ||
        !number(b, "y", 0, &bone.y) || !number(b, "rotation", 0, &bone.rotation) ||
        !number(b, "scaleX", 1, &bone.scaleX) || !number(b, "scaleY", 1, &bone.scaleY)) {
      return false;
    }
    bone.length *= s;
    bone.x *= s;
    bone.y *= s;
    data_->bones.push_back(bone);
  }
  return true;
}

bool Reader::slots(const Value& root) {
  auto it = root.FindMember("slots");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsArray()) return fail("slots must be an array");
  if (it->value.Size() > kMaxSlots) return fail("too many slots");
  data_->slots.reserve(it->value.Size());
  for (const Value& v : it->value.GetArray()) {
    if (!v.IsObject()) return fail("slot must be an object");
    spSlotData slot;
    std::string bone;
    if (!string(v, "name", true, &slot.name) || !string(v, "bone", true, &bone)) return false;
    if (spSkeletonData_findSlotIndex(data_, slot.name.c_str()) >= 0) {
      return fail("duplicate slot: " + slot.name);
    }
    slot.boneIndex = spSkeletonData_findBoneIndex(data_, bone.c_str());
    if (slot.boneIndex < 0) return fail("slot bone not found: " + bone);
    if (!color(v, &slot)) return false;
    data_->slots.push_back(std::move(slot));
  }
  return true;
}

bool Reader::skins(const Value& root) {
  auto it = root.FindMember("skins");
  if (it != root.MemberEnd()) {
    if (!it->value.IsObject()) return fail("skins must be an object");
    size_t total = 0;
    for (auto& skin : it->value.GetObject()) {
      if (std::strcmp(skin.name.GetString(), "default") != 0) continue;
      if (!skin.value.IsObject()) return fail("skin must be an object");
      for (auto& slotEntry : skin.value.GetObject()) {
        const int slotIndex = spSkeletonData_findSlotIndex(data_, slotEntry.name.GetString());
        if (slotIndex < 0)
          return fail(std::string("skin slot not found: ") + slotEntry.name.GetString());
        if (!slotEntry.value.IsObject()) return fail("skin slot must be an object");
        spSlotData& slot = data_->slots[static_cast<size_t>(slotIndex)];
        for (auto& att : slotEntry.value.GetObject()) {
          if (++total > kMaxAttachments) return fail("too many attachments");
          if (!att.value.IsObject()) return fail("attachment must be an object");
          std::string type;
          if (!string(att.value, "type", false, &type)) return false;
          if (!type.empty() && type != "region")
            return fail("unsupported attachment type: " + type);
          auto a = std::make_unique<spRegionAttachment>();
          a->name = att.name.GetString();
          std::string path;
          if (!string(att.value, "name", false, &path)) return false;
          if (path.empty()) path = a->name;
          if (!number(att.value, "x", 0, &a->x) || !number(att.value, "y", 0, &a->y) ||
              !number(att.value, "rotation", 0, &a->rotation) ||
              !number(att.value, "scaleX", 1, &a->scaleX) ||
              !number(att.value, "scaleY", 1, &a->scaleY) ||
              !number(att.value, "width", 32, &a->width) ||
              !number(att.value, "height", 32, &a->height)) {
            return false;
          }
          const float s = json_->scale;
          a->x *= s;
          a->y *= s;
          a->width *= s;
          a->height *= s;
          if (json_->atlas != nullptr) {
            a->region = spAtlas_findRegion(json_->atlas, path.c_str());
            if (a->region == nullptr) return fail("region not found in atlas: " + path);
          }
          // Corners of the rectangle in bone space, then their texture coordinates.
          const float hw = a->width * a->scaleX / 2;
          const float hh = a->height * a->scaleY / 2;
          const float rad = a->rotation * static_cast<float>(M_PI) / 180.0f;
          const float c = std::cos(rad);
          const float sn = std::sin(rad);
          const float corners[8] = {-hw, -hh, -hw, hh, hw, hh, hw, -hh};
          for (int k = 0; k < 4; ++k) {
            const float lx = corners[k * 2];
            const float ly = corners[k * 2 + 1];
            a->offset[k * 2] = lx * c - ly * sn + a->x;
            a->offset[k * 2 + 1] = lx * sn + ly * c + a->y;
          }
          if (a->region != nullptr) {
            const spAtlasRegion* r = a->region;
            // Texture v grows downwards: the bottom of the image is v2.
            if (r->rotate) {
              const float uv[8] = {r->u, r->v2, r->u2, r->v2, r->u2, r->v, r->u, r->v};
              std::memcpy(a->uvs, uv, sizeof(uv));
            } else {
              const float uv[8] = {r->u, r->v2, r->u, r->v, r->u2, r->v, r->u2, r->v2};
              std::memcpy(a->uvs, uv, sizeof(uv));
            }
          }
          for (const auto& existing : slot.skin) {
            if (existing->name == a->name) return fail("duplicate attachment: " + a->name);
          }
          slot.skin.push_back(std::move(a));
        }
      }
    }
  }
  // Setup attachments, by name within the slot's skin entries.
  auto slotsIt = root.FindMember("slots");
  if (slotsIt == root.MemberEnd()) return true;
  size_t i = 0;
  for (const Value& v : slotsIt->value.GetArray()) {
    std::string name;
    if (!string(v, "attachment", false, &name)) return false;
    spSlotData& slot = data_->slots[i++];
    if (name.empty()) continue;
    for (const auto& a : slot.skin) {
      if (a->name == name) slot.attachment = a.get();
    }
    if (slot.attachment == nullptr) return fail("setup attachment not found: " + name);
  }
  return true;
}

bool Reader::events(const Value& root) {
  auto it = root.FindMember("events");
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsObject()) return fail("events must be an object");
  if (it->value.MemberCount() > kMaxEvents) return fail("too many events");
  for (auto& e : it->value.GetObject()) {
    if (!e.value.IsObject()) return fail("event must be an object");
    auto ev = std::make_unique<spEventData>();
    ev->name = e.name.GetString();
    if (ev->name.empty()) return fail("event without a name");
    if (!integer(e.value, "int", &ev->intValue) || !number(e.value, "float", 0, &ev->floatValue) ||
        !string(e.value, "string", false, &ev->stringValue)) {
      return false;
    }
    data_->events.push_back(std::move(ev));
  }
  return true;
}

bool Reader::keyTimes(const Value& keys, spTimeline* timeline) {
  if (!keys.IsArray()) return fail("keys must be an array");
  if (keys.Size() == 0) return fail("a timeline needs keys");
  if (!countKeys(keys.Size())) return false;
  float last = 0;
  for (const Value& k : keys.GetArray()) {
    if (!k.IsObject()) return fail("key must be an object");
    float t = 0;
    if (!number(k, "time", 0, &t)) return false;
    if (t < 0 || t < last) return fail("key times must ascend from 0");
    last = t;
    timeline->times.push_back(t);
  }
  return true;
}

bool Reader::animation(const std::string& name, const Value& value) {
  if (!value.IsObject()) return fail("animation must be an object");
  auto anim = std::make_unique<spAnimation>(name);
  const float s = json_->scale;
  auto bonesIt = value.FindMember("bones");
  if (bonesIt != value.MemberEnd()) {
    if (!bonesIt->value.IsObject()) return fail("animation bones must be an object");
    for (auto& b : bonesIt->value.GetObject()) {
      const int bone = spSkeletonData_findBoneIndex(data_, b.name.GetString());
      if (bone < 0) return fail(std::string("animated bone not found: ") + b.name.GetString());
      if (!b.value.IsObject()) return fail("bone timelines must be an object");
      for (auto& tl : b.value.GetObject()) {
        spTimeline timeline;
        timeline.index = bone;
        const std::string kind = tl.name.GetString();
        if (kind == "rotate") {
          timeline.type = SP_TIMELINE_ROTATE;
        } else if (kind == "translate") {
          timeline.type = SP_TIMELINE_TRANSLATE;
        } else if (kind == "scale") {
          timeline.type = SP_TIMELINE_SCALE;
        } else {
          return fail("unsupported bone timeline: " + kind);
        }
        if (!keyTimes(tl.value, &timeline)) return false;
        for (const Value& k : tl.value.GetArray()) {
          float a = 0;
          float c = 0;
          if (timeline.type == SP_TIMELINE_ROTATE) {
            if (!number(k, "angle", 0, &a)) return false;
            timeline.values.push_back(a);
          } else {
            const float def = timeline.type == SP_TIMELINE_SCALE ? 1.0f : 0.0f;
            if (!number(k, "x", def, &a) || !number(k, "y", def, &c)) return false;
            if (timeline.type == SP_TIMELINE_TRANSLATE) {
              a *= s;
              c *= s;
            }
            timeline.values.push_back(a);
            timeline.values.push_back(c);
          }
        }
        anim->timelines.push_back(std::move(timeline));
      }
    }
  }
  auto slotsIt = value.FindMember("slots");
  if (slotsIt != value.MemberEnd()) {
    if (!slotsIt->value.IsObject()) return fail("animation slots must be an object");
    for (auto& sl : slotsIt->value.GetObject()) {
      const int slot = spSkeletonData_findSlotIndex(data_, sl.name.GetString());
      if (slot < 0) return fail(std::string("animated slot not found: ") + sl.name.GetString());
      if (!sl.value.IsObject()) return fail("slot timelines must be an object");
      for (auto& tl : sl.value.GetObject()) {
        if (std::strcmp(tl.name.GetString(), "attachment") != 0) {
          return fail(std::string("unsupported slot timeline: ") + tl.name.GetString());
        }
        spTimeline timeline;
        timeline.type = SP_TIMELINE_ATTACHMENT;
        timeline.index = slot;
        if (!keyTimes(tl.value, &timeline)) return false;
        const spSlotData& slotData = data_->slots[static_cast<size_t>(slot)];
        for (const Value& k : tl.value.GetArray()) {
          auto n = k.FindMember("name");
          spRegionAttachment* found = nullptr;
          if (n != k.MemberEnd() && !n->value.IsNull()) {
            if (!n->value.IsString()) return fail("attachment key name must be a string");
            for (const auto& a : slotData.skin) {
              if (a->name == n->value.GetString()) found = a.get();
            }
            if (found == nullptr)
              return fail(std::string("keyed attachment not found: ") + n->value.GetString());
          }
          timeline.attachments.push_back(found);
        }
        anim->timelines.push_back(std::move(timeline));
      }
    }
  }
  auto eventsIt = value.FindMember("events");
  if (eventsIt != value.MemberEnd()) {
    spTimeline timeline;
    timeline.type = SP_TIMELINE_EVENT;
    if (!keyTimes(eventsIt->value, &timeline)) return false;
    for (const Value& k : eventsIt->value.GetArray()) {
      std::string evName;
      if (!string(k, "name", true, &evName)) return false;
      const spEventData* evData = nullptr;
      for (const auto& e : data_->events) {
        if (e->name == evName) evData = e.get();
      }
      if (evData == nullptr) return fail("event not found: " + evName);
      auto ev = std::make_unique<spEvent>();
      ev->data = evData;
      if (!number(k, "time", 0, &ev->time)) return false;
      ev->intValue = evData->intValue;
      ev->floatValue = evData->floatValue;
      ev->stringValue = evData->stringValue;
      if (k.HasMember("int") && !integer(k, "int", &ev->intValue)) return false;
      if (k.HasMember("float") && !number(k, "float", 0, &ev->floatValue)) return false;
      if (k.HasMember("string") && !string(k, "string", false, &ev->stringValue)) return false;
      timeline.events.push_back(std::move(ev));
    }
    anim->timelines.push_back(std::move(timeline));
  }
  for (const spTimeline& t : anim->timelines) {
    if (!t.times.empty() && t.times.back() > anim->duration) anim->duration = t.times.back();
  }
  data_->animations.push_back(std::move(anim));
  return true;
}

spSkeletonData* Reader::read(const char* text, size_t length) {
  json_->error.clear();
  if (text == nullptr || length > kMaxJsonBytes) {
    fail("skeleton file too large");
    return nullptr;
  }
  if (!std::isfinite(json_->scale) || json_->scale <= 0 || json_->scale > 1000) {
    fail("bad scale");
    return nullptr;
  }
  rapidjson::Document doc;
  // Iterative parsing: nesting depth cannot exhaust the stack.
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text, length);
  if (doc.HasParseError()) {
    fail(std::string("JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
    return nullptr;
  }
  if (!doc.IsObject()) {
    fail("skeleton must be an object");
    return nullptr;
  }
  data_ = new spSkeletonData();
  bool ok = bones(doc) && slots(doc) && skins(doc) && events(doc);
  if (ok) {
    auto it = doc.FindMember("animations");
    if (it != doc.MemberEnd()) {
      if (!it->value.IsObject()) {
        ok = fail("animations must be an object");
      } else if (it->value.MemberCount() > kMaxAnimations) {
        ok = fail("too many animations");
      } else {
        for (auto& a : it->value.GetObject()) {
          if (spSkeletonData_findAnimation(data_, a.name.GetString()) != nullptr) {
            ok = fail(std::string("duplicate animation: ") + a.name.GetString());
          }
          if (!ok || !animation(a.name.GetString(), a.value)) {
            ok = false;
            break;
          }
        }
      }
    }
  }
  if (!ok) {
    delete data_;
    data_ = nullptr;
  }
  return data_;
}

}  // namespace

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas) {
  spSkeletonJson* json = new spSkeletonJson();
  json->atlas = atlas;
  return json;
}

void spSkeletonJson_dispose(spSkeletonJson* json) { delete json; }

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text,
                                                size_t length) {
  if (json == nullptr) return nullptr;
  Reader reader(json);
  return reader.read(text, length);
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path) {
  if (json == nullptr || path == nullptr) return nullptr;
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(path);
  if (!files->isFileExist(full)) {
    json->error = std::string("file not found: ") + path;
    return nullptr;
  }
  unsigned long size = 0;
  unsigned char* bytes = files->getFileData(full.c_str(), "rb", &size);
  if (bytes == nullptr) {
    json->error = std::string("cannot read: ") + path;
    return nullptr;
  }
  spSkeletonData* data =
      spSkeletonJson_readSkeletonData(json, reinterpret_cast<const char*>(bytes), size);
  delete[] bytes;
  if (data == nullptr) engine2d::CCLog("Spine: %s: %s", path, json->error.c_str());
  return data;
}

/*
 * Builds an spSkeletonData from skeleton JSON, checking every value and bounding sizes, counts and
 * magnitudes so that malformed input yields null and a reason instead of partial data. A Reader
 * lives for one call: read() parses the text, then fills bones, slots, the default skin with its
 * setup attachments, events and animations, in that order. Each step resolves names through maps
 * that earlier steps filled (boneIndex_, slotIndex_, skinByName_, eventByName_). The first
 * failure's message is stored in the caller's spSkeletonJson::error, and the half-built data is
 * deleted.
 */
#include "spine/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spine/Atlas.h"

namespace {

// Limits on the work and memory one file may cost; going past any of them fails the read. 8u << 20
// is 8,388,608 bytes.
constexpr size_t kMaxJsonBytes = 8u << 20;
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxSlots = 512;
constexpr size_t kMaxAttachments = 4096;
constexpr size_t kMaxEvents = 4096;
constexpr size_t kMaxAnimations = 1024;
// 1u << 20 is 1,048,576 keys, counted across every timeline of every animation in one read.
constexpr size_t kMaxKeys = 1u << 20;  // over all timelines
// Bound on the absolute value of any float read through number(), checked on the double before it
// narrows to float.
constexpr float kMaxMagnitude = 1e7f;

using Value = rapidjson::Value;

class Reader {
 public:
  // Borrows json for scale, atlas and error; spSkeletonJson_readSkeletonData makes one Reader per
  // call, so the maps start empty every time.
  Reader(spSkeletonJson* json) : json_(json) {}

  spSkeletonData* read(const char* text, size_t length);

 private:
  // Keeps only the first message, so the reason the read stopped is not overwritten by later
  // failures. It returns false so callers can write return fail(...).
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
  // An absent key gives 0. IsInt rejects fractions such as 1.5 and values outside the int range.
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
  // A required key must be present and non-empty. An optional key that is absent clears out, so
  // callers treat an empty result as not given.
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
  // keys_ is never reset during a read, so the limit applies to the file's total; for example, two
  // timelines of 600,000 keys each fail on the second.
  bool countKeys(size_t n) {
    keys_ += n;
    return keys_ <= kMaxKeys || fail("too many keys");
  }

  // Name lookups through maps built as the parts are read: a hostile file
  // with many names and many references to them reads in linear time.
  int boneIndex(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
  }
  int slotIndex(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
  }
  // slot must be below the slot count: skins() sizes skinByName_ to it, and callers pass indices
  // from slotIndex() or from the slot loop.
  spRegionAttachment* attachment(int slot, const std::string& name) const {
    const auto& skin = skinByName_[static_cast<size_t>(slot)];
    auto it = skin.find(name);
    return it == skin.end() ? nullptr : it->second;
  }
  spAtlasRegion* region(const std::string& name);

  spSkeletonJson* json_;
  spSkeletonData* data_ = nullptr;
  size_t keys_ = 0;
  std::unordered_map<std::string, int> boneIndex_;
  std::unordered_map<std::string, int> slotIndex_;
  std::vector<std::unordered_map<std::string, spRegionAttachment*>> skinByName_;
  std::unordered_map<std::string, const spEventData*> eventByName_;
  std::unordered_set<std::string> animationNames_;
  std::unordered_map<std::string, spAtlasRegion*> regionByName_;
  bool regionsIndexed_ = false;
};

// The name index is built on the first lookup only; skins() calls this only when an atlas is set.
spAtlasRegion* Reader::region(const std::string& name) {
  if (!regionsIndexed_) {
    regionsIndexed_ = true;
    // The first region of a name wins, as in spAtlas_findRegion.
    for (const auto& r : json_->atlas->regions) regionByName_.emplace(r->name, r.get());
  }
  auto it = regionByName_.find(name);
  return it == regionByName_.end() ? nullptr : it->second;
}

bool Reader::color(const Value& obj, spSlotData* slot) {
  std::string hex;
  if (!string(obj, "color", false, &hex)) return false;
  if (hex.empty()) return true;
  if (hex.size() != 8) return fail("colour must be RRGGBBAA");
  // Each pair of hex digits becomes one channel divided by 255; for example, "FF8000C0" gives r
  // 1.0, g 128/255 ≈ 0.502, b 0, a 192/255 ≈ 0.753. Without a colour, the slot keeps its defaults.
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

// A parent is looked up among the bones already added, so it must come earlier in the array, and
// every parentIndex is below its own bone's index. Bones without a parent keep the default
// parentIndex. Scale applies to length and position only.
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
    if (boneIndex(bone.name) >= 0) return fail("duplicate bone: " + bone.name);
    if (!parent.empty()) {
      bone.parentIndex = boneIndex(parent);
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
    boneIndex_.emplace(bone.name, static_cast<int>(data_->bones.size()));
    data_->bones.push_back(bone);
  }
  return true;
}

// Runs after bones() because each slot's bone must already be indexed. Slot indices follow array
// order, which skins() relies on later.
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
    if (slotIndex(slot.name) >= 0) return fail("duplicate slot: " + slot.name);
    slot.boneIndex = boneIndex(bone);
    if (slot.boneIndex < 0) return fail("slot bone not found: " + bone);
    if (!color(v, &slot)) return false;
    slotIndex_.emplace(slot.name, static_cast<int>(data_->slots.size()));
    data_->slots.push_back(std::move(slot));
  }
  return true;
}

// The map is sized to the slot count even when there are no skins, so attachment() can index any
// slot. Only the skin named "default" is read; other skins are skipped without checks.
bool Reader::skins(const Value& root) {
  skinByName_.resize(data_->slots.size());
  auto it = root.FindMember("skins");
  if (it != root.MemberEnd()) {
    if (!it->value.IsObject()) return fail("skins must be an object");
    size_t total = 0;
    for (auto& skin : it->value.GetObject()) {
      if (std::strcmp(skin.name.GetString(), "default") != 0) continue;
      if (!skin.value.IsObject()) return fail("skin must be an object");
      for (auto& slotEntry : skin.value.GetObject()) {
        const int index = slotIndex(slotEntry.name.GetString());
        if (index < 0)
          return fail(std::string("skin slot not found: ") + slotEntry.name.GetString());
        if (!slotEntry.value.IsObject()) return fail("skin slot must be an object");
        spSlotData& slot = data_->slots[static_cast<size_t>(index)];
        auto& byName = skinByName_[static_cast<size_t>(index)];
        for (auto& att : slotEntry.value.GetObject()) {
          // total spans all slots of the default skin, so the limit covers the whole skin.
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
          // path names the atlas region and defaults to the attachment's own key.
          if (path.empty()) path = a->name;
          // Without a size an attachment is 32 by 32, the exporter's default.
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
            a->region = region(path);
            if (a->region == nullptr) return fail("region not found in atlas: " + path);
          }
          // Corners of the rectangle in bone space, then their texture
          // coordinates. The attachment's rectangle is the region's original
          // image; a region packed without its blank border covers only its
          // packed size, placed by its offset (from the bottom left).
          const float w = a->width * a->scaleX;
          const float h = a->height * a->scaleY;
          float x1 = -w / 2;
          float y1 = -h / 2;
          float x2 = w / 2;
          float y2 = h / 2;
          // Worked example: width and height 64 at scale 1, original 64x64, packed 48x40 at offset
          // (8,12). perX and perY are 1, x1 = -32 + 8 = -24, y1 = -32 + 12 = -20, x2 = 24, y2 =
          // 20.
          if (const spAtlasRegion* r = a->region) {
            const float perX = w / static_cast<float>(r->originalWidth);
            const float perY = h / static_cast<float>(r->originalHeight);
            x1 += static_cast<float>(r->offsetX) * perX;
            y1 += static_cast<float>(r->offsetY) * perY;
            x2 = x1 + static_cast<float>(r->width) * perX;
            y2 = y1 + static_cast<float>(r->height) * perY;
          }
          // Corners are rotated about the rectangle's centre and then moved by (x, y). At 90
          // degrees, c is 0 and sn is 1, so a corner (lx, ly) becomes (-ly + x, lx + y).
          const float rad = a->rotation * static_cast<float>(M_PI) / 180.0f;
          const float c = std::cos(rad);
          const float sn = std::sin(rad);
          // Corner order is bottom-left, top-left, top-right, bottom-right, and both uv tables
          // below follow it.
          const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
          for (int k = 0; k < 4; ++k) {
            const float lx = corners[k * 2];
            const float ly = corners[k * 2 + 1];
            a->offset[k * 2] = lx * c - ly * sn + a->x;
            a->offset[k * 2 + 1] = lx * sn + ly * c + a->y;
          }
          if (a->region != nullptr) {
            const spAtlasRegion* r = a->region;
            // Texture v grows downwards: the bottom of the image is v2. A
            // rotated region holds the image turned a quarter turn
            // counter-clockwise: its top-left corner at the bottom left of
            // the rectangle on the page, its bottom-left at the bottom right.
            if (r->rotate) {
              const float uv[8] = {r->u2, r->v2, r->u, r->v2, r->u, r->v, r->u2, r->v};
              std::memcpy(a->uvs, uv, sizeof(uv));
            } else {
              const float uv[8] = {r->u, r->v2, r->u, r->v, r->u2, r->v, r->u2, r->v2};
              std::memcpy(a->uvs, uv, sizeof(uv));
            }
          }
          // JSON object keys can repeat within one slot's object; the map catches that. The raw
          // pointer stays valid because the unique_ptr moves into slot.skin without reallocating
          // the object.
          if (!byName.emplace(a->name, a.get()).second) {
            return fail("duplicate attachment: " + a->name);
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
    spSlotData& slot = data_->slots[i];
    // The setup attachment must be one of this slot's default-skin entries; an empty name leaves
    // the slot with no attachment.
    slot.attachment = name.empty() ? nullptr : attachment(static_cast<int>(i), name);
    ++i;
    if (name.empty()) continue;
    if (slot.attachment == nullptr) return fail("setup attachment not found: " + name);
  }
  return true;
}

// The map holds raw pointers into data_->events; the unique_ptrs keep the objects at a fixed
// address once moved into the vector.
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
    // Object member names may repeat in JSON: the last definition is used.
    eventByName_[ev->name] = ev.get();
    if (!integer(e.value, "int", &ev->intValue) || !number(e.value, "float", 0, &ev->floatValue) ||
        !string(e.value, "string", false, &ev->stringValue)) {
      return false;
    }
    data_->events.push_back(std::move(ev));
  }
  return true;
}

// Times may repeat but never fall: 0, 0.5, 0.5 is accepted, while 0.5, 0.2 fails. Keys are counted
// before they are walked, so an oversized array fails without being read.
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

// Values are stored flat per timeline: one angle per key for rotate, and an x,y pair per key for
// translate and scale. Times come from keyTimes, which has already checked that every key is an
// object before the value loops read them.
bool Reader::animation(const std::string& name, const Value& value) {
  if (!value.IsObject()) return fail("animation must be an object");
  auto anim = std::make_unique<spAnimation>(name);
  const float s = json_->scale;
  auto bonesIt = value.FindMember("bones");
  if (bonesIt != value.MemberEnd()) {
    if (!bonesIt->value.IsObject()) return fail("animation bones must be an object");
    for (auto& b : bonesIt->value.GetObject()) {
      const int bone = boneIndex(b.name.GetString());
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
            // An absent component keeps its axis unchanged: 1 for scale, 0 for translate. Only
            // translation is multiplied by json scale.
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
      const int slot = slotIndex(sl.name.GetString());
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
        for (const Value& k : tl.value.GetArray()) {
          auto n = k.FindMember("name");
          spRegionAttachment* found = nullptr;
          // A missing or null name keys the slot empty and pushes nullptr, so attachments stays
          // one-to-one with times.
          if (n != k.MemberEnd() && !n->value.IsNull()) {
            if (!n->value.IsString()) return fail("attachment key name must be a string");
            found = attachment(slot, n->value.GetString());
            if (found == nullptr)
              return fail(std::string("keyed attachment not found: ") + n->value.GetString());
          }
          timeline.attachments.push_back(found);
        }
        anim->timelines.push_back(std::move(timeline));
      }
    }
  }
  // All of an animation's events go into one timeline. Each spEvent starts from its event's
  // defaults, and only the fields a key names override them.
  auto eventsIt = value.FindMember("events");
  if (eventsIt != value.MemberEnd()) {
    spTimeline timeline;
    timeline.type = SP_TIMELINE_EVENT;
    if (!keyTimes(eventsIt->value, &timeline)) return false;
    for (const Value& k : eventsIt->value.GetArray()) {
      std::string evName;
      if (!string(k, "name", true, &evName)) return false;
      auto found = eventByName_.find(evName);
      const spEventData* evData = found == eventByName_.end() ? nullptr : found->second;
      if (evData == nullptr) return fail("event not found: " + evName);
      auto ev = std::make_unique<spEvent>();
      ev->data = evData;
      // The key's time is read a second time here; keyTimes has already validated it and stored it
      // in timeline.times.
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
  // duration is raised to the latest final key of any timeline; times ascend, so back() is each
  // timeline's last time.
  for (const spTimeline& t : anim->timelines) {
    if (!t.times.empty() && t.times.back() > anim->duration) anim->duration = t.times.back();
  }
  data_->animations.push_back(std::move(anim));
  return true;
}

// Steps run in dependency order: slots need bones, skins need slots, and animations need all of
// them plus events. The && chain stops at the first failure.
spSkeletonData* Reader::read(const char* text, size_t length) {
  json_->error.clear();
  if (text == nullptr || length > kMaxJsonBytes) {
    fail("skeleton file too large");
    return nullptr;
  }
  // Accepts scale in (0, 1000]; the bound keeps scaled geometry within float range.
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
  // On success, ownership of data_ passes to the caller; on failure it is deleted below.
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
          // A repeated animation key sets ok to false and the loop breaks before that animation is
          // read.
          if (!animationNames_.emplace(a.name.GetString()).second) {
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

// atlas is stored, not owned; it must outlive every read that uses it.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas) {
  spSkeletonJson* json = new spSkeletonJson();
  json->atlas = atlas;
  return json;
}

void spSkeletonJson_dispose(spSkeletonJson* json) { delete json; }

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text,
                                                size_t length) {
  // With no json there is nowhere to store an error, so null comes back with no message.
  if (json == nullptr) return nullptr;
  Reader reader(json);
  return reader.read(text, length);
}

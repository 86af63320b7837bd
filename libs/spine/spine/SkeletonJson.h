#pragma once
// Reads skeleton data from JSON:
//   {"bones": [{"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"}],
//    "slots": [{"name", "bone", "color", "attachment"}],
//    "skins": {"default": {slot: {attachment: {"name", "x", "y", "rotation",
//                                              "scaleX", "scaleY", "width", "height"}}}},
//    "events": {name: {"int", "float", "string"}},
//    "animations": {name: {"bones": {bone: {"rotate": [{"time", "angle"}],
//                                           "translate": [{"time", "x", "y"}],
//                                           "scale": [{"time", "x", "y"}]}},
//                          "slots": {slot: {"attachment": [{"time", "name"}]}},
//                          "events": [{"time", "name", "int", "float", "string"}]}}}
// Keys interpolate linearly; an animation lasts until its last key. Bounded:
// oversized or malformed input gives null with the reason in `error`.

#include <string>

#include "spine/SkeletonData.h"

struct spAtlas;

struct spSkeletonJson {
  /// Multiplies bone positions and lengths, translations and attachment
  /// geometry.
  float scale = 1;
  spAtlas* atlas = nullptr;  ///< not owned; null reads attachments without regions
  std::string error;
};

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* json);
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, const char* text,
                                                size_t length);
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path);

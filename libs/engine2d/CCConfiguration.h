#pragma once
// The engine's settings and the facts about the GPU, as one singleton.

#include <GLES2/gl2.h>

#include <string>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;

/// Named values (engine build facts, and once a GL context exists the driver's
/// strings, limits and extensions) answered through typed getters with
/// caller-supplied defaults. No file is read: a key that is not set yields
/// the caller's default.
class CCConfiguration : public CCObject {
 public:
  static CCConfiguration* sharedConfiguration();
  static void purgeConfiguration();

  ~CCConfiguration() override;

  /// Makes the dictionary and stores the engine build facts; true.
  bool init();

  /// Reads the driver's strings, limits and extensions; needs a current GL
  /// context.
  void gatherGPUInfo();

  /// Formats the values as text (a developer aid; nothing is printed).
  void dumpInfo() const;

  int getMaxTextureSize() const { return m_nMaxTextureSize; }
  bool supportsNPOT() const { return m_bSupportsNPOT; }
  bool supportsPVRTC() const { return m_bSupportsPVRTC; }
  bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }

  /// Whether the driver's extension string contains `searchName` (a plain
  /// substring test); false before gatherGPUInfo().
  bool checkForGLExtension(const std::string& searchName) const;
  /// The driver's extension string as read by gatherGPUInfo() ("" before).
  const std::string& getGLExtensions() const { return m_glExtensions; }

  /// The text of a string value; defaultValue for a missing key or another
  /// kind of value.
  const char* getCString(const char* key, const char* defaultValue = nullptr) const;
  /// A bool value, or a string value read as a bool; otherwise defaultValue.
  bool getBool(const char* key, bool defaultValue = false) const;
  /// A double or integer value, or a string value read as a number;
  /// otherwise defaultValue.
  double getNumber(const char* key, double defaultValue = 0.0) const;

 protected:
  CCConfiguration();

  GLint m_nMaxTextureSize;
  bool m_bSupportsPVRTC;
  bool m_bSupportsNPOT;
  bool m_bSupportsBGRA8888;
  bool m_bSupportsDiscardFramebuffer;
  bool m_bSupportsShareableVAO;
  GLint m_nMaxSamplesAllowed;
  GLint m_nMaxTextureUnits;
  /// The driver's extension string, kept as a copy: the driver's own buffer
  /// dies with its context.
  std::string m_glExtensions;
  bool m_bHasGlExtensions;
  CCDictionary* m_pValueDict;

 private:
  static CCConfiguration* s_sharedConfiguration;
};

NS_CC_END

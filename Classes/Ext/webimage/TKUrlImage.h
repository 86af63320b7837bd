#pragma once
// One web-image download: fetched through the engine's HTTP client and
// decoded into this image when the bytes are a picture of bounded size.

#include <string>
#include <vector>

#include "engine2d.h"
#include "network/HttpClient.h"

namespace TillKeep {

class TKUrlImage : public engine2d::CCImage {
 public:
  enum LoadStat { kIdle = 0, kLoading = 1, kLoaded = 2, kFailed = 3 };
  /// Largest body accepted as a picture.
  static constexpr size_t kMaxBodyBytes = 4u * 1024u * 1024u;
  /// Largest side, in pixels, of a picture accepted.
  static constexpr int kMaxSide = 2048;

  TKUrlImage() = default;
  ~TKUrlImage() override;

  virtual bool init() { return true; }
  virtual const std::string& getImageUrl() const { return m_imageUrl; }
  virtual int getImageLoadStat() const { return m_loadStat; }

  /// Starts the GET; `callback` gets this image as its object when it ends.
  /// A null URL runs the callback at once with no object.
  void startLoadImageAsync(const char* url, engine2d::CCCallFuncO* callback);
  /// Decodes downloaded bytes into this image: true only for a picture of
  /// at most kMaxBodyBytes whose sides are 1 to kMaxSide pixels, the sides
  /// checked in the header before anything is decoded.
  bool decode(const std::vector<char>& body);
  /// The picture size a PNG, JPEG, TIFF or WebP header declares, read
  /// without decoding; false when the bytes are none of these or the header
  /// is cut short.
  static bool readDeclaredSize(const std::vector<char>& body, unsigned long* width,
                               unsigned long* height);
  /// The HTTP completion target.
  void onLoadCompleted(engine2d::extension::CCHttpClient* client,
                       engine2d::extension::CCHttpResponse* response);

 private:
  engine2d::CCCallFuncO* m_callback = nullptr;
  std::string m_imageUrl;
  int m_loadStat = kIdle;
};

}  // namespace TillKeep

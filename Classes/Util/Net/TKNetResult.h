#pragma once
// The outcome of one command: a code (0 success) and the data that goes with
// it (the reply dictionary on success, the error message on failure).

#include "Ext/CCSafeObject.h"
#include "engine2d.h"

namespace TillKeep {

/// The code of a command result: 0 success, -1 transport failure or generic
/// server error, -2 empty or unparsable reply, any other value as the server
/// sent it in "errorCode"; plus the client's own codes below.
typedef int TK_NET_ERROR;

/// The command never left: it waited in the send queue when the queue was
/// cleared (after a failure, a relogin or a reload).
constexpr TK_NET_ERROR kNetErrorDropped = -10;
/// The request could not be signed: the signing key file is missing.
constexpr TK_NET_ERROR kNetErrorUnsigned = -11;

class TKNetResult : public engine2d::CCObject {
 public:
  /// An autoreleased result holding `code` and `data` (retained).
  static TKNetResult* create(TK_NET_ERROR code, engine2d::CCObject* data);
  /// Code = integer value of the dictionary's "errorCode" (0 when missing),
  /// data = its "errorMsg" (may be null).
  template <class T>
  static TKNetResult* create(T* dict);

  virtual TK_NET_ERROR getErrorCode() { return m_errorCode; }
  virtual void setErrorCode(TK_NET_ERROR code) { m_errorCode = code; }
  virtual engine2d::CCObject* getData() { return m_data.getObject(); }
  virtual void setData(engine2d::CCObject* data) { m_data.setObject(data); }

  /// When the data is a dictionary, its "data" entry if that is a dictionary.
  engine2d::CCDictionary* getResultData();
  /// The data as text when it is a string (the error message); "" otherwise.
  std::string getMessage();

 private:
  TK_NET_ERROR m_errorCode = 0;
  engine2d::extension::CCSafeObject<engine2d::CCObject*> m_data;
};

template <>
TKNetResult* TKNetResult::create<engine2d::CCDictionary>(engine2d::CCDictionary* dict);

}  // namespace TillKeep

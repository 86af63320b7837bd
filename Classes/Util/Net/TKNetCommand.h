#pragma once
// One command to the game server: a name, a parameter object and a success
// and a fail callback.
//
//   TKNetCommand* cmd = TKNetCommand::create();
//   cmd->setCommand("building/FarmlandPlant");
//   cmd->add("itemid", "100003");
//   cmd->add("dataid", 12);
//   cmd->setSuccessCallback(CCCallFuncO::create(this, callfuncO_selector(X::onOk), nullptr));
//   cmd->setFailCallback(CCCallFuncO::create(this, callfuncO_selector(X::onFail), nullptr));
//   cmd->doSend();
//
// A callback receives the TKNetResult as the CCCallFuncO's object; each runs
// at most once. The request body is built once, at the first send (or when
// the command's batch leaves), signed, and repeated byte for byte by every
// resend.

#include <rapidjson/document.h>

#include <string>

#include "Ext/CCSafeObject.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"

namespace TillKeep {

class TKNetCommand : public engine2d::CCObject {
 public:
  typedef rapidjson::Document::AllocatorType JsonAllocator;

  TKNetCommand();
  ~TKNetCommand() override;

  /// An autoreleased command with the four standard parameters, or null.
  static TKNetCommand* create();

  virtual bool init() { return true; }

  // -- reply handling ---------------------------------------------------------
  /// Handles a whole parsed reply; false only for a null reply.
  virtual bool doHandleRecieve(engine2d::CCDictionary* reply);
  /// Handles one reply item; always true.
  virtual bool handlerResponse(engine2d::CCDictionary* item);

  // -- request building -------------------------------------------------------
  /// Fills the request object (once) and returns it.
  virtual rapidjson::Value& toJson();
  /// Writes the request object as compact JSON into `out`.
  virtual void asJson(std::string& out);

  virtual std::string getCommand() { return m_command; }
  virtual void setCommand(const std::string& command) { m_command = command; }
  virtual bool isBatchCommand() { return false; }

  /// Runs the success callback (once) with `result`.
  virtual void callSuccess(TKNetResult* result);
  /// Shows the error popup, asks the controller to drop the waiting commands
  /// at its next send, then runs the fail callback (once) with `result`.
  virtual void callFail(TKNetResult* result);
  /// Hands the command to the network controller.
  virtual void doSend();

  virtual int getMaxResendCount() { return m_maxResendCount; }
  virtual void setMaxResendCount(int count) { m_maxResendCount = count; }
  virtual std::string getTag() { return m_tag; }
  virtual void setTag(const std::string& tag) { m_tag = tag; }
  virtual bool getCanResend() { return m_canResend; }
  virtual void setCanResend(bool can) { m_canResend = can; }
  virtual int getSendCount() { return m_sendCount; }
  virtual void setSendCount(int count) { m_sendCount = count; }
  virtual long getEnqueueTime() { return m_enqueueTime; }
  virtual bool getPreferBatch() { return m_preferBatch; }
  virtual void setPreferBatch(bool prefer) { m_preferBatch = prefer; }
  virtual long getTimeSended() { return m_timeSended; }
  virtual void setTimeSended(long time) { m_timeSended = time; }
  virtual int getErrCode() { return m_errCode; }
  virtual void setErrCode(int code) { m_errCode = code; }
  virtual long getTimeStamp() { return m_timeStamp; }
  virtual void setTimeStamp(long stamp) { m_timeStamp = stamp; }
  virtual engine2d::CCCallFuncO* getSuccessCallback() { return m_successCallback.getObject(); }
  virtual void setSuccessCallback(engine2d::CCCallFuncO* callback) {
    m_successCallback.setObject(callback);
  }
  virtual engine2d::CCCallFuncO* getFailCallback() { return m_failCallback.getObject(); }
  virtual void setFailCallback(engine2d::CCCallFuncO* callback) {
    m_failCallback.setObject(callback);
  }

  // -- parameters ---------------------------------------------------------------
  void add(const std::string& key, const std::string& value);
  void add(const std::string& key, const char* value);
  void add(const std::string& key, int value);
  /// As the number 1 or 0, never a JSON boolean.
  void add(const std::string& key, bool value);
  /// CCString as text, CCInteger as number, CCDictionary as object, CCArray
  /// as array (up to its first null element), recursively; anything else,
  /// null included, adds nothing.
  void add(const std::string& key, engine2d::CCObject* value);

  /// Adds `n` to the send count and returns the new count.
  int incrementSendCount(int n);
  /// True when `allowed`, the command may be resent and it was sent at most
  /// MaxResendCount times.
  bool isNeedResend(bool allowed);

  /// Drops the built request body so that the next send builds and signs it
  /// again (with the time of then); once per command. The server refused
  /// the first body for its date and ran nothing.
  void resign();
  /// True once the body was signed again.
  bool isResigned() const { return m_resigned; }

  /// The request body, built on first use and kept for every resend. Empty
  /// when the request cannot be signed (the signing key file is missing).
  const std::string& getCmdMessage();
  /// Appends "commandName", "enqueueTime" and "params" to `node`.
  void getJsonNode(rapidjson::Value& node, JsonAllocator& allocator);
  /// Appends the session members to the request object.
  void makeDataComm();
  /// Appends "authkey"; false when there is no signing salt. A new body that
  /// would sign like one built lately is dated a second on (the server
  /// answers a body it has seen with its first reply).
  bool makeAuthkey();
  /// Forgets the keys of the bodies built so far (tests that compare the
  /// bodies of separate commands).
  static void forgetRecentKeys();
  /// The flattened text of a node: its children's keys (array elements by
  /// position) and value texts, ordered by key, the first of duplicates kept.
  static std::string getKVString(const rapidjson::Value& node);

  /// The dictionary of a parsed reply tree (autoreleased), see TKJsonReply.
  static engine2d::CCDictionary* jsonToCCDict(const rapidjson::Value& node);
  static engine2d::CCDictionary* jsonToDict(const rapidjson::Value& node);
  static engine2d::CCDictionary* jsonNodeArrayToDict(const rapidjson::Value& node);
  /// Takes the server time difference and the batch size from the reply's
  /// "metadata"; false when there is none.
  static bool handlerResponceMetadata(engine2d::CCDictionary* reply);

  /// The error popup of a failed result (none for "LoginNew", nor for
  /// "LoadGame" during the first loading).
  void showSeverErrPopup(TKNetResult* result);
  /// The popup's OK: logs in again from scratch.
  void severCallBack();

  /// Marks the command as one whose fail callback undoes all it showed on
  /// screen. A refusal by the server (a failure item in the reply) then runs
  /// that callback and shows the short "actionRefused" notice: no
  /// server-error popup, no reload, and the commands queued behind it still
  /// go. A failure without such an answer (the server unreachable, an
  /// unreadable reply) is handled as for any command.
  void setUndoesRefusal(bool undoes) { m_undoesRefusal = undoes; }
  bool getUndoesRefusal() const { return m_undoesRefusal; }
  /// The server refused the command: its undo and the notice when it undoes
  /// its own refusal, otherwise callFail.
  void callRefused(TKNetResult* result);

  /// Runs the fail callback (once) with `result`, without popup and without
  /// touching the send queue: for commands whose reply was taken over by the
  /// controller (relogin demands) or that were dropped unsent.
  void callFailQuietly(TKNetResult* result);

  /// The request object as filled so far (tests).
  const rapidjson::Document& getRequestObject() const { return m_request; }
  const rapidjson::Document& getParamsObject() const { return m_params; }

 protected:
  template <typename T>
  void addRequestParams(const char* key, const T& value);
  /// Appends one converted engine value to `node` (named when `key` is not
  /// null); false when the value converts to nothing.
  bool _addObj(rapidjson::Value& node, const char* key, engine2d::CCObject* value, int depth);
  void addDictObj(rapidjson::Value& node, engine2d::CCDictionary* dict, int depth);
  void addAryObj(rapidjson::Value& node, engine2d::CCArray* array, int depth);

  rapidjson::Document m_params;
  rapidjson::Document m_request;
  bool m_requestBuilt = false;
  bool m_resigned = false;
  std::string m_command;
  std::string m_cmdMessage;
  int m_maxResendCount;
  std::string m_tag;
  bool m_canResend = true;
  bool m_undoesRefusal = false;
  int m_sendCount = 0;
  long m_enqueueTime = 0;
  bool m_preferBatch = false;
  long m_timeSended = 0;
  int m_errCode = 0;
  long m_timeStamp = 0;
  engine2d::extension::CCSafeObject<engine2d::CCCallFuncO*> m_successCallback;
  engine2d::extension::CCSafeObject<engine2d::CCCallFuncO*> m_failCallback;
};

}  // namespace TillKeep

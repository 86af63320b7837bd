/*
 * Sends several commands as one request under the name "BatchCommand". The batch holds a retain on
 * each member, and toJson adds one data entry per member. The batch then signs the body itself
 * with the inherited session members and authkey. Reply items are matched to members by position.
 */
#include "Util/Net/TKNetCommandBatch.h"

#include "Util/Conf/TKGlobalData.h"

using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

TKNetCommandBatch::TKNetCommandBatch() { setCommand("BatchCommand"); }

// Releases the retain that addCommand took on each member.
TKNetCommandBatch::~TKNetCommandBatch() {
  for (TKNetCommand* command : m_commands) command->release();
}

TKNetCommandBatch* TKNetCommandBatch::create() {
  TKNetCommandBatch* batch = new TKNetCommandBatch();
  batch->autorelease();
  return batch;
}

// A batch passed in is flattened: each of its members is retained and added, and the batch itself
// is not kept.
bool TKNetCommandBatch::addCommand(TKNetCommand* command) {
  if (!command) return false;
  if (command->isBatchCommand()) {
    TKNetCommandBatch* batch = static_cast<TKNetCommandBatch*>(command);
    for (TKNetCommand* member : batch->m_commands) {
      member->retain();
      m_commands.push_back(member);
    }
    return true;
  }
  command->retain();
  m_commands.push_back(command);
  return true;
}

bool TKNetCommandBatch::addCommand(TKNetCommandBatch* batch) {
  return addCommand(static_cast<TKNetCommand*>(batch));
}

// A missing or non-positive limit gives 5. Adding stays possible past the limit; this only reports
// it.
bool TKNetCommandBatch::isBatchFull() {
  int limit = TKGlobalData::shared()->maxBatchCommands;
  if (limit < 1) limit = 5;
  return m_commands.size() >= static_cast<std::size_t>(limit);
}

// Joins the member names with commas, e.g. "A,B"; it never returns "BatchCommand".
std::string TKNetCommandBatch::getCommand() {
  std::string names;
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    if (i > 0) names += ",";
    names += m_commands[i]->getCommand();
  }
  return names;
}

// Only the members' getJsonNode entries go into data; the batch's own m_params is not sent.
rapidjson::Value& TKNetCommandBatch::toJson() {
  if (m_requestBuilt) return m_request;
  m_requestBuilt = true;
  JsonAllocator& a = m_request.GetAllocator();
  rapidjson::Value data(rapidjson::kArrayType);
  for (TKNetCommand* command : m_commands) {
    rapidjson::Value entry(rapidjson::kObjectType);
    command->getJsonNode(entry, a);
    data.PushBack(entry, a);
  }
  m_request.AddMember("data", data, a);
  makeDataComm();
  makeAuthkey();
  return m_request;
}

bool TKNetCommandBatch::doHandleRecieve(CCDictionary* reply) {
  if (!reply) return false;
  // Members answered here may drop the last other reference to the batch.
  retain();
  CCDictionary* response = dynamic_cast<CCDictionary*>(reply->objectForKey("response"));
  if (!response) {
    // One shared result goes to every member's callFail, so each member shows its own popup.
    TKNetResult* result = reply->objectForKey("errorCode")
                              ? TKNetResult::create<CCDictionary>(reply)
                              : TKNetResult::create(-1, CCString::create("Server Error"));
    for (TKNetCommand* command : m_commands) command->callFail(result);
    release();
    return true;
  }
  unsigned int count = response->count();
  for (unsigned int i = 0; i < count; ++i) {
    // Reply item i answers member i. Extra items are ignored, and members past the item count get
    // no callback.
    if (i >= m_commands.size()) break;
    m_commands[i]->handlerResponse(
        dynamic_cast<CCDictionary*>(response->objectForKey(std::to_string(i))));
  }
  // Unlike a single command, metadata is read only after the members' callbacks have run.
  handlerResponceMetadata(reply);
  release();
  return true;
}

}  // namespace TillKeep

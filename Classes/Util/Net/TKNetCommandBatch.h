#pragma once
// The command "BatchCommand": several commands in one request. Its request
// lists the members' entries; reply item i goes to member i.

#include <vector>

#include "Util/Net/TKNetCommand.h"

namespace TillKeep {

class TKNetCommandBatch : public TKNetCommand {
 public:
  TKNetCommandBatch();
  ~TKNetCommandBatch() override;

  /// An autoreleased empty batch.
  static TKNetCommandBatch* create();

  bool init() override { return true; }
  bool doHandleRecieve(engine2d::CCDictionary* reply) override;
  rapidjson::Value& toJson() override;
  /// The members' names joined by ","; "" for an empty batch.
  std::string getCommand() override;
  bool isBatchCommand() override { return true; }

  /// Appends a command (retained); a batch's members are appended one by one,
  /// so batches never nest. False for null.
  bool addCommand(TKNetCommand* command);
  bool addCommand(TKNetCommandBatch* batch);
  /// True when the batch holds at least the current maximum batch size.
  bool isBatchFull();

  unsigned int getCommandCount() const { return static_cast<unsigned int>(m_commands.size()); }
  TKNetCommand* getCommandAt(unsigned int index) const {
    return index < m_commands.size() ? m_commands[index] : nullptr;
  }

 private:
  std::vector<TKNetCommand*> m_commands;
};

}  // namespace TillKeep

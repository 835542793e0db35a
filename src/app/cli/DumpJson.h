// The stable JSON form of a database and of a task (documented in the README):
// `dump` writes the whole database, `list --json` the tasks it selects.
#pragma once

class ITMTask;
class TJsonWriter;
class TTMFacade;

namespace DumpJson {

void WriteTask(TJsonWriter& json, const ITMTask& task);
void WriteDatabase(TJsonWriter& json, const TTMFacade& kernel);

}  // namespace DumpJson

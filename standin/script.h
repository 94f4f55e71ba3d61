// Runs a server through a script: one JSON object a line, each an `event`, an `answer` or a `wait`.
#pragma once

#include <iosfwd>

#include "standin/host.h"

namespace drelkan {

class Report;

// Starts the server, takes the steps and ends the server. A bad line is named on `errors` and skipped. The result is
// the exit code: 70 after a script crash, else that of `StopServer`, else 1 when a line was bad, else 0.
int runScript(StandInHost& host, StandInHost::EntryPointCaller server, std::istream& script, Report& report,
              std::ostream& errors);

}  // namespace drelkan

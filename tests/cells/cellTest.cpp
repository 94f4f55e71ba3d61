/*
 * Registers the operation under an event name and fires it at once.
 */
#include "cellTest.h"

#include "core/entryPoints.h"

namespace drelkan {

void CellTest::asScript(const std::function<void()>& operation) {
    game().entryPoints.add("OnScriptStep", operation);
    send("OnScriptStep");
}

}  // namespace drelkan

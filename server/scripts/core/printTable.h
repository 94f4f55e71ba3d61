// The one table operation that needs the log.
#pragma once

#include "core/log.h"
#include "lib/tableHelper.h"

namespace drelkan::tableHelper {

inline void print(const Log& log, const Table& table, const PrintStyle& style = {}) {
    log.warn("{}", getPrintableTable(table, style));
}

}  // namespace drelkan::tableHelper

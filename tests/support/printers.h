// Shows the project's types in failure messages as text instead of bytes.
#pragma once

#include <iosfwd>

#include "host/ids.h"

namespace drelkan {

class Table;
class Value;
struct SentPacket;
struct ShownDialog;

void PrintTo(const Value& value, std::ostream* out);
void PrintTo(const Table& table, std::ostream* out);
void PrintTo(Pid pid, std::ostream* out);
void PrintTo(const UniqueIndex& index, std::ostream* out);
void PrintTo(const SentPacket& packet, std::ostream* out);
void PrintTo(const ShownDialog& dialog, std::ostream* out);

}  // namespace drelkan

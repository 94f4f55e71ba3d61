/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
 * namespace of the types they print. Tables and values end up as compact JSON, and a packet reuses
 * that for its fields and entries.
 */
#include "support/printers.h"

#include <ostream>

#include "lib/json.h"
#include "standin/recorder.h"

namespace drelkan {

void PrintTo(const Value& value, std::ostream* out) {
    JsonWriter writer(JsonLayout::Compact);
    writer.value(value);
    *out << writer.finish();
}

void PrintTo(const Table& table, std::ostream* out) {
    // Without the explicit Value this call would pick the same overload again and never end.
    PrintTo(Value(table), out);
}

void PrintTo(Pid pid, std::ostream* out) {
    *out << "pid " << static_cast<int>(pid);
}

void PrintTo(const UniqueIndex& index, std::ostream* out) {
    *out << index.text();
}

void PrintTo(const SentPacket& packet, std::ostream* out) {
    *out << packet.function << (packet.relayed ? " (relayed) " : " ");
    PrintTo(packet.fields, out);
    for (const Table& entry : packet.entries) {
        *out << "\n    ";
        PrintTo(entry, out);
    }
}

void PrintTo(const ShownDialog& dialog, std::ostream* out) {
    *out << dialog.function << ' ' << dialog.id << " \"" << dialog.label << "\" \"" << dialog.detail << '"';
}

}  // namespace drelkan

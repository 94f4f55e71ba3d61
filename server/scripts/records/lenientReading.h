// For data that is not worth refusing a whole file over. Include it from source files only.
#pragma once

#include "lib/codec.h"

namespace drelkan {

template <typename T>
void readOrKeepDefault(const Value& in, T& value) {
    try {
        if (!in.isNil()) value = codec::decode<T>(in);
    } catch (const JsonError&) {
        // The default stands.
    }
}

template <typename Record>
void readMembersOrKeepDefaults(const Value& in, Record& record) {
    if (!in.table()) return;
    record.unknown = *in.table();
    boost::mp11::mp_for_each<boost::describe::describe_members<Record, boost::describe::mod_public>>([&](auto member) {
        readOrKeepDefault(in[member.name], record.*member.pointer);
        record.unknown.erase(member.name);
    });
}

}  // namespace drelkan

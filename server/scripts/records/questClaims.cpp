/*
 * Loads and saves the quest claims of an account, keeping a section of any version but the current
 * one as a plain table.
 */
#include "records/questClaims.h"

#include <cmath>

#include "lib/codec.h"

namespace drelkan {

void readJson(const Value& in, QuestClaim& claim) {
    auto members = codec::decode<Table>(in);
    for (const char* name : {"count", "charge", "poisonCharges"}) {
        // Fractions are rounded down, so 2.7 is read as 2.
        const std::optional<double> number = members[name].toNumber();
        members.set(name, number ? Value(std::floor(*number)) : Value());
    }
    if (!members["enchantmentCharge"].toNumber()) members.erase("enchantmentCharge");
    codec::readMembers(std::move(members), claim);
}

void writeJson(JsonWriter& out, const QuestClaims& section) {
    section.olderLayout ? out.table(*section.olderLayout) : codec::writeMembers(out, section);
}

void readJson(const Value& in, QuestClaims& section) {
    // A section without a version fails this test too and lands in `olderLayout`.
    if (in["version"].toNumber() == QuestClaims::currentVersion) {
        codec::readMembers(in, section);
    } else {
        section.olderLayout = codec::decode<Table>(in);
    }
}

}  // namespace drelkan

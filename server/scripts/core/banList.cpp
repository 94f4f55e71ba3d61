#include "core/banList.h"

#include "core/core.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/codec.h"

namespace drelkan {

BOOST_DESCRIBE_STRUCT(Bans, (), (playerNames, ipAddresses, unknown))

BanList::BanList(Core& core)
    : core(core), file(core, "banlist.json", [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) {
          return codec::encode<Bans>(*this, layout, keyOrder);
      }) {}

void BanList::LoadBanList(const AddressLookup& addressesOf, const Closer& close) {
    core.log.info("Reading {}", file.name());
    if (!file.exists()) return;
    if (!file.load([this](const Value& document) { static_cast<Bans&>(*this) = codec::decode<Bans>(document); }))
        return;

    if (!ipAddresses.empty()) {
        close(ipAddresses);
        core.log.appendWarn("- Banning manually-added IP addresses:\n{}", join(ipAddresses, ", "));
    }
    if (!playerNames.empty()) {
        for (const std::string& name : playerNames) close(addressesOf(name));
        core.log.appendWarn("- Banning all IP addresses stored for players:\n{}", join(playerNames, ", "));
    }
}

bool BanList::SaveBanList() {
    if (file.isUnreadable()) return false;
    return file.isOpen() ? file.save() : file.create();
}

}  // namespace drelkan

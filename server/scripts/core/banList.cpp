#include "core/banList.h"

#include <algorithm>
#include <functional>

#include "core/core.h"
#include "core/log.h"
#include "host/vantor.h"
#include "lib/addresses.h"
#include "lib/codec.h"
#include "lib/fileHelper.h"
#include "lib/tableHelper.h"

namespace drelkan {

BOOST_DESCRIBE_STRUCT(Bans, (), (playerNames, ipAddresses, playerNameIssuers, ipAddressIssuers, unknown))

Rank issuerOf(const std::map<std::string, int>& issuers, const std::string& entry) {
    const auto issuer = issuers.find(entry);
    if (issuer == issuers.end()) return Rank::Player;
    return static_cast<Rank>(std::clamp(issuer->second, static_cast<int>(Rank::Player), static_cast<int>(Rank::Owner)));
}

BanList::BanList(Core& core)
    : core(core), file(core, "banlist.json", [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) {
          return codec::encode<Bans>(*this, layout, keyOrder);
      }) {}

void BanList::LoadBanList(const AddressLookup& addressesOf, const Closer& close) {
    core.log.info("Reading {}", file.name());
    if (!file.exists()) return;
    const bool isLoaded = file.load([this](const Value& document) {
        // Every save writes both lists, so a list that holds neither has lost its bans rather than lifted them.
        if (document["playerNames"].isNil() && document["ipAddresses"].isNil()) {
            throw JsonError("it holds neither playerNames nor ipAddresses");
        }
        static_cast<Bans&>(*this) = codec::decode<Bans>(document);
    });
    if (!isLoaded) return;

    foldNames();
    canonicaliseAddresses();
    // An older writer may have lifted a ban and kept its rank, which must not pass to a later ban of the same entry.
    std::erase_if(playerNameIssuers,
                  [&](const auto& entry) { return !tableHelper::containsValue(playerNames, entry.first); });
    std::erase_if(ipAddressIssuers,
                  [&](const auto& entry) { return !tableHelper::containsValue(ipAddresses, entry.first); });
    if (!ipAddresses.empty()) {
        for (const std::string& address : ipAddresses)
            close({address}, issuerOf(ipAddressIssuers, address), BanSource::ByHand);
        core.log.appendWarn("- Banning manually-added IP addresses:\n{}", join(ipAddresses, ", "));
    }
    if (!playerNames.empty()) {
        for (const std::string& name : playerNames)
            close(addressesOf(name), issuerOf(playerNameIssuers, name), BanSource::Account);
        core.log.appendWarn("- Banning all IP addresses stored for players:\n{}", join(playerNames, ", "));
    }
}

namespace {

// Reads each entry of a list in one form, merging entries that become one; of their bans, the higher rank stands.
void fold(Strings& entries, std::map<std::string, int>& issuers,
          const std::function<std::string(const std::string&)>& formOf) {
    Strings folded;
    std::map<std::string, int> foldedIssuers;
    for (const std::string& entry : entries) {
        const std::string form = formOf(entry);
        tableHelper::insertValueIfMissing(folded, form);
        if (const auto issuer = issuers.find(entry); issuer != issuers.end()) {
            int& kept = foldedIssuers.try_emplace(form, issuer->second).first->second;
            kept = std::max(kept, issuer->second);
        }
    }
    entries = std::move(folded);
    issuers = std::move(foldedIssuers);
}

}  // namespace

// A ban names an account by its key, the lower-case file name. A name written otherwise, by hand, is read as that key,
// or the login would pass it by while the start closed its addresses, and `/unban name` would not find it.
void BanList::foldNames() {
    fold(playerNames, playerNameIssuers, [](const std::string& name) { return fileHelper::fileKey(name); });
}

// Addresses are compared in one form. An entry that is no address is kept as it stands, since stored data is never
// dropped, and only matches a connection whose host gives that very text.
void BanList::canonicaliseAddresses() {
    fold(ipAddresses, ipAddressIssuers, [&](const std::string& entry) {
        const std::optional<std::string> canonical = canonicalAddress(entry);
        if (!canonical) core.log.warn("{} lists \"{}\", which is not an IP address", file.name(), entry);
        return canonical.value_or(entry);
    });
}

bool BanList::SaveBanList() {
    if (file.isUnreadable()) return false;
    return file.isOpen() ? file.save() : file.create();
}

}  // namespace drelkan

// Who may not play, as banlist.json stores it. Whoever changes the lists saves them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/recordFile.h"
#include "lib/table.h"
#include "lib/utils.h"
#include "records/rank.h"

namespace drelkan {

struct Bans {
    // Account names, in lower case.
    Strings playerNames;
    // Those banned by hand.
    Strings ipAddresses;
    // The rank of whoever banned a name or an address, so that the next start closes what that ban closed. A ban
    // without one (made by the server, or written before ranks were kept) closes what a plain player's ban would.
    std::map<std::string, int> playerNameIssuers;
    std::map<std::string, int> ipAddressIssuers;
    Table unknown;
};

// Where a text to close comes from. What an operator wrote into `ipAddresses` goes to the host as it stands, since it
// is theirs to write. Anything else that is no address, such as what a confused host reported for a connection, is
// never closed: the host might read a pattern like "*" as one and shut out everybody.
enum class BanSource { Account, ByHand };

// The rank recorded for that entry of a list.
Rank issuerOf(const std::map<std::string, int>& issuers, const std::string& entry);

class BanList : public Bans {
public:
    // The addresses that an account has been used from; none for a name without an account.
    using AddressLookup = std::function<Strings(const std::string& accountName)>;
    // Decides which of the addresses close, and closes them.
    using Closer = std::function<void(const Strings& addresses, Rank issuer, BanSource source)>;

    explicit BanList(Core& core);

    // Reads the file and hands every address that it leads to to `close`, with the rank of the ban's issuer. A missing
    // file is an empty list; one that cannot be read stops the server.
    void LoadBanList(const AddressLookup& addressesOf, const Closer& close);
    // Never replaces a file that has not been read.
    bool SaveBanList();

private:
    void foldNames();
    void canonicaliseAddresses();

    Core& core;
    RecordFile file;
};

}  // namespace drelkan

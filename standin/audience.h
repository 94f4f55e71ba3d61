// Who is connected, who has which cell loaded, and so whom a call reaches.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "standin/hostFunctions.h"

namespace drelkan {

class Audience {
public:
    // The player and the cell that an object or actor list is about.
    struct ListAddress {
        std::optional<Pid> pid;
        std::string cell;
    };

    void connect(Pid pid) { connected.insert(pid); }
    void disconnect(Pid pid);
    bool isConnected(Pid pid) const { return connected.contains(pid); }
    // 0 when nobody is connected.
    Pid highestPid() const { return connected.empty() ? Pid{} : *connected.rbegin(); }

    void loadCell(Pid pid, const std::string& cell);
    void unloadCell(Pid pid, const std::string& cell);

    // Nothing for a call that is not meant for clients.
    std::optional<std::vector<Pid>> recipients(const HostFunction& function, Arguments arguments) const;

    ListAddress objectList;
    ListAddress actorList;

private:
    const std::set<Pid>& visitorsOf(const std::string& cell) const;
    std::vector<Pid> reach(std::optional<Pid> attached, const std::set<Pid>& others, Arguments flags) const;

    std::set<Pid> connected;
    std::map<std::string, std::set<Pid>> visitors;
};

}  // namespace drelkan

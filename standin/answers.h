// What the stand-in's getters answer: the current packet first, then what is known of the player, then what holds
// for the whole host. A player's setter changes what the matching getter answers.
#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "standin/event.h"
#include "standin/hostFunctions.h"

namespace drelkan {

class Answers {
    struct Packet {
        std::optional<Pid> sender;
        // By function id. A packet gives a handful of answers, so a search beats a map.
        std::vector<std::pair<std::size_t, const Value*>> answers;
    };

public:
    // Makes the event's packet the current one for as long as it lives.
    class PacketScope {
    public:
        PacketScope(Answers& answers, const HostEvent& event);
        PacketScope(const PacketScope&) = delete;
        ~PacketScope();

    private:
        Answers& answers;
        Packet outer;
    };

    // Nil when nothing was given.
    const Value& find(const HostFunction& function, Arguments arguments) const;
    // Nil takes the answer back.
    void setForHost(const HostFunction& function, Value answer);
    // A player not yet known starts as a healthy character of level 1. Names of no host function are passed over.
    void setForPlayer(Pid pid, const Table& answers);
    void forgetPlayer(Pid pid);
    void forgetPlayers();

    // Does nothing for a call that is not a player's setter.
    void applySetter(const HostFunction& function, Arguments arguments);
    // What a setter does to one getter, or to one index of it. A player who is not known is passed over.
    void change(Pid pid, const HostFunction& getter, std::optional<std::int64_t> index, Value answer);

private:
    using ByFunction = std::unordered_map<std::size_t, Value>;

    const Value* given(const HostFunction& function, std::optional<Pid> pid) const;

    Packet packet;
    std::unordered_map<Pid, ByFunction> players;
    ByFunction host;
};

}  // namespace drelkan

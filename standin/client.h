// One player's client in a `Sandbox`: what it sends and what it has received. A handle that is cheap to copy, and that
// can connect again after a disconnection or a restart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "standin/recorder.h"

namespace drelkan {

class Sandbox;

class Client {
public:
    Client(Sandbox& sandbox, Pid pid, std::string name) : pid(pid), name(std::move(name)), sandbox(&sandbox) {}

    // With its name, an address of its own and English, unless `answers` say otherwise.
    void connect(const Table& answers = {}) const;
    void disconnect(Table packet = {}) const;
    bool isConnected() const;

    // Calls the entry point with the pid before `args`: `send("OnObjectLock", {"Hall"}, {{"GetObjectListSize", 1}})`.
    void send(std::string event, Values args = {}, Table packet = {}) const;
    // As `send`, but the answers hold after the event: `report("OnPlayerBounty", {{"GetBounty", 40}})`.
    void report(std::string event, Table answers) const;
    // Changes what the host knows of the player without telling the server.
    void set(const Table& answers) const;
    void say(std::string_view text) const;
    // To the last dialog with an id other than -1: a text, or the index of a button or line.
    void answer(const Value& reply) const;
    // Answers with the first button or line of that dialog that contains the text.
    void choose(std::string_view text) const;
    void loadCell(std::string_view cell) const;
    void unloadCell(std::string_view cell) const;

    // All that follows tells what this connection has received since `forget`.

    // The lines that the player sees, byte for byte.
    Strings chat() const;
    // The same as one text, without colour codes.
    std::string chatText() const;
    // The control lines and then the labels of hidden dialogs that begin with the prefix.
    Strings hiddenLines(std::string_view prefix = "") const;
    // The dialogs that the player sees.
    std::vector<ShownDialog> dialogs() const;
    // Its `function` is empty when there was none.
    ShownDialog lastDialog() const;
    // Those sent by one function, or all.
    std::vector<SentPacket> packets(std::string_view function = "") const;
    // Throws when there was none.
    SentPacket lastPacket(std::string_view function) const;
    // The entries of all the packets that the function sent.
    std::vector<Table> entries(std::string_view function) const;
    const Inbox& inbox() const;
    void forget() const;

    Pid pid;
    std::string name;

private:
    Sandbox* sandbox;
};

}  // namespace drelkan

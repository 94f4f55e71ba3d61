// A running server with enough going on for an input to reach deep into it. The owner and the guest are in one group
// and stand in the hall, whose innkeeper gives the quest "ring". The guest reads Russian.
#pragma once

#include <string_view>

#include "standin/sandbox.h"

namespace drelkan::fuzz {

class Stage : public Sandbox {
public:
    Stage();

    // Undoes whatever an input has done that would keep the next one from being heard.
    void recover();
    // Starts the server on the files as they are. False when it refuses them.
    bool startAnew();
    // One step for each line. The owner begins; "!" passes the turn, "~" lets time pass, ">text" answers the last
    // dialog, "*topic" asks the innkeeper, "^line" is quest transport, and anything else is said.
    void play(std::string_view script);

    const Client owner = client("Ann");
    const Client guest = client("Bob");

private:
    void step(const Client& player, std::string_view line);
    void checkControlLines() const;
};

// Throws unless the promise is kept.
void require(bool isKept, std::string_view promise);

}  // namespace drelkan::fuzz

// The two ways in which the program shows what the server does.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "standin/event.h"

namespace drelkan {

class Report : public HostObserver {
public:
    // After start-up and after every step. Flushes.
    virtual void onStepDone() = 0;
};

// For programs: one JSON line for every host call. Bytes that are not UTF-8 become U+FFFD, so any reader can parse it.
class Trace : public Report {
public:
    explicit Trace(std::ostream& out) : out(out) {}

    void onCall(const HostCall& call) override;
    void onStepDone() override;

private:
    std::ostream& out;
};

// For people: who came and went, who saw which chat line or dialog, and the server's warnings.
class Transcript : public Report {
public:
    Transcript(std::ostream& out, bool inColor) : out(out), inColor(inColor) {}

    void onEvent(const HostEvent& event) override;
    void onCall(const HostCall& call) override;
    void onStepDone() override;

private:
    std::string nameOf(Pid pid) const;
    std::string render(std::string_view text) const;
    void print(std::string_view lead, std::string_view text);

    std::ostream& out;
    bool inColor;
    std::map<Pid, std::string> names;
};

}  // namespace drelkan

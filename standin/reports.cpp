/*
 * Renders the host's events and calls as text while they happen. The JSON form writes each call at
 * once and repairs its bytes at the end of the line. The readable form first learns player names
 * from events, then uses them to label chat, dialogs and departures, so it depends on seeing
 * events as well as calls. What it prints goes through one path that handles colour, control
 * characters and indentation.
 */
#include "standin/reports.h"

#include <fmt/format.h>

#include <ostream>
#include <utility>

#include "core/controlLine.h"
#include "host/enumerations.h"
#include "lib/json.h"
#include "standin/recorder.h"

namespace drelkan {
namespace {

// The one line of the server's log that the transcript shows although it is no warning.
constexpr std::string_view settingsReloaded = "[Drelkan Core] RAW config reloaded successfully";

// The length of the UTF-8 character that the text begins with; 0 when it begins with none.
std::size_t characterLength(std::string_view text) {
    // Reading past the end gives 0, which no check below accepts as a continuation byte, so a
    // character cut off by the end of the text counts as invalid.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const int lead = byte(0);
    if (lead < 0x80) return 1;
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and
    // leads above 0xF4 lie beyond Unicode.
    if (lead < 0xC2 || lead > 0xF4) return 0;

    // These bounds on the second byte rule out overlong forms, surrogates and anything above U+10FFFF.
    const int lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const int highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < lowest || byte(1) > highest) return 0;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

std::string asUtf8(std::string_view text) {
    std::string valid;
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        valid += length > 0 ? text.substr(0, length) : "\xEF\xBF\xBD";
        // An invalid byte is skipped alone, so the loop moves on and picks up again at the next
        // valid lead. The bytes E2 82 41 give two replacement characters and then "A".
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return valid;
}

std::string terminalColor(std::string_view code) {
    // Skips the code's first character and reads the rest as hexadecimal: "#FF8000" gives 255, 128
    // and 0.
    const unsigned long rgb = std::stoul(std::string(code.substr(1)), nullptr, 16);
    return fmt::format("\x1B[38;2;{};{};{}m", rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
}

std::string describe(const ShownDialog& dialog) {
    std::string text = fmt::format("[{}] {}", dialog.function, trim(dialog.label));
    // These dialogs have a detail that is a note, not a list, so it is shown unsplit. For the
    // others the printed numbers start at 0 and match the index a client answers with.
    if (dialog.function.ends_with("Dialog")) return text + "\n" + dialog.detail;
    int index = 0;
    for (const std::string& choice : dialog.choices()) text += fmt::format("\n  {}) {}", index++, choice);
    return text;
}

}  // namespace

void Trace::onCall(const HostCall& call) {
    std::span<const Value> args = call.args;
    if (call.name == "SendMessage" && !args.back().isSet()) args = args.first(args.size() - 1);

    JsonWriter line(JsonLayout::Compact);
    line.beginObject();
    line.key("call");
    line.text(call.name);
    line.key("args");
    line.beginArray();
    for (const Value& argument : args) line.value(argument);
    line.endArray();
    if (call.to) {
        line.key("to");
        line.beginArray();
        for (const Pid pid : *call.to) line.integer(static_cast<int>(pid));
        line.endArray();
    }
    line.endObject();
    out << asUtf8(line.finish()) << '\n';
}

void Trace::onStepDone() {
    out << R"({"done":true})" << '\n' << std::flush;
}

void Transcript::onEvent(const HostEvent& event) {
    const std::optional<Pid> pid = event.pid();
    if (!pid) return;
    // Refreshed by any event that carries a name and kept after a disconnect, so the departure
    // line can still use it.
    if (const std::string* name = event.player["GetName"].text()) names[*pid] = *name;
    if (event.name == "OnPlayerConnect") print("* ", nameOf(*pid) + " connects");
    if (event.name == "OnPlayerSendMessage" && event.args.size() > 1 && !isControlLine(event.args[1].toString())) {
        print(nameOf(*pid) + " > ", event.args[1].toString());
    }
    if (event.name == "OnPlayerDisconnect") print("* ", nameOf(*pid) + " disconnects");
}

void Transcript::onCall(const HostCall& call) {
    if (call.isLog()) {
        const auto level = static_cast<LogLevel>(*call.args[0].number());
        if (level >= LogLevel::WARN) print(level == LogLevel::WARN ? "warning: " : "error: ", call.message());
        // An operator who saves the settings wants to see them taken, and what changed.
        if (level == LogLevel::INFO && call.message().starts_with(settingsReloaded))
            print("settings: ", call.message());
        return;
    }
    // The kind is tested first because `call.to` is dereferenced next, which relies on every chat
    // or dialog call having a recipient list.
    if (!(call.isChat() || call.isDialog()) || call.to->empty()) return;
    if (call.isChat() ? isControlLine(call.message()) : ShownDialog::shownBy(call).isHidden()) return;

    Strings readers;
    for (const Pid pid : *call.to) readers.push_back(nameOf(pid));
    print(join(readers, ", ") + " < ", call.isChat() ? call.message() : describe(ShownDialog::shownBy(call)));
}

void Transcript::onStepDone() {
    out.flush();
}

std::string Transcript::nameOf(Pid pid) const {
    const auto found = names.find(pid);
    return found == names.end() ? fmt::format("pid {}", pid) : found->second;
}

// Control characters are dropped, so that no player's text can command the terminal.
std::string Transcript::render(std::string_view text) const {
    std::string shown;
    while (!text.empty()) {
        const std::string_view code = leadingColor(text);
        if (!code.empty() && inColor) shown += terminalColor(code);
        // The cast matters where char is signed: bytes from 0x80 up, which make up multi-byte
        // characters, would otherwise compare as negative and be dropped.
        if (code.empty() && (static_cast<unsigned char>(text[0]) >= ' ' || text[0] == '\t')) shown += text[0];
        text.remove_prefix(std::max<std::size_t>(code.size(), 1));
    }
    return asUtf8(shown);
}

void Transcript::print(std::string_view lead, std::string_view text) {
    std::string margin = render(lead);
    for (const std::string& line : split(text, "\n")) {
        if (trim(withoutColors(line)).empty()) continue;
        // The lead goes to the first line that is printed and later ones are indented by four
        // spaces. Blank lines are skipped above, so they don't use up the lead.
        out << std::exchange(margin, "    ") << render(line) << '\n';
    }
    // Reset after the last line and not after each, so a colour carries over the line breaks of
    // one message but not into the next.
    if (inColor) out << "\x1B[0m";
}

}  // namespace drelkan

// What each box that is answered by picking one of its lines or buttons showed, and the one check of every such
// answer. Between the box and its answer the state may change, by another staff member's edit, the player's own
// client or a walk into another cell; an answer that acted on whatever now sits at the remembered place would change
// what the box never showed. So a box remembers, line by line, what each line stood for (an id, or the entry as
// shown) and what the whole box was about, and its answer counts only while the same thing stands at that place.
#pragma once

#include <boost/describe/enum.hpp>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/ids.h"

namespace drelkan {

struct CustomEventHooks;

// Every kind of box whose answer picks from what it showed. Defined with its member list, so that a test walks every
// kind and finds its row.
BOOST_DEFINE_ENUM_CLASS(BoxKind, Confiscation, CellBackup, QuestEditorMenu, QuestEditorList, QuestStudioList, Menu,
                        ProfilePage, ProfileReturns, ProfileDeleteConfirm, GroupInvitation, ChatColorList)

struct BoxKindRow {
    BoxKind kind;
    // What a line stands for, and what the whole box is about.
    std::string_view lineStandsFor;
    std::string_view aboutWhat;
};

// A row for every kind, in the order of the enumeration.
std::span<const BoxKindRow> boxKindRows();

// An answer as a line or button, counted from 0; nothing when it reads as none.
std::optional<std::size_t> answeredLine(std::string_view answer);

// What the box shows now: one key per line or button, and the key of what it is about.
struct BoxContent {
    std::vector<std::string> lines;
    std::string subject;
};

class ShownBoxes {
public:
    enum class Verdict {
        // The answer names a line that the box showed, and that line still stands for the same.
        Picked,
        // No box of this kind is open, or the answer names no line of it: nothing to do.
        NoLine,
        // The box is no longer what is there: its subject changed, or another entry now sits at the named line.
        Changed,
    };
    struct Pick {
        Verdict verdict = Verdict::NoLine;
        std::size_t line = 0;
        // What the picked line stood for.
        std::string key;

        explicit operator bool() const { return verdict == Verdict::Picked; }
    };

    // Forgets a player's boxes when they leave.
    explicit ShownBoxes(CustomEventHooks& hooks);
    ShownBoxes(const ShownBoxes&) = delete;

    // `pid` now sees this box, in place of any earlier one of the kind at the same `place`. A kind of which a player
    // sees several at once, such as the lists of one quest in its window, tells them apart by their place.
    void remember(Pid pid, BoxKind kind, BoxContent shown, std::string place = {});
    // At any place.
    bool isOpen(Pid pid, BoxKind kind) const;
    // Closes every box of the kind, at any place.
    void closeAll(Pid pid, BoxKind kind);

    // The answer to the box, checked against what it showed and what it would show now. Any answer closes the box.
    Pick take(Pid pid, BoxKind kind, std::optional<std::size_t> line, const BoxContent& now,
              std::string_view place = {});
    Pick take(Pid pid, BoxKind kind, std::string_view answer, const BoxContent& now, std::string_view place = {}) {
        return take(pid, kind, answeredLine(answer), now, place);
    }

    void forget(Pid pid);

private:
    std::map<std::tuple<Pid, BoxKind, std::string>, BoxContent, std::less<>> open;
};

}  // namespace drelkan

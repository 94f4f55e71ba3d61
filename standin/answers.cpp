#include "standin/answers.h"

#include <fmt/format.h>

#include "lib/utils.h"

namespace drelkan {
namespace {

// When a setter changes one index of a plain answer, the plain answer is kept under this key for the others.
constexpr std::string_view otherIndexes = "others";

const Value& elementAt(const Value& answer, Arguments indexes) {
    // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): answers are stored, never temporary.
    if (!answer.table() || indexes.empty()) return answer;
    const Value& element = answer[static_cast<double>(indexes.front().integer()) + 1];
    return element.isNil() ? answer[otherIndexes] : elementAt(element, indexes.subspan(1));
}

// The base fatigue is the sum of four attributes.
Table newCharacter() {
    return {{"GetLevel", 1},         {"GetScale", 1},
            {"GetHealthBase", 100},  {"GetHealthCurrent", 100},
            {"GetMagickaBase", 100}, {"GetMagickaCurrent", 100},
            {"GetFatigueBase", 100}, {"GetFatigueCurrent", 100},
            {"GetAttributeBase", 25}};
}

// The setters whose getter is not simply Get or Is in place of Set. The getters take the setter's values in turn;
// those for which no value is left go back to 0, "" or false.
constexpr std::pair<std::string_view, std::string_view> irregularSetters[] = {
    {"SetPos", "GetPosX GetPosY GetPosZ"},
    {"SetRot", "GetRotX GetRotZ"},
    {"SetMarkPos", "GetMarkPosX GetMarkPosY GetMarkPosZ"},
    {"SetMarkRot", "GetMarkRotX GetMarkRotZ"},
    {"SetWerewolfState", "IsWerewolf"},
    {"ClearAttributeModifier", "GetAttributeModifier"},
    {"ClearSkillModifier", "GetSkillModifier"},
    {"EquipItem",
     "GetEquipmentItemRefId GetEquipmentItemCount GetEquipmentItemCharge GetEquipmentItemEnchantmentCharge"},
    {"UnequipItem",
     "GetEquipmentItemRefId GetEquipmentItemCount GetEquipmentItemCharge GetEquipmentItemEnchantmentCharge "
     "GetEquipmentItemPoisonId GetEquipmentItemPoisonCharges"},
    {"SetEquipmentItemPoison", "GetEquipmentItemPoisonId GetEquipmentItemPoisonCharges"},
};

using Getters = std::vector<const HostFunction*>;

Getters gettersChangedBy(const HostFunction& setter) {
    // The action of a change list belongs to the outgoing list, and its getter to the received one.
    if (!setter.takesPid || setter.name.ends_with("ChangesAction")) return {};
    std::string names = setter.name.starts_with("Set") ? fmt::format("Get{0} Is{0}", setter.name.substr(3)) : "";
    for (const auto& [name, getters] : irregularSetters) {
        if (name == setter.name) names = getters;
    }
    Getters getters;
    for (const std::string& name : split(names, " ")) {
        const HostFunction* getter = findHostFunction(name);
        if (getter && getter->takesPid) getters.push_back(getter);
    }
    return getters;
}

const Getters& gettersOf(const HostFunction& setter) {
    static const auto bySetter = [] {
        std::vector<Getters> all;
        for (const HostFunction& function : hostFunctions()) all.push_back(gettersChangedBy(function));
        return all;
    }();
    return bySetter[setter.id];
}

}  // namespace

Answers::PacketScope::PacketScope(Answers& answers, const HostEvent& event)
    : answers(answers), outer(std::exchange(answers.packet, {event.pid()})) {
    for (const auto& [name, answer] : event.packet) {
        const HostFunction* function = findHostFunction(name.toString());
        if (function) answers.packet.answers.emplace_back(function->id, &answer);
    }
}

Answers::PacketScope::~PacketScope() {
    answers.packet = std::move(outer);
}

const Value& Answers::find(const HostFunction& function, Arguments arguments) const {
    static const Value nil;
    const Value* answer = given(function, function.takesPid ? std::optional(arguments[0].pid()) : std::nullopt);
    return answer ? elementAt(*answer, arguments.subspan(function.takesPid ? 1 : 0)) : nil;
}

const Value* Answers::given(const HostFunction& function, std::optional<Pid> pid) const {
    if (!pid || pid == packet.sender) {
        for (const auto& [id, answer] : packet.answers) {
            if (id == function.id) return answer;
        }
    }
    if (const auto player = pid ? players.find(*pid) : players.end(); player != players.end()) {
        if (const auto found = player->second.find(function.id); found != player->second.end()) return &found->second;
    }
    const auto found = host.find(function.id);
    return found == host.end() ? nullptr : &found->second;
}

void Answers::setForHost(const HostFunction& function, Value answer) {
    host[function.id] = std::move(answer);
}

void Answers::setForPlayer(Pid pid, const Table& answers) {
    if (players.try_emplace(pid).second) setForPlayer(pid, newCharacter());
    for (const auto& [name, answer] : answers) {
        if (const HostFunction* function = findHostFunction(name.toString())) players[pid][function->id] = answer;
    }
}

void Answers::forgetPlayer(Pid pid) {
    players.erase(pid);
}

void Answers::forgetPlayers() {
    players.clear();
}

void Answers::applySetter(const HostFunction& function, Arguments arguments) {
    const Getters& getters = gettersOf(function);
    if (getters.empty()) return;

    const bool isIndexed = getters.front()->parameters.size() > 1;
    const auto index = isIndexed ? std::optional(arguments[1].integer()) : std::nullopt;
    Values values = valuesOf(arguments.subspan(isIndexed ? 2 : 1));
    // An empty text converts to 0 and to false as well.
    values.resize(getters.size(), "");
    for (std::size_t i = 0; i < getters.size(); ++i) {
        change(arguments[0].pid(), *getters[i], index, std::move(values[i]));
    }
}

void Answers::change(Pid pid, const HostFunction& getter, std::optional<std::int64_t> index, Value answer) {
    const auto player = players.find(pid);
    if (player == players.end()) return;
    Value& kept = player->second[getter.id];
    if (const Value* current = given(getter, pid); current != &kept) {
        // From here on the setter's value counts, so the player takes over what the packet said.
        kept = *current;
        std::erase_if(packet.answers, [&](const auto& entry) { return entry.first == getter.id; });
    }
    if (!index) {
        kept = std::move(answer);
        return;
    }
    if (!kept.table()) kept = Table{{otherIndexes, kept}};
    kept.table()->set(static_cast<double>(*index) + 1, std::move(answer));
}

}  // namespace drelkan

#include "quests/definitions.h"

#include <fmt/format.h>

#include "core/core.h"
#include "core/dknCore.h"
#include "core/jsonInterface.h"
#include "lib/codec.h"
#include "locales/localization.h"
#include "quests/text.h"

namespace drelkan::quests {
namespace {

constexpr const char* QUEST_DIR = "custom/quests/";
constexpr const char* INDEX_PATH = "custom/quests/index.json";

std::string pathOf(const std::string& id) {
    return QUEST_DIR + id + ".json";
}

Table summaryOf(const Quest& quest) {
    return {{"id", quest.id},           {"name", quest.name},     {"status", quest.status},
            {"version", quest.version}, {"author", quest.author}, {"updatedAt", quest.updatedAt}};
}

}  // namespace

Definitions::Definitions(Core& core, std::function<void()> afterChange)
    : core(core), afterChange(std::move(afterChange)) {}

bool Definitions::LoadAll() {
    const StoreRead<Value> index = core.jsonInterface.load(INDEX_PATH);
    // An index whose folder is away is not damaged, and an empty one in a new folder would keep the old out.
    if (!core.jsonInterface.isFolder(QUEST_DIR) && core.jsonInterface.exists(INDEX_PATH)) {
        entries.clear();
        unloaded.clear();
        return true;
    }
    if (index.isAbsent()) {
        entries.clear();
        unloaded.clear();
        isIndexUnreadable = false;
        SaveIndex();
        core.dknCore.LogWarn("Quest index missing; created an empty index");
        return true;
    }
    // The server always writes the list, so an index without one is damaged, not empty: taking it for empty would
    // drop every quest at the next save.
    if (!index.hasContent() || !isList((*index)["quests"])) {
        const std::string reason = index.hasContent() ? "it holds no list of quests" : index.failure().text();
        core.dknCore.LogError(
            fmt::format("{} cannot be read ({}); check the disk and the file, or restore the file "
                        "from a backup. It is not written over.",
                        core.jsonInterface.fullPath(INDEX_PATH), reason));
        if (entries.empty()) isIndexUnreadable = true;
        return false;
    }
    isIndexUnreadable = false;
    entries.clear();
    unloaded.clear();
    const Value& listed = (*index)["quests"];

    // An id listed twice is loaded twice, and counted so.
    std::size_t loaded = 0;
    for (const auto& [position, element] : *listed.table()) {
        const std::string id = normalizeId(toText(element.table() ? element["id"] : element));
        if (!validQuestId(id)) continue;
        if (load(id)) {
            ++loaded;
            unloaded.erase(id);
        } else if (!entries.contains(id)) {
            // Missing or unreadable, it stays listed with its summary, and loads once its file is back.
            Table& summary = unloaded[id] = element.table() ? *element.table() : Table();
            summary.set("id", id);
        }
    }
    SaveIndex();
    afterChange();
    core.dknCore.LogInfo(fmt::format("Loaded {} server quest definition(s)", loaded));
    return true;
}

bool Definitions::load(const std::string& id) {
    try {
        const StoreRead<Value> document = core.jsonInterface.load(pathOf(id));
        if (!document.hasContent() || !document->table()) throw JsonError("not a table");
        // Every save writes the quest whole: an empty one lost it, and taken for a new draft it would replace the
        // summary in the index.
        if (document->table()->empty()) throw JsonError("it is empty");
        Quest quest = decodeQuest(*document, core.clock.now());
        // The id names the file at the next save, and a copied file still holds that of its original.
        quest.id = id;

        const Entry& entry = enter(std::move(quest));
        if (entry.quest.isPublished() && !entry.validation.errors.empty()) {
            core.dknCore.LogError(fmt::format("Published quest {} is runtime-disabled by {} validation error(s)", id,
                                              entry.validation.errors.size()));
        }
        return true;
    } catch (const JsonError& error) {
        core.dknCore.LogError(fmt::format("Failed to load quest {}: {}", id, error.what()));
        return false;
    }
}

const Definitions::Entry& Definitions::enter(Quest quest) {
    Entry& entry = entries[quest.id];
    Validation validation = ValidateQuest(quest, core.config);
    Quest stored = quest;
    return entry = {std::move(quest), std::move(validation), std::nullopt, std::move(stored)};
}

Outcome Definitions::SaveQuest(const Quest& quest, std::string_view actor, std::string_view action) {
    Quest stamped = quest;
    normalizeQuest(stamped);
    if (!validQuestId(stamped.id)) return Outcome::failure("Invalid quest id");
    stamped.updatedAt = core.clock.now();
    appendAudit(stamped, stamped.updatedAt, actor, action);

    const auto known = entries.find(stamped.id);
    std::optional<Quest> stored = known == entries.end() ? std::nullopt : std::optional(known->second.stored);
    const Quest& registered = enter(std::move(stamped)).quest;
    const std::string id = registered.id;
    const std::string path = pathOf(id);
    if (const Outcome saved =
            saveJson(path, [&] { return core.jsonInterface.writeToFile(path, encodeQuest(registered)); });
        !saved) {
        // What staff and players see is what the file holds. Nothing of a quest that has no file may stay: the index
        // would list it, and its id would be taken.
        if (stored) {
            enter(std::move(*stored));
        } else {
            entries.erase(id);
        }
        return Outcome::failure(saved.reason + ". The quest stays as it was; try again later");
    }
    unloaded.erase(id);
    SaveIndex();
    afterChange();
    return {};
}

Outcome Definitions::SaveIndex() {
    if (isIndexUnreadable) return Outcome::failure("the quest index could not be read, so it is not written over");
    std::map<std::string, Table> summaries = unloaded;
    for (const auto& [id, entry] : entries) summaries[id] = summaryOf(entry.quest);
    Table listed;
    for (auto& [id, summary] : summaries) listed.append(std::move(summary));
    const Table index{
        {"schemaVersion", SCHEMA_VERSION}, {"quests", std::move(listed)}, {"updatedAt", core.clock.now()}};
    // A quest that has its file but is not listed would be gone after the next start.
    return saveJson(INDEX_PATH, [&] {
        return core.jsonInterface.writeOrKeep(INDEX_PATH, codec::encode(index, JsonLayout::Indented));
    });
}

Outcome Definitions::saveJson(const std::string& path, const std::function<bool()>& write) {
    std::string reason = "the file could not be written";
    try {
        core.dknCore.EnsureDirectory(QUEST_DIR);
        if (write()) return {};
    } catch (const JsonError& error) {
        reason = error.what();
    }
    Outcome failed = Outcome::failure(fmt::format("Could not save {}: {}", path, reason));
    core.dknCore.LogError(failed.reason);
    return failed;
}

Quest* Definitions::find(std::string_view id) {
    const auto found = entries.find(normalizeId(id));
    return found == entries.end() ? nullptr : &found->second.quest;
}

std::vector<Quest*> Definitions::all() {
    std::vector<Quest*> quests;
    quests.reserve(entries.size());
    for (auto& [id, entry] : entries) quests.push_back(&entry.quest);
    return quests;
}

std::vector<const Quest*> Definitions::live() const {
    std::vector<const Quest*> quests;
    for (const auto& [id, entry] : entries) {
        if (entry.isLive()) quests.push_back(&entry.quest);
    }
    return quests;
}

bool Definitions::isTaken(const std::string& id) const {
    return entries.contains(id) || core.jsonInterface.exists(pathOf(id));
}

const Validation& Definitions::validationOf(const Quest& quest) const {
    return entries.at(quest.id).validation;
}

const Validation& Definitions::revalidate(const Quest& quest) {
    return entries.at(quest.id).validation = ValidateQuest(quest, core.config);
}

bool Definitions::isLive(const Quest& quest) const {
    return entries.at(quest.id).isLive();
}

const Quest& Definitions::GetLocalizedQuest(Language language, const Quest& quest) {
    const std::string_view code = languageCode(language);
    const Value& block = quest.translations[code];
    // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): the quest is one of `entries`.
    if (code == quest.sourceLanguage || !block.table()) return quest;

    std::optional<Quest>& translated = entries.at(quest.id).translated;
    if (!translated) translated = translate(quest, block);
    return *translated;
}

}  // namespace drelkan::quests

// /createrecord: turning a draft into a record that its store keeps and every client knows.
#include <fmt/format.h>

#include "commands/deeds.h"
#include "commands/recordDraft.h"
#include "core/config.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "player/base.h"
#include "recordstore/base.h"

namespace drelkan {

namespace {

using Refusal = std::optional<std::string>;

// A draft on its way into a store. It has its own copy of the fields, so taking out the id or
// adding defaults leaves the issuer's draft as it was typed.
struct NewRecord {
    RecordType type;
    std::string_view typeName;
    // Empty until the store has made one, when the draft has none.
    std::string id;
    Table fields;
    bool isGenerated = false;
    std::optional<std::string> generatedEnchantmentId = {};
};

// Sorts the draft into what the checks and the saving need. A draft without an id gets an empty
// one here and counts as generated, since the store will make its id later. A draft with an id
// counts as generated only if the id has that form.
NewRecord recordFrom(Game& game, const RecordDraft& draft) {
    const Value& id = draft.values["id"];
    NewRecord record{draft.type, draft.typeName, id.isNil() ? "" : id.toString(), draft.values};
    // The id is the key under which the store keeps the record, so it is not repeated among the
    // fields.
    record.fields.erase("id");
    record.isGenerated = record.id.empty() || game.logicHandler.IsGeneratedRecord(record.id);

    // Null when the setting is absent or is not text. Only a generated enchantment on an
    // enchantable type is noted; a permanent one needs no link and passes checkEnchantment unseen.
    const std::string* enchantmentId = record.fields["enchantmentId"].text();
    if (enchantmentId && tableHelper::containsValue(game.config.enchantableRecordTypes, record.type) &&
        game.logicHandler.IsGeneratedRecord(*enchantmentId)) {
        record.generatedEnchantmentId = *enchantmentId;
    }
    return record;
}

Refusal checkRequiredSettings(Game& game, const NewRecord& record) {
    // With a baseId nothing is required, as the base record supplies the rest. This comes first,
    // so it also lets a creature through.
    if (record.fields.contains("baseId")) return std::nullopt;
    if (record.type == RecordType::CREATURE) {
        return "As of now, you cannot create creatures from scratch because of how many different settings need to be "
               "implemented for them. Please use a baseId for your creature instead.\n";
    }
    Strings missing;
    // `at` throws for a type without an entry, so each usable type other than CREATURE needs one
    // in the configuration, even if it is empty.
    for (const std::string& setting : game.config.requiredRecordSettings.at(record.type)) {
        // The id has been taken out of the fields, so it is looked for in record.id. If "id" and
        // "name" are required and the draft has only a name, "id" alone is reported.
        if (setting == "id" ? record.id.empty() : !record.fields.contains(setting)) missing.push_back(setting);
    }
    if (missing.empty()) return std::nullopt;
    return fmt::format(
        "You cannot create a record of type {} because it is missing the following required settings: {}\n",
        record.typeName, join(missing, ", "));
}

// The unused Game keeps the signature equal to that of the other checks, which createRecord runs
// from one list. A baseId does not excuse an enchantment from having effects.
Refusal checkEffects(Game&, const NewRecord& record) {
    const Table* effects = record.fields["effects"].table();
    if (record.type != RecordType::ENCHANTMENT || (effects && !effects->empty())) return std::nullopt;
    return fmt::format("Records of type {} require at least 1 effect.\n", record.typeName);
}

Refusal checkEnchantment(Game& game, const NewRecord& record) {
    if (!record.generatedEnchantmentId) return std::nullopt;
    const std::string& enchantmentId = *record.generatedEnchantmentId;
    // A generated enchantment is deleted when it is no longer used, so a permanent record must not
    // depend on it.
    if (!record.isGenerated) {
        return fmt::format("You cannot use a generated enchantment record ({}) with a permanent record ({}).\n",
                           enchantmentId, record.id);
    }
    // A store that is not loaded counts as an enchantment that does not exist. shareEnchantment
    // relies on this when it uses the store without asking again.
    const BaseRecordStore* enchantments = game.recordStores.find(RecordType::ENCHANTMENT);
    if (enchantments && enchantments->data.generatedRecords.contains(enchantmentId)) return std::nullopt;
    return fmt::format(
        "The generated enchantment record ({}) you are trying to use for this {} record does not exist.\n",
        enchantmentId, record.typeName);
}

// The settings can offer a type whose store `recordStoreLoadOrder` does not load.
Refusal checkStore(Game& game, const NewRecord& record) {
    if (game.recordStores.find(record.type)) return std::nullopt;
    return fmt::format("This server has no record store for type {}.\n", record.typeName);
}

// Fills in only what the draft leaves out, and tells the issuer about each value it adds.
void applyDefaults(const CommandCall& call, NewRecord& record) {
    const auto defaultTo = [&](std::string_view field, int value) {
        if (record.fields.contains(field)) return;
        record.fields.set(field, value);
        call.reply(fmt::format("{} is defaulting to {} for this record.\n", field, value));
    };
    if (record.type == RecordType::NPC && !record.fields.contains("baseId")) defaultTo("autoCalc", 1);
    // Unlike autoCalc, this applies to a book with a baseId too.
    if (record.type == RecordType::BOOK) defaultTo("skillId", -1);
}

// A client must know the enchantment before the item that carries it.
void shareEnchantment(Game& game, const NewRecord& record) {
    BaseRecordStore& enchantments = *game.recordStores.find(RecordType::ENCHANTMENT);
    // The link names the item's id, so that must have been generated by now.
    enchantments.AddLinkToRecord(*record.generatedEnchantmentId, record.id, record.type);
    enchantments.QuicksaveToDrive();
    for (const Pid pid : game.players.pids())
        enchantments.LoadGeneratedRecords(pid, Strings{*record.generatedEnchantmentId});
}

// Answers whether the store is written.
bool saveAndSend(const CommandCall& call, BaseRecordStore& store, const NewRecord& record) {
    RecordList& records = record.isGenerated ? store.data.generatedRecords : store.data.permanentRecords;
    // A record already stored under this id is replaced as a whole; its old fields are not merged
    // in.
    records[record.id] = record.fields;
    if (record.isGenerated) {
        for (BasePlayer* player : call.game.players.all()) player->generatedRecordsReceived.insert(record.id);
    }
    if (record.generatedEnchantmentId) shareEnchantment(call.game, record);
    // The answer tells whether the record is stored, so it is written before the answer.
    const bool isSaved = store.quicksaveNow();
    // Sent whether or not the save succeeded, since the record is in the store's memory either
    // way.
    store.LoadRecords(call.issuer.pid, records, Strings{record.id}, true);
    return isSaved;
}

// The order decides: an unplaceable type gets no hint at all, and that would hold for an
// enchantment too if the configuration listed it there. An NPC or a creature is pointed to
// /spawnat, other types to /placeat.
std::string usageHint(const Config& config, const NewRecord& record) {
    if (tableHelper::containsValue(config.unplaceableRecordTypes, record.type)) return "";
    if (record.type == RecordType::ENCHANTMENT) {
        return fmt::format("To use it, create an armor, book, clothing or weapon record with an enchantmentId of {}\n",
                           record.id);
    }
    if (record.type == RecordType::CREATURE || record.type == RecordType::NPC)
        return fmt::format("You can spawn an instance of it using /spawnat <pid> {}\n", record.id);
    return fmt::format("You can place an instance of it using /placeat <pid> {}\n", record.id);
}

}  // namespace

// Opens the draft, splits it up, checks it, and only then changes a store. The draft itself is not
// cleared, so a second run without an id makes another generated record, while one with an id
// writes over the first.
void deeds::createRecord(const CommandCall& call) {
    // The command and the type are words 1 and 2, so a third word means that the issuer tried to
    // give a setting here.
    if (call.has(3))
        return call.reply(
            "This command does not take more than 1 argument. Did you mean to use /storerecord instead?\n");
    const std::optional<RecordDraft> draft = RecordDraft::open(call);
    // RecordDraft::open has already told the issuer what was wrong.
    if (!draft) return;

    Game& game = call.game;
    NewRecord record = recordFrom(game, *draft);
    // The first refusal ends the command, so the issuer hears of one kind of problem at a time.
    // checkStore must be among these, because the store is dereferenced right after them.
    for (const auto check : {checkRequiredSettings, checkEffects, checkEnchantment, checkStore}) {
        if (const Refusal refusal = check(game, record)) return call.reply(*refusal);
    }

    BaseRecordStore& store = *game.recordStores.find(record.type);
    // Made only after the checks, so that a refused draft uses up no id.
    if (record.id.empty()) record.id = store.GenerateRecordId();
    applyDefaults(call, record);
    const bool isSaved = saveAndSend(call, store, record);

    const std::string_view kind =
        record.isGenerated ? "generated record that will be deleted when no longer used"
                           : "permanent record that you'll have to remove manually when you no longer need it";
    if (isSaved) {
        call.reply(fmt::format("Your record has now been saved as a {}.\n{}", kind, usageHint(game.config, record)));
    } else {
        // That it is not saved yet comes last, as for every request whose change is kept unsaved.
        call.reply(fmt::format("Your record has been created as a {}.\n", kind));
        // Unplaceable types have no hint, and an empty reply is not sent.
        if (const std::string hint = usageHint(game.config, record); !hint.empty()) call.reply(hint);
    }
}

}  // namespace drelkan

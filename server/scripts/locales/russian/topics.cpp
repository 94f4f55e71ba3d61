/*
 * Merges the tables of all the listed topics into one AutomaticTables value. Exact rows and
 * phrases go into tables keyed by the English, where a repeated key is overwritten. Rules go into
 * a list that keeps repeats and order, with the general ones at its head.
 */
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Where two give the same English, the later one holds.
constexpr const Topic* topics[] = {
    &connection, &gameplay, &commands, &recordBuilder, &menus, &party, &help, &questViews, &upkeep,
};

void addRows(Texts& texts, Rows rows) {
    // Assignment through the index replaces an earlier entry; an insert would keep the first one
    // and turn the precedence of the topics around.
    for (const Row& row : rows) texts[std::string(row.english)] = row.russian;
}

void addRules(AutomaticTables& tables, Rows rows) {
    // The text is copied here as notation; marks such as [A] are not parsed yet.
    for (const Row& row : rows) tables.patterns.push_back({std::string(row.english), std::string(row.russian)});
}

}  // namespace

AutomaticTables automaticTables() {
    AutomaticTables tables;
    // Has to come before the loop, since the place in the list is the order in which the rules are
    // tried.
    addRules(tables, rules);
    for (const Topic* topic : topics) {
        addRows(tables.exact, topic->exact);
        addRows(tables.phrases, topic->phrases);
        addRules(tables, topic->rules);
    }
    return tables;
}

}  // namespace drelkan::russian

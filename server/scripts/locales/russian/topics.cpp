#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Where two give the same English, the later one holds.
constexpr const Topic* topics[] = {
    &connection, &gameplay, &commands, &menus, &party, &help, &questViews,
};

void addRows(Texts& texts, Rows rows) {
    for (const Row& row : rows) texts[std::string(row.english)] = row.russian;
}

}  // namespace

AutomaticTables automaticTables() {
    AutomaticTables tables;
    for (const Topic* topic : topics) {
        addRows(tables.exact, topic->exact);
        addRows(tables.phrases, topic->phrases);
    }
    for (const Row& rule : rules) tables.patterns.push_back({std::string(rule.english), std::string(rule.russian)});
    return tables;
}

}  // namespace drelkan::russian

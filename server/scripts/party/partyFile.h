// A struct that lives in a data file. A file whose contents make no sense as that struct is treated like one that is
// not JSON: the feature runs on the defaults, and the file stays as it is.
#pragma once

#include <functional>
#include <string>

namespace drelkan {

class DknCore;
class Table;
class Value;

class PartyFile {
public:
    PartyFile(DknCore& dknCore, std::string path) : dknCore(dknCore), path(std::move(path)) {}

    // `read` gets the file's contents, or the defaults, and may throw `JsonError`. False when the file is there but
    // could not be read or made no sense, and its folder is in place: a file out of reach with its folder is not
    // damaged, and the feature then runs on the defaults as well.
    bool load(const Value& defaults, const std::function<void(const Value&)>& read);
    // Writes nothing unless `load` has succeeded. True when the file holds the contents.
    bool save(const Value& contents);

private:
    DknCore& dknCore;
    std::string path;
    bool isLoaded = false;
};

// A copy of the table in which the named members are numbers, or tables, or else absent. Anything else gives an empty
// table.
Table withoutMisfits(const Value& in, std::initializer_list<const char*> numbers,
                     std::initializer_list<const char*> tables = {});

}  // namespace drelkan

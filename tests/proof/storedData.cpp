/*
 * Walks the data folder once, loading cells and parsing other JSON files on the way but only
 * collecting account names, then loads those accounts through the game's storage. The first
 * failure ends it with an exception naming the file or account.
 */
#include "storedData.h"

#include <fmt/format.h>

#include <filesystem>

#include "cell/json.h"
#include "core/config.h"
#include "core/jsonInterface.h"
#include "logic/game.h"
#include "logic/storage.h"
#include "player/base.h"

namespace drelkan {
namespace {

void require(bool loads, std::string_view what) {
    if (!loads) throw std::runtime_error(fmt::format("{} does not load", what));
}

}  // namespace

void loadEverything(Game& game, Strings accountNames, std::string_view spared) {
    const std::filesystem::path root = game.config.dataPath;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path file = entry.path().lexically_relative(root);
        // `spared` is compared with the path inside the data folder; left empty, it matches no
        // file.
        if (file.extension() != ".json" || file == spared) continue;
        if (file.parent_path() == "cell") {
            require(JsonCell(game, file.stem()).LoadFromDrive(), file.string());
        } else if (file.parent_path() == "player") {
            const std::string name = file.stem();
            // Without the cast, bytes above 0x7F would be negative where char is signed, and count
            // as control characters.
            const auto isControl = [](char character) { return static_cast<unsigned char>(character) < 0x20; };
            if (trim(name).empty() || std::ranges::any_of(name, isControl)) {
                throw std::runtime_error(fmt::format("there is an account file {}", file.string()));
            }
            accountNames.push_back(name);
        } else {
            require(game.jsonInterface.load(file).hasContent(), file.string());
        }
    }
    // The set loads an account once when it is both named by the caller and found as a file.
    for (const std::string& name : std::set(accountNames.begin(), accountNames.end())) {
        const auto account = game.storage.makePlayer(offlinePid, name);
        require(!account->HasAccount() || account->LoadFromDrive(), "the account " + name);
    }
}

}  // namespace drelkan

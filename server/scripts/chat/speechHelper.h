// Makes a character say one of the game's voice lines for its race and gender. An input is a speech type, with the key
// of an expansion's collection before it where it has one: "hello", "tb_hello".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chat/speechCollections.h"
#include "host/ids.h"
#include "lib/utils.h"

namespace drelkan {

struct Game;

class SpeechHelper {
public:
    explicit SpeechHelper(Game& game) : game(game) {}

    // At post-initialisation, when the content files are known. No input is valid before.
    void loadCollections();

    static std::optional<std::string> GetSpeechPathFromCollection(const SpeechCollection& collection,
                                                                  std::string_view type, int index, int gender);
    std::optional<std::string> GetSpeechPath(Pid pid, std::string_view input, int index) const;

    // Entries such as "hit 1-16 (except 11)".
    static Strings GetPrintableValidListForSpeechCollection(const SpeechCollection& collection, int gender,
                                                            std::string_view keyPrefix = "");
    std::string GetPrintableValidListForPid(Pid pid) const;

    // False, and nothing plays, when there is no such line.
    bool PlaySpeech(Pid pid, std::string_view input, int index);

private:
    Game& game;
    SpeechCollections speechCollections;
};

}  // namespace drelkan

/*
 * Gives the locale tests a started server with two players, 0 reported by the host as English and
 * 1 as Russian, and a FakeRoster for the languages stored for them. Tests hand the roster to the
 * objects they build, so the reported and the stored language can be set apart from each other.
 */
#pragma once

#include <map>

#include "core/config.h"
#include "locales/localization.h"
#include "serverCore.h"
#include "support/serverTest.h"

namespace drelkan {

// Lets a test say who is connected and what language is stored for them, apart from what the host reports.
struct FakeRoster final : Roster {
    std::vector<Pid> pids() const override {
        std::vector<Pid> all;
        for (const auto& [pid, language] : languages) all.push_back(pid);
        return all;
    }
    std::optional<std::string> accountNameOf(Pid) const override { return std::nullopt; }
    std::optional<Rank> staffRankOf(Pid) const override { return std::nullopt; }
    std::optional<Language> languageOf(Pid pid) const override {
        return languages.contains(pid) ? std::optional(languages.at(pid)) : std::nullopt;
    }
    // Refuses players that are not in the map, so a test has to enter a player before a language
    // can be stored.
    bool setLanguage(Pid pid, Language language) override {
        if (!languages.contains(pid)) return false;
        languages[pid] = language;
        return true;
    }

    std::map<Pid, Language> languages;
};

class LocalesTest : public ServerTest {
protected:
    static constexpr Pid english{0};
    static constexpr Pid russian{1};

    LocalesTest() {
        startServer();
        reportLanguage(english, "EN");
        reportLanguage(russian, "RU");
        // Clears what the start recorded, so that log checks begin empty.
        forget();
    }

    void reportLanguage(Pid pid, const char* tag) { host.setPlayerAnswers(pid, {{"GetLanguage", tag}}); }
    Core& core() { return server().core(); }
    Config& config() { return core().config; }
    Localization& localization() { return core().localization; }

    // Starts without players; each test enters those it needs.
    FakeRoster roster;
};

}  // namespace drelkan

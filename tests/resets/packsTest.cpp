#include "core/script.h"
#include "resets/fixture.h"

namespace drelkan {
namespace {

// Six kinds of answer are covered: owned, unowned, failing lookup, failing register, no house at
// all, and cells that only the pack knows.
struct Housing : HouseHelper {
    explicit Housing(Game& game) {
        game.modules.feature<PeriodicCellResets>().hData.cells = {
            {"Manor", {"owned"}}, {"Hut", {"empty"}}, {"Loft", {"empty"}}, {"Ruin", {"unknown"}}, {"Sold", {}}};
    }

    // An answer without a house, as for Loft, leaves that cell its timer although hData names a
    // house. When the call throws, as for Hut, the hData entry decides and the timer goes.
    std::optional<HouseCellData> GetCellData(const std::string& cell) override {
        if (cell == "Hut") throw std::runtime_error("no data");
        if (cell == "Loft") return HouseCellData{};
        return cell == "Villa" ? std::optional(HouseCellData{"villa"}) : std::nullopt;
    }
    bool IsHouseCell(const std::string& cell) override { return cell == "Shed"; }
    bool knowsOwners() const override { return true; }
    std::optional<std::string> GetHouseOwnerName(const std::string& house) override {
        if (house == "unknown") throw std::runtime_error("no register");
        return house == "owned" ? std::optional("Bob") : std::nullopt;
    }
};

struct Controller : Tolv {
    explicit Controller(Strings& heard) : heard(heard) {}

    void LoadRCbl() override { rc_blacklist = {"Shrine"}; }
    void LoadRC() override { rc_list = {{"Mine", 600}, {"Pit", 0}}; }
    void loadCell(const std::string& cell) override {
        heard.push_back(cell);
        if (cell == "Pit") throw std::runtime_error("too deep");
    }
    void TOLVResetControllerMenuG(Pid, const Strings& words) override { heard.push_back("menu " + join(words, " ")); }

    Strings& heard;
};

TEST_F(Resets, HousesGetNoTimerAndOnlyThoseWithoutAnOwnerAreCleanedUp) {
    modules[HouseHelper::moduleName] = &makeModule<Housing>;
    for (const char* cell : {"Manor", "Hut", "Loft", "Ruin", "Sold", "Villa", "Shed"}) store(cell, 900);
    start();
    EXPECT_EQ(readJson(timersFile), (Table{{"Loft", startTime + 900}, {"Sold", startTime + 900}}));
    EXPECT_THAT(run("/reset Villa"), HasSubstr("This cell belongs to a house"));
    EXPECT_EQ(run("/resetcell Villa"), "That cell belongs to a house and cannot be reset.\n");
    resets().ResetCell("Manor");
    EXPECT_FALSE(resets().softResetCell("Manor").ok);
    // A full reset goes through even for a house cell, whereas the soft reset above is refused.
    // That is why Shed is missing from the last loop.
    EXPECT_TRUE(resets().fullResetCell("Shed").ok);

    enter(admin, "Loft");
    // Hut is the one cleaned and Loft the one skipped. The error for Ruin is logged and does not
    // end the cleanup.
    EXPECT_THAT(run("/cleanuphomes"), EndsWith("Cleaned 1 empty cells. Skipped 1 (players inside).\n"));
    EXPECT_EQ(objectsIn("Hut"), 0);
    EXPECT_THAT(logLines(LogLevel::ERROR), ElementsAre("[Drelkan Core] Error while resetting Ruin: no register"));
    for (const char* cell : {"Manor", "Loft", "Ruin", "Sold", "Villa"}) EXPECT_EQ(objectsIn(cell), 3) << cell;
}

TEST_F(Resets, WithoutAHousingPackNoHouseIsCleanedUp) {
    store("Hut");
    start();
    resets().hData.cells["Hut"].house = "empty";
    EXPECT_THAT(run("/cleanunowned"), EndsWith("No empty houses to clean up.\n"));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("the house cleanup was skipped")));
    EXPECT_EQ(objectsIn("Hut"), 3);
}

TEST_F(Resets, TheControllerSetsDelaysAndHearsOfResets) {
    Strings heard;
    addCustomScript(Tolv::moduleName, [&](Game&) { return std::make_unique<Controller>(heard); });
    store("Shrine", 0);
    store("Cave", 900);
    start();
    // Shrine was due from the start, but the blacklist took its timer away, so this wait must not
    // empty it.
    wait(10'000);
    enter(admin, "Mine");
    EXPECT_EQ(readJson(timersFile), (Table{{"Cave", startTime + 900}, {"Mine", now() + 600}}));

    enter(admin, "Pit");
    leave(admin, "Pit");
    wait(1000);
    // The pack's exception is contained: Pit is still reset and loses its timer.
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("[Drelkan Core] tolv.loadCell failed; the call was skipped."));
    EXPECT_TRUE(timer("Pit").isNil());

    enter(admin, "Mine");
    run("/resett now");
    resets().pushCellResetsEarly(admin.pid, {"due"});
    resets().pushResetAllCells(admin.pid, {"all"});
    // The pack hears of the reset cell first and of the menu afterwards. Nothing is due at the
    // second call, so "menu due" has no cell before it, and Cave goes with the last one.
    EXPECT_THAT(heard, ElementsAre("Pit", "Mine", "menu resett now", "menu due", "Cave", "menu all"));
    EXPECT_EQ(objectsIn("Shrine"), 3);
}

TEST_F(Resets, AScriptCanHaveEveryStartDeleteTheOrdinaryCells) {
    addCustomScript("freshStart", script([](Game& game) {
                        PeriodicCellResets& resets = game.modules.feature<PeriodicCellResets>();
                        resets.rules.resetNormalCellsOnRestart = true;
                        resets.hData.cells["St. Olms"].house = "owned";
                    }));
    for (const char* cell : {"Hall", privateCopy}) store(cell, 900);
    // The file name has a comma where the cell name has a full stop, so the house must be
    // recognised by more than a literal match of the file name.
    writeJson("cell/St, Olms.json", json(R"({"entry": {"description": "St. Olms"}})"));
    start();
    EXPECT_FALSE(hasFile("cell/Hall.json"));
    EXPECT_FALSE(isLinked(lying("Hall")));
    EXPECT_TRUE(hasFile("cell/St, Olms.json"));
    EXPECT_EQ(objectsIn(privateCopy), 3);
}

}  // namespace
}  // namespace drelkan

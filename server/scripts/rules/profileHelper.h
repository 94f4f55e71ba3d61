// Each account's statistics and return points, the dialogs that show them, and the deletion of an account by its
// holder. An answer counts only when its dialog is waiting for one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/shownBoxes.h"
#include "host/ids.h"

namespace drelkan {

class BasePlayer;
class CommandHandler;
class GroupHelper;
class TrainingLimitHelper;
struct Game;

// The modules that remember something of a name while the server runs.
struct NameHolders {
    GroupHelper& groupHelper;
    CommandHandler& commandHandler;
    TrainingLimitHelper& trainingLimitHelper;
};

class ProfileHelper {
public:
    ProfileHelper(Game& game, NameHolders nameHolders);
    ProfileHelper(const ProfileHelper&) = delete;

    // For a name that no account holds any more, because it was deleted or its character was never created: its next
    // holder inherits neither its group, nor its invitations, nor its lessons.
    void forgetName(const std::string& accountName);

    // Adds `lastSessionDuration` to the time played, and leaves the write to the caller.
    static void AccumulateSession(BasePlayer& player);
    void RecordDeath(Pid pid);
    // Signals within ten seconds of a counted one are about the same arrest.
    void RecordArrest(Pid pid);
    // Unlocks the return points for good once the character has the level.
    void CheckUnlock(Pid pid, bool announce);

private:
    void runCommand(Pid pid, const Strings& words, std::string_view defaultPage);
    void takeAnswer(Pid pid, int idGui, const std::string& answer);
    // A box whose answer is one of its buttons, about `subject`.
    void ask(const BasePlayer& player, int idGui, std::string_view text, std::string_view buttons,
             std::string subject = {});
    BoxKind kindOf(int idGui) const;
    void notify(const BasePlayer& player, std::string_view text) const;

    std::string timePlayed(BasePlayer& player) const;
    void sendState(BasePlayer& player) const;
    void showProfile(BasePlayer& player);

    void showReturnPoints(BasePlayer& player);
    void answerReturnPoints(BasePlayer& player, int button);
    void storeSlot(BasePlayer& player, const std::string& slot);
    void returnToSlot(BasePlayer& player, const std::string& slot);

    void askToConfirmDeletion(const BasePlayer& player);
    void askForPassword(const BasePlayer& player);
    void deleteProfile(BasePlayer& player, const std::string& password);
    void removeAgain(Pid pid);
    void spareNewAccount(Pid pid);

    Game& game;
    NameHolders nameHolders;
    // Both as they were at the start.
    const Config::ProfileSystem settings;
    const Config::CustomMenuIds ids;
    // The ids of the dialogs that each player has been shown and has not answered.
    std::map<Pid, std::set<int>> openDialogs;
    // The account files of the connections that were kicked for a deletion and have not ended yet.
    std::map<Pid, std::string> deletedFiles;
};

}  // namespace drelkan

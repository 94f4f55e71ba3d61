// Changing a character: its looks, its abilities, its shape and where it stands.
#include <fmt/format.h>

#include "commands/deeds.h"
#include "core/config.h"
#include "host/vantor.h"
#include "lib/clock.h"
#include "lib/finite.h"
#include "logic/game.h"
#include "player/base.h"
#include "player/placement.h"
#include "rules/fixCombatGuard.h"

namespace drelkan::deeds {

namespace {

constexpr double fixMeLift = 100;

// Shared by race, head and hair. The field and the host function must belong to the same trait,
// since the text is stored through one and handed on through the other.
void setLook(const CommandCall& call, BasePlayer& target, std::string Character::*look,
             void (Vantor::*set)(Pid, std::string_view)) {
    Vantor& vantor = call.game.vantor;
    target.data.character.*look = call.textFrom(3).bytes();
    (vantor.*set)(target.pid, target.data.character.*look);
    // Set before the send, so that the new look and this flag are both in place when the base info
    // goes out.
    vantor.SetResetStats(target.pid, false);
    vantor.SendBaseInfo(target.pid);
}

// The host's functions for attributes, or those for skills.
struct AbilityKind {
    // Member pointers let setBase run the same steps for either kind. A kind must take all five
    // from the same family, because an id from one is meaningless in the other.
    int (Vantor::*count)();
    int (Vantor::*idOf)(std::string_view);
    std::string (Vantor::*nameOf)(int);
    void (Vantor::*setBase)(Pid, int, int);
    void (Vantor::*send)(Pid);
};

constexpr AbilityKind attributeKind{&Vantor::GetAttributeCount, &Vantor::GetAttributeId, &Vantor::GetAttributeName,
                                    &Vantor::SetAttributeBase, &Vantor::SendAttributes};
constexpr AbilityKind skillKind{&Vantor::GetSkillCount, &Vantor::GetSkillId, &Vantor::GetSkillName,
                                &Vantor::SetSkillBase, &Vantor::SendSkills};

// `stored` is the player's own table for that kind, keyed by ability name, so `kind` and `stored`
// have to be passed as a matching pair.
void setBase(const CommandCall& call, const BasePlayer& target, const AbilityKind& kind, auto& stored) {
    Vantor& vantor = call.game.vantor;
    const std::optional<double> value = call.number(4);
    if (!value) return;
    // The third word may be an id or a name. A number that is not whole, such as 2.5, becomes -1
    // and is turned away by the range check.
    const int id = call.number(3) ? parseInteger(call.word(3)).value_or(-1) : (vantor.*kind.idOf)(call.word(3));
    // Valid ids run from 0 to one below the count. The check comes before the host's setter and
    // the stored data are touched, so a bad id changes nothing, and the issuer gets no reply from
    // here.
    if (id < 0 || id >= (vantor.*kind.count)()) return;

    // The host takes a whole number; what it got is what is announced and stored.
    const int base = roundToInt(*value);
    (vantor.*kind.setBase)(target.pid, id, base);
    (vantor.*kind.send)(target.pid);
    // The host's name is the key, not the typed word, so an id and a name for the same ability end
    // up in one entry.
    const std::string name = (vantor.*kind.nameOf)(id);
    call.announce(fmt::format("{}'s {} is now {}\n", target.name, name, base));
    stored[name].base = base;
}

// The two ways to get unstuck share their conditions and one cooldown.
void unstick(const CommandCall& call, void (*move)(Vantor&, Pid)) {
    // The refusals come in a fixed order: combat, then the server setting, then the cooldown.
    // `move` runs only when all three have passed, and its plain function pointer type means that
    // the lambdas given to it cannot capture anything.
    const Game& game = call.game;
    const bool isRussian = call.issuer.language == Language::RU;
    if (call.modules.fixCombatGuard.blocked(call.issuer.pid)) {
        return call.reply(isRussian ? "FIX и FIXME недоступны в бою или без сознания.\n"
                                    : "FIX and FIXME are unavailable in combat or while unconscious.\n");
    }
    if (!game.config.allowFixmeCommand) {
        return call.reply(isRussian ? "FIX отключён на сервере.\n" : "FIX is disabled on this server.\n");
    }

    // A reference into the player's data, so the assignment at the end starts the cooldown for
    // both commands.
    Timestamp& last = call.issuer.data.timestamps.lastFixMe;
    const Timestamp now = game.clock.now();
    // With an interval of 30, a last use at 100 and a clock at 110, 20 seconds are left. Both
    // times are converted before the subtraction, so a clock behind the last use gives a negative
    // difference and a longer wait, not a wrapped number.
    const double secondsLeft = game.config.fixmeInterval - (static_cast<double>(now) - static_cast<double>(last));
    // A last use of 0 stands for none yet; without that test a clock still below the interval
    // would refuse the first use.
    if (last != 0 && secondsLeft > 0) {
        const std::string seconds = formatNumber(secondsLeft);
        return call.reply(isRussian ? "FIX/FIXME будет доступен через " + seconds + " сек.\n"
                                    : "FIX/FIXME cooldown: " + seconds + " s.\n");
    }
    move(game.vantor, call.issuer.pid);
    // Written only after a move, so a refused attempt does not lengthen the wait.
    last = now;
}

}  // namespace

void setRace(const CommandCall& call, BasePlayer& target) {
    if (!call.has(3)) return call.replyUsage("/setrace <pid> <race>");
    setLook(call, target, &Character::race, &Vantor::SetRace);
}

void setHead(const CommandCall& call, BasePlayer& target) {
    setLook(call, target, &Character::head, &Vantor::SetHead);
}

void setHair(const CommandCall& call, BasePlayer& target) {
    setLook(call, target, &Character::hair, &Vantor::SetHair);
}

void setPlayerModel(const CommandCall& call, BasePlayer& target) {
    if (!call.has(3)) return call.reply("Invalid inputs! Use /setmodel <pid> \"Model name\"\n");
    // Quotes are removed wherever they stand, so a model name with blanks can be typed in quotes.
    // The override is stored before LoadCharacter is called.
    target.data.character.modelOverride = call.unquotedTextFrom(3);
    target.LoadCharacter();
    target.Message("Your model has been changed.\n");
}

void setAttribute(const CommandCall& call, BasePlayer& target) {
    setBase(call, target, attributeKind, target.data.attributes);
}

void setSkill(const CommandCall& call, BasePlayer& target) {
    setBase(call, target, skillKind, target.data.skills);
}

void setScale(const CommandCall& call, BasePlayer& target) {
    const std::optional<double> scale = call.number(3);
    if (!scale) return call.replyUsage("/setscale <pid> <value>.");
    target.SetScale(*scale);
    target.LoadShapeshift();
    // Read back from the player's data after SetScale, so both messages show the stored scale, not
    // the typed one.
    const std::string news = " is now " + formatNumber(target.data.shapeshift.scale) + "\n";
    call.replyAndTell(target, "Scale for " + target.name + news, "Your scale" + news);
}

// Anything but "on" or "off" gets the usage line and leaves the state alone.
void setWerewolf(const CommandCall& call, BasePlayer& target) {
    const std::optional<bool> state = call.onOrOff(3);
    if (!state) return call.replyUsage("/setwerewolf <pid> on/off.");
    target.SetWerewolfState(*state);
    target.LoadShapeshift();
    const std::string news = *state ? " enabled.\n" : " disabled.\n";
    call.replyAndTell(target, "Werewolf state for " + target.name + news, "Werewolf state" + news);
}

// An empty refId is not refused: it is stored and sent like any other, and reported as "nothing".
void disguise(const CommandCall& call, BasePlayer& target) {
    const std::string refId = call.textFrom(3).bytes();
    target.data.shapeshift.creatureRefId = refId;
    call.game.vantor.SetCreatureRefId(target.pid, refId);
    call.game.vantor.SendShapeshift(target.pid);
    const std::string news = " now disguised as " + (refId.empty() ? "nothing" : refId) + "\n";
    call.replyAndTell(target, target.accountName + " is" + news, "You are" + news);
}

// A valid word is applied without a reply; only a wrong one is answered.
void useCreatureName(const CommandCall& call, BasePlayer& target) {
    const std::optional<bool> state = call.onOrOff(3);
    if (!state) return call.replyUsage("/usecreaturename <pid> on/off");
    target.data.shapeshift.displayCreatureName = *state;
    call.game.vantor.SetCreatureNameDisplayState(target.pid, *state);
    call.game.vantor.SendShapeshift(target.pid);
}

void setMomentum(const CommandCall& call, BasePlayer& target) {
    const auto x = call.number(3), y = call.number(4), z = call.number(5);
    // All three parts are needed, so a line with one bad number sends no momentum at all.
    if (!x || !y || !z) return call.replyUsage("/setmomentum <pid> <x> <y> <z>");
    call.game.vantor.SetMomentum(target.pid, *x, *y, *z);
    call.game.vantor.SendMomentum(target.pid);
}

// Moves the issuer, so the coordinates start at the second word, where commands on a target have
// the pid. Cell coordinates must be whole numbers.
void setExterior(const CommandCall& call) {
    const auto x = parseInteger(call.word(2)), y = parseInteger(call.word(3));
    if (!x || !y) return call.replyUsage("/setext <x> <y>");
    call.game.vantor.SetExterior(call.issuer.pid, *x, *y);
}

void suicide(const CommandCall& call) {
    if (!call.game.config.allowSuicideCommand) return call.reply("That command is disabled on this server.\n");
    // The new health is set first and then sent with the dynamic stats.
    call.game.vantor.SetHealthCurrent(call.issuer.pid, 0);
    call.game.vantor.SendStatsDynamic(call.issuer.pid);
}

void fix(const CommandCall& call) {
    unstick(call, [](Vantor& vantor, Pid pid) {
        sendToPlace(vantor, pid,
                    {.cellDescription = "Balmora, Temple", .position = {{4700, 4700, 15000}}, .rotation = {{0, 0}}});
    });
}

void fixMe(const CommandCall& call) {
    // Keeps the player at the same spot and only raises them: a height of 250 becomes 350. The
    // lift is added after the replacement, so a height that is no number ends up as 100.
    unstick(call, [](Vantor& vantor, Pid pid) {
        // A place that is no number is read as 0, as everywhere that a player's place is sent on.
        vantor.SetPos(pid, finiteOr(vantor.GetPosX(pid)), finiteOr(vantor.GetPosY(pid)),
                      finiteOr(vantor.GetPosZ(pid)) + fixMeLift);
        vantor.SendPos(pid);
    });
}

}  // namespace drelkan::deeds

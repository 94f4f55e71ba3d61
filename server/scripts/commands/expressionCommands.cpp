// What players make their own characters do and say.
#include <fmt/core.h>

#include "chat/animHelper.h"
#include "chat/speechHelper.h"
#include "commands/deeds.h"
#include "player/base.h"

namespace drelkan::deeds {

// The list of valid animations is the answer both to a missing name and to one that PlayAnimation
// turns down; only the heading differs.
void animate(const CommandCall& call) {
    AnimHelper& animHelper = call.modules.animHelper;
    if (call.has(2) && animHelper.PlayAnimation(call.issuer.pid, call.word(2))) return;
    const std::string_view heading = call.has(2) ? "That is not a valid animation. Try one of the following:\n"
                                                 : "Use /anim <animation>, with one of these:\n";
    call.reply(fmt::format("{}{}\n", heading, animHelper.GetValidList(call.issuer.pid)));
}

void speak(const CommandCall& call) {
    SpeechHelper& speechHelper = call.modules.speechHelper;
    // Empty when the third word is missing or is no integer. With "/speech hello" nothing is
    // played, and the list follows under the heading for an invalid speech, because a second word
    // was given.
    const std::optional<int> index = parseInteger(call.word(3));
    if (index && speechHelper.PlaySpeech(call.issuer.pid, call.word(2), *index)) return;
    const std::string_view heading = call.has(2) ? "That is not a valid speech. Try one of the following:\n"
                                                 : "Use /speech <type> <number>, with one of these:\n";
    call.reply(fmt::format("{}{}\n", heading, speechHelper.GetPrintableValidListForPid(call.issuer.pid)));
}

}  // namespace drelkan::deeds

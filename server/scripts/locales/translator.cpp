/*
 * Carries each text from the game logic to the host in the language of its reader. Chat enters at
 * the first link of a chain, passes the filter if one is installed there, and is translated by the
 * chat sink at the end; dialogs skip that chain and are translated by a reader built for the one
 * call. Both paths read the language through the shared localization and seal the text as the last
 * step before the host call.
 */
#include "locales/translator.h"

#include <algorithm>

#include "core/clientText.h"
#include "core/controlLine.h"
#include "core/core.h"
#include "host/vantor.h"
#include "lib/utils.h"
#include "locales/localization.h"

namespace drelkan {
namespace {

// Translates the texts of one dialog.
class DialogReader {
public:
    DialogReader(Localization& localization, Pid pid, int id)
        : localization(localization), language(localization.GetLanguage(pid)), isTransport(id == questTransportGuiId) {}

    std::string text(std::string_view english) const {
        // The dialog id alone decides this, so whatever is opened under the transport id goes out
        // as it came, its buttons included.
        return isTransport ? std::string(english) : localization.TranslateText(language, english);
    }

    std::string buttons(std::string_view english) const {
        // Captions are looked up one by one: "Yes;No" becomes "Yes" and "No", each is translated,
        // and the join restores their number and order.
        Strings captions = splitFields(english, ';');
        for (std::string& caption : captions) caption = text(caption);
        return join(captions, ";");
    }

private:
    Localization& localization;
    Language language;
    bool isTransport;
};

}  // namespace

void Translator::SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers, bool skipAttachedPlayer) {
    firstLink->SendMessage(pid, message, sendToOtherPlayers, skipAttachedPlayer);
}

void Translator::MessageBox(Pid pid, int id, std::string_view label) {
    core.vantor.MessageBox(pid, id, sealedForClient(DialogReader(core.localization, pid, id).text(label)));
}

void Translator::CustomMessageBox(Pid pid, int id, std::string_view label, std::string_view buttons) {
    const DialogReader reader(core.localization, pid, id);
    core.vantor.CustomMessageBox(pid, id, sealedForClient(reader.text(label)),
                                 sealedForClient(reader.buttons(buttons)));
}

void Translator::InputDialog(Pid pid, int id, std::string_view label, std::string_view note) {
    const DialogReader reader(core.localization, pid, id);
    core.vantor.InputDialog(pid, id, sealedForClient(reader.text(label)), sealedForClient(reader.text(note)));
}

void Translator::PasswordDialog(Pid pid, int id, std::string_view label, std::string_view note) {
    const DialogReader reader(core.localization, pid, id);
    core.vantor.PasswordDialog(pid, id, sealedForClient(reader.text(label)), sealedForClient(reader.text(note)));
}

void Translator::ListBox(Pid pid, int id, std::string_view label, std::string_view items) {
    const DialogReader reader(core.localization, pid, id);
    core.vantor.ListBox(pid, id, sealedForClient(reader.text(label)), sealedForClient(reader.text(items)));
}

void Translator::Chat::SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers,
                                   bool skipAttachedPlayer) {
    // With `sendToOtherPlayers` off and `skipAttachedPlayer` on, nobody is left to read the
    // message, so neither branch sends anything.
    if (sendToOtherPlayers) {
        sendLocalizedBroadcast(pid, message, skipAttachedPlayer);
    } else if (!skipAttachedPlayer) {
        core.vantor.SendMessage(pid, sealedForClient(core.localization.TranslateText(pid, message)), false, false);
    }
}

void Translator::Chat::sendLocalizedBroadcast(Pid pid, std::string_view message, bool skipAttachedPlayer) {
    // The attached connection counts even before it is in the roster.
    std::vector<Pid> recipients = roster.pids();
    // Erasing before appending keeps the sender from being listed twice. With 1, 2 and 3 in the
    // roster and 2 as `pid`, the list becomes 1, 3, 2, or just 1, 3 when the sender is skipped.
    std::erase(recipients, pid);
    if (!skipAttachedPlayer) recipients.push_back(pid);

    Strings texts;
    texts.reserve(recipients.size());
    for (const Pid recipient : recipients) {
        // `texts[i]` belongs to `recipients[i]`; the last loop relies on the two staying parallel.
        texts.push_back(sealedForClient(core.localization.TranslateText(recipient, message)));
    }

    // Looks for two neighbours that differ. Finding none means that all texts are equal, so one
    // broadcast serves everybody; this also holds for a list of one or none.
    if (std::ranges::adjacent_find(texts, std::not_equal_to()) == texts.end()) {
        // The list is empty only when the sender is skipped and the roster holds nobody else.
        // `front()` would then be undefined, so the untranslated message is broadcast instead.
        core.vantor.SendMessage(pid, texts.empty() ? sealedForClient(std::string(message)) : texts.front(), true,
                                skipAttachedPlayer);
        return;
    }
    for (std::size_t i = 0; i < recipients.size(); ++i) core.vantor.SendMessageTo(pid, recipients[i], texts[i]);
}

}  // namespace drelkan

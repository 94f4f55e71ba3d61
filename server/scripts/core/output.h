// The one way out for text: the role-play filter, then the translator, then the host.
#pragma once

#include <string_view>

#include "host/ids.h"

namespace drelkan {

// A link of the chain that chat lines pass.
class ChatSink {
public:
    virtual ~ChatSink() = default;

    virtual void SendMessage(Pid pid, std::string_view message, bool sendToOtherPlayers = false,
                             bool skipAttachedPlayer = false) = 0;
};

// What the server calls in place of the host's functions of the same names.
class Output : public ChatSink {
public:
    // The id of a dialog whose answer nobody waits for.
    static constexpr int noticeId = -1;

    virtual void MessageBox(Pid pid, int id, std::string_view label) = 0;
    virtual void CustomMessageBox(Pid pid, int id, std::string_view label, std::string_view buttons) = 0;
    virtual void InputDialog(Pid pid, int id, std::string_view label, std::string_view note) = 0;
    virtual void PasswordDialog(Pid pid, int id, std::string_view label, std::string_view note) = 0;
    virtual void ListBox(Pid pid, int id, std::string_view label, std::string_view items) = 0;

    // The chain behind the filter, for the lines that players write and for the filter itself.
    virtual ChatSink& unfiltered() = 0;
    // From now on `SendMessage` hands every line to the filter.
    virtual void installFilter(ChatSink& filter) = 0;
};

}  // namespace drelkan

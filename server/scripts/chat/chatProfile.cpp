/*
 * Reads and writes a player's chat settings directly in the custom variables of their record, with
 * no copy kept in between. The getters fall back to a default when a value is missing or of the
 * wrong kind, so they work before giveDefaults has run. Setters change the record without saving
 * it, which is left to the caller.
 */
#include "chat/chatProfile.h"

#include "core/clientText.h"
#include "lib/clock.h"
#include "player/base.h"

namespace drelkan {

namespace {

constexpr const char* channelKey = "chat_channel";
constexpr const char* rolePlayKey = "RPStatus";
constexpr const char* popupKey = "popupMode";
constexpr const char* colorKey = "chatColor";
constexpr const char* nicknameKey = "jrpChatName";
constexpr const char* ghostKey = "Ghost";

// An empty text counts as missing.
const std::string* storedText(const BasePlayer& player, const char* key) {
    const std::string* text = player.data.customVariables[key].text();
    return text && !text->empty() ? text : nullptr;
}

}  // namespace

void ChatProfile::giveDefaults(Chance& chance) {
    Table& variables = player.data.customVariables;
    // The first three settings are filled in only when the key is absent; a stored value of the
    // wrong kind stays, and the getters read it as the default. The two texts are replaced when
    // empty or not text.
    if (!variables.contains(channelKey)) setChannel(Channel::Speak);
    if (!variables.contains(rolePlayKey)) setRolePlaying(false);
    if (!variables.contains(popupKey)) setPopupMode(false);
    if (!storedText(player, nicknameKey)) variables.set(nicknameKey, player.name);
    if (!storedText(player, colorKey)) {
        setColorIndex(chance.between(1, paletteSize));
        // The colour is random, so unsaved it could differ next time, while the other defaults
        // come out the same again. It is set last, so this save includes them.
        player.Save();
    }
}

Channel ChatProfile::channel() const {
    const std::optional<double> number = player.data.customVariables[channelKey].toNumber();
    // Saturating first keeps a number too large for int from making the conversion undefined.
    return number ? Channel{saturate<int>(*number)} : Channel::Speak;
}

bool ChatProfile::isRolePlaying() const {
    return player.data.customVariables[rolePlayKey].boolean().value_or(false);
}

bool ChatProfile::isPopupMode() const {
    return player.data.customVariables[popupKey].boolean().value_or(false);
}

bool ChatProfile::isGhost() const {
    // Kept as the number 1 or 0, unlike the other switches, which are booleans. A missing value
    // compares unequal to 1 and so means no ghost.
    return player.data.customVariables[ghostKey].toNumber() == 1;
}

std::string ChatProfile::color() const {
    const std::string* code = storedText(player, colorKey);
    return code ? *code : std::string(color::Default);
}

std::optional<int> ChatProfile::colorIndex() const {
    const auto entry = std::ranges::find(playerColors, color());
    if (entry == playerColors.end()) return std::nullopt;
    // The record holds the colour's code, not its index, so the index is found by position:
    // DarkSkyBlue is at offset 1 and gives 2. Reordering the palette changes the numbers but not
    // the colours players have.
    return static_cast<int>(entry - playerColors.begin()) + 1;
}

std::string ChatProfile::nickname() const {
    const std::string* nickname = storedText(player, nicknameKey);
    // The stored name passes through ClientText on each read; the record keeps it as it was set.
    return ClientText(nickname ? *nickname : player.name).line();
}

void ChatProfile::setChannel(Channel channel) {
    player.data.customVariables.set(channelKey, static_cast<int>(channel));
}

void ChatProfile::setRolePlaying(bool isOn) {
    player.data.customVariables.set(rolePlayKey, isOn);
}

void ChatProfile::setPopupMode(bool isOn) {
    player.data.customVariables.set(popupKey, isOn);
}

void ChatProfile::setGhost(bool isOn) {
    player.data.customVariables.set(ghostKey, isOn ? 1 : 0);
}

void ChatProfile::setColorIndex(int index) {
    // The index counts from 1, so 3 picks offset 2, MediumSeaGreen. `at` throws for an index
    // outside the palette, so callers check it with isPaletteIndex first.
    player.data.customVariables.set(colorKey, playerColors.at(index - 1));
}

}  // namespace drelkan

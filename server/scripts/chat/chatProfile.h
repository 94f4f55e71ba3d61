// What the chat remembers of an account. It lives in the record's custom variables, where operators and scripts may
// have put anything, so every value is read leniently.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/color.h"

namespace drelkan {

class BasePlayer;
class Chance;

// The numbers are stored, and the client knows them.
enum class Channel { GlobalOoc = 1, Speak, Whisper, Shout, LocalOoc };

// The nickname colours, in light and dark pairs. Players and the client count them from 1.
inline constexpr std::array playerColors = {
    // clang-format off
    color::SkyBlue,        color::DarkSkyBlue,
    color::MediumSeaGreen, color::DarkSeaGreen,
    color::Pink,           color::DarkPink,
    color::Khaki,          color::DarkKhaki,
    color::Salmon,         color::DarkSalmon,
    color::Turquoise,      color::DarkTurquoise,
    color::Goldenrod,      color::DarkGoldenrod,
    color::RosyBrown,      color::DarkRosyBrown,
    color::Thistle,        color::DarkThistle,
    color::Mint,           color::DarkMint,
    color::Honeydew,       color::DarkHoneydew,
    color::LightSteelBlue, color::DarkLightSteelBlue,
    color::Plum,           color::DarkPlum,
    color::PeachPuff,      color::DarkPeachPuff,
    color::Wheat,          color::DarkWheat,
    color::BurlyWood,      color::DarkBurlyWood,
    color::PaleGoldenrod,  color::DarkPaleGoldenrod,
    color::AntiqueWhite,   color::DarkAntiqueWhite,
    color::Moccasin,       color::DarkMoccasin,
    color::LightSkyBlue,   color::DarkLightSkyBlue,
    // clang-format on
};
inline constexpr int paletteSize = playerColors.size();

constexpr bool isPaletteIndex(int index) {
    return index >= 1 && index <= paletteSize;
}

// A view of one player's record. Only `giveDefaults` saves it.
class ChatProfile {
public:
    explicit ChatProfile(BasePlayer& player) : player(player) {}

    // Fills in what is missing. A colour is drawn, and saved at once so that the player keeps it.
    void giveDefaults(Chance& chance);

    Channel channel() const;
    bool isRolePlaying() const;
    bool isPopupMode() const;
    bool isGhost() const;
    // `color::Default` while none is stored.
    std::string color() const;
    // Nothing unless a colour of the palette is stored.
    std::optional<int> colorIndex() const;
    // The player's name while none is stored.
    std::string nickname() const;

    void setChannel(Channel channel);
    void setRolePlaying(bool isOn);
    void setPopupMode(bool isOn);
    void setGhost(bool isOn);
    void setColorIndex(int index);

private:
    BasePlayer& player;
};

}  // namespace drelkan

// The menus that come with the server. They are written in English; their Russian is in locales/russian, piece by
// piece between the colour codes. What they say of the settings is fixed when they are defined.
#pragma once

namespace drelkan {

class MenuHelper;
struct Config;

namespace menu {

using File = void(MenuHelper& menuHelper, const Config& config);

// Those that the setting `menuHelperFiles` can name.
File help, defaultCrafting, advancedExample;

// The pages of `help` on custom records.
File recordHelp;

}  // namespace menu
}  // namespace drelkan

#pragma once

#include <functional>

#include "core/moduleRegistry.h"
#include "logic/game.h"

namespace drelkan {

// A custom script that runs `body` at every load.
inline ModuleFactory script(std::function<void(Game&)> body) {
    struct Script : Module {
        explicit Script(std::function<void()> run) : run(std::move(run)) {}
        void load() override { run(); }

        std::function<void()> run;
    };
    return [body = std::move(body)](Game& game) { return std::make_unique<Script>([body, &game] { body(game); }); };
}

}  // namespace drelkan

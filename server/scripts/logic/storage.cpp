#include "logic/storage.h"

#include "player/json.h"
#include "world/json.h"

namespace drelkan {

namespace {

class JsonStorage final : public Storage {
public:
    explicit JsonStorage(Game& game) : game(game) {}

    std::unique_ptr<BasePlayer> makePlayer(Pid pid, const std::string& playerName) override {
        return std::make_unique<JsonPlayer>(game, pid, playerName);
    }

    std::unique_ptr<BaseWorld> makeWorld() override { return std::make_unique<JsonWorld>(game); }

private:
    Game& game;
};

}  // namespace

std::unique_ptr<Storage> bindStorage(Game& game) {
    return std::make_unique<JsonStorage>(game);
}

}  // namespace drelkan

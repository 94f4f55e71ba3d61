#include "lib/jsonPieces.h"

#include "lib/json.h"

namespace drelkan {

namespace {

// The place of the comma, colon or closing bracket that ends the value or name at `start`.
std::size_t endOfPiece(std::string_view json, std::size_t start) {
    int depth = 0;
    for (std::size_t i = start; i < json.size(); ++i) {
        switch (json[i]) {
            case '"':
                for (++i; i < json.size() && json[i] != '"'; ++i) i += json[i] == '\\' ? 1 : 0;
                break;
            case '[':
            case '{': ++depth; break;
            case ']':
            case '}':
                if (--depth < 0) return i;
                break;
            case ',':
            case ':':
                if (depth == 0) return i;
                break;
            default: break;
        }
    }
    return json.size();
}

}  // namespace

std::vector<JsonPiece> splitJson(std::string_view compact) {
    std::vector<JsonPiece> pieces;
    std::size_t position = 1;
    const auto next = [&] {
        const std::size_t start = position;
        position = endOfPiece(compact, start) + 1;
        return compact.substr(start, position - start - 1);
    };
    while (position + 1 < compact.size()) {
        JsonPiece& piece = pieces.emplace_back();
        if (compact.front() == '{') piece.name = parseJson(next()).toString();
        piece.json = next();
    }
    return pieces;
}

}  // namespace drelkan

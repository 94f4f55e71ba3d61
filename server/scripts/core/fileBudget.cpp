#include "core/fileBudget.h"

#include <algorithm>

#include "core/boundedHost.h"
#include "core/config.h"
#include "core/core.h"
#include "core/log.h"

namespace drelkan {

bool FileBudget::admits(std::string_view sender, std::size_t adding) {
    const PacketBounds bounds(core.config, core.log);
    const std::size_t most = bounds.most(budget);
    if (!isKnown || heldBytes + admittedBytes + adding > most) held(measure());
    if (heldBytes + adding > most) {
        core.log.warn(
            "[Drelkan Core] {} sent a change that could make {} {} bytes, more than {} ({}); discarding the packet",
            sender, name, heldBytes + adding, bounds.key(budget), most);
        return false;
    }
    admittedBytes += adding;
    return true;
}

bool FileBudget::admitsPacket(std::string_view sender) {
    const std::uint64_t reading = core.packet.readingNumber();
    const std::size_t total = core.packet.bytesRead();
    const std::size_t counted = reading == lastReading ? std::min(lastCounted, total) : 0;
    if (!admits(sender, total - counted)) return false;
    lastReading = reading;
    lastCounted = total;
    return true;
}

}  // namespace drelkan

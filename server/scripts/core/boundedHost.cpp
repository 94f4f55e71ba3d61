#include "core/boundedHost.h"

#include "core/config.h"

namespace drelkan {

std::size_t BoundedHost::most(Bound bound) const {
    return mostOf(config, bound);
}

}  // namespace drelkan

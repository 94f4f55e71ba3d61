// The modules that can be loaded by name, and the loading of those that the operator has listed.
#pragma once

#include "core/moduleRegistry.h"

namespace drelkan {

struct Core;

// The server's own and the embedder's, which win where a name is the same.
ModuleCatalog compiledInModules(ModuleCatalog embedders);

// Loads the modules of the setting `customScripts`, in order. Throws, naming it, at the first that cannot be loaded.
void loadCustomScripts(Core& core);

}  // namespace drelkan

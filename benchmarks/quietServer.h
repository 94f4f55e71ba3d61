#pragma once

#include "standin/sandbox.h"

namespace drelkan {

// A running server whose host records nothing and whose saves do not wait for the disk.
class QuietServer : public Sandbox {
public:
    QuietServer() {
        files.waitsForDisk = false;
        setRecording(false);
        startServer();
    }
};

}  // namespace drelkan

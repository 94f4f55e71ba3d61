#pragma once

namespace drelkan {

class Chance;
class Clock;
class CustomCommandHooks;
class DknCore;
class EntryPoints;
class Backlog;
class BoundedHost;
class Epilogue;
class FileLibrary;
class JsonInterface;
class Localization;
class Log;
class ModuleRegistry;
class Output;
class ShownBoxes;
class Vantor;
struct Config;
struct CustomEventHooks;

// The services that every module above the foundation stands on. One `Server` owns them all and they outlive its
// modules. A file includes the headers of those that it uses.
struct Core {
    Vantor& vantor;
    const Log& log;
    const Clock& clock;
    Chance& chance;
    FileLibrary& files;
    // A live reload replaces its contents between two events, so nobody keeps a pointer into it.
    Config& config;
    Epilogue& epilogue;
    Backlog& backlog;
    JsonInterface& jsonInterface;
    Localization& localization;
    Output& output;
    // What each box that is answered by a pick showed.
    ShownBoxes& shownBoxes;
    CustomEventHooks& customEventHooks;
    CustomCommandHooks& customCommandHooks;
    EntryPoints& entryPoints;
    DknCore& dknCore;
    ModuleRegistry& modules;
    // What the packet being read gave so far (core/boundedHost.h), and a reading of a character's state as its own
    // packet would give it.
    BoundedHost& packet;
};

}  // namespace drelkan

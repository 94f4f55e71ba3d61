// The deeds that the rows of commandTable.cpp name, by the file that holds them.
#pragma once

#include "commands/command.h"

namespace drelkan::deeds {

// staffCommands.cpp
Deed teleportTo, getPosition, ban, unban, banlist, ipaddresses;
DeedOnPlayer teleport, kick, addAdmin, removeAdmin, addModerator, removeModerator;

// confiscation.cpp
DeedOnPlayer confiscate;

// characterCommands.cpp
Deed setExterior, suicide, fix, fixMe;
DeedOnPlayer setRace, setHead, setHair, setPlayerModel, setAttribute, setSkill, setMomentum, setScale, setWerewolf,
    disguise, useCreatureName;

// expressionCommands.cpp
Deed animate, speak;

// recordDraft.cpp, recordCreation.cpp
Deed storeRecord, createRecord;

// menuCommands.cpp
Deed help, craft, advancedExample;

// settingCommands.cpp
DeedOnPlayer setDifficulty, setPhysicsFramerate, setLogLevel, setConsole, setBedRest, setWildernessRest, setWait;

// worldCommands.cpp
Deed setHour, setDay, setMonth, setTimeScale, setCollision, overrideCollision, resetKills, resetCell,
    overrideDestination, cells, regions;
DeedOnPlayer setAuthority;

// scriptCommands.cpp
Deed loadModule, runStartup, setAi;
DeedOnPlayer storeConsole, runConsole, placeAt, spawnAt;

// socialCommands.cpp
Deed msg, inviteAlly, joinTeam, leaveTeam, localMessage, greentext, players;

}  // namespace drelkan::deeds

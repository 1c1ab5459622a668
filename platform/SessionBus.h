#pragma once

#include <chrono>

// What the desktop's session bus (DBUS_SESSION_BUS_ADDRESS, else the user's runtime folder's
// "bus") does when asked to begin a connection, found out within a bounded time: the bus
// library that Qt loads waits 25 s for each of its first calls, with no window up yet.
enum class SessionBusAnswer {
    Answers,  // it answered, or it refused at once: nothing waits long for it
    Silent,   // it took the connection and said nothing in the time
    Unknown,  // an address of a kind that is not asked here (a bus named by a host name, a launcher)
};
SessionBusAnswer AskSessionBus(std::chrono::milliseconds wait);

// Points the bus library of this process (and of the programs it starts) at an address that
// fails at once, in place of a bus that never answers.
void DoWithoutSessionBus();

// The one list of the game's service singletons (the transport, the login web proxy, the SDK and
// its analytics, the player's owner, the skeleton cache, the screen factory and registry, the
// sound manager, the design tables and their reader) and the order in which they go: what talks
// to the outside first, the tables last, since the others may still read them while they go. The
// scene manager destroys them when it is destroyed; a test fixture calls the same list to start
// from a clean game and to leave one behind.
#pragma once

#include <string>

namespace game {

// Destroys every singleton of the list that exists; the next `instance()` of each makes a new one.
void destroyServiceSingletons();

// A clean process for a game started again in it (tests, benchmarks, the battle harness): the
// scene manager with the singletons of the list, the battle's object registry and the HTTP client
// gone; the director (scene, scheduler, actions, event dispatcher), the autorelease pool, the
// notification centre, the audio engine, the layout cache, the user-default store, the clock and
// random seam, the screen hooks, the logic ports, the network's screen hooks, the message observer,
// the Java side and the layout grid back to their start; the file layer reset with its resource
// root at `resourceRoot`.
void resetProcess(const std::string& resourceRoot);

}  // namespace game

// The one list of the game's service singletons (the transport, the login web proxy, the SDK and
// its analytics, the player's owner, the skeleton cache, the screen factory and registry, the
// sound manager, the design tables and their reader) and the order in which they go: what talks
// to the outside first, the tables last, since the others may still read them while they go. The
// scene manager destroys them when it is destroyed; a test fixture calls the same list to start
// from a clean game and to leave one behind.
#pragma once

namespace game {

// Destroys every singleton of the list that exists; the next `instance()` of each makes a new one.
void destroyServiceSingletons();

}  // namespace game

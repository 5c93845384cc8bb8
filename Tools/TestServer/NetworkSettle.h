// Whether a client's game-server connection and the local game server have nothing on the way
// between them: every frame the client queued is written and judged by the server, every output
// the server queued is written, and the client has read and decoded all of it, so that what is
// left waits only for the client's per-frame dispatch. A fixed-step run that waits for this
// before each frame sees every answer arrive at the same frame in every run.
//
// Call it from the client's main thread (the only thread that queues client frames), against a
// server that pushes nothing of its own meanwhile. Bytes written on a connection the server
// dropped without reading never count as judged: the two sides then never settle, and a caller
// waits with a time limit.
//
// Both sides count their bytes over their whole lives; a server that served other clients before
// this one's socket proxy was made is compared from `serverAtStart`, its backlog taken once the
// clients before had gone.
#pragma once

#include "TestServer/GameServer.h"

class SocketProxy;

namespace testserver {

bool isNetworkSettled(const SocketProxy& client, const GameServer& server,
                      const GameServer::Backlog& serverAtStart = {});

}  // namespace testserver

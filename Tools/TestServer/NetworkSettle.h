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
#pragma once

class SocketProxy;

namespace testserver {

class GameServer;

bool isNetworkSettled(const SocketProxy& client, const GameServer& server);

}  // namespace testserver

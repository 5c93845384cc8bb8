// The one place that connects the game's layers when the application starts. The player model,
// the screen framework and the transport each talk to their neighbours through small seams;
// `installGameWiring` points every seam at the real thing:
// - the socket proxy hands each received message to the message registry and renews the
//   player's heartbeat mark when a handler took it;
// - the player model's network port reaches the socket proxy, its few generic screen calls the
//   screen factory, the open-screen registry and the scene manager (everything else the model
//   tells the screens travels as typed events);
// - the screen framework's services reach the player model, the login service and the SDK;
// - the network layer's UI hooks open the framework's waiting form, boxes and reconnect question.
// A refused game-server login (`ack_login_server` or `ack_login_info` with a non-zero result), or
// one of those answers that arrived but could not be read, ends here and only here: the waiting
// form goes and "LOGIN_REFUSED" tells the title screen, which shows a message and gives the start
// button back. An optional observer sees
// every message sent through the model and every message received, before and after its handler
// ran (the host's trace: an answer is told before the requests its handler sends, and the
// balances after it took effect). Main thread only.
#pragma once

#include <functional>

class INetPacket;

namespace wiring {

enum class Direction { Sent, Received, Handled };
using MessageObserver = std::function<void(Direction direction, const INetPacket& message)>;

// Installs every seam. Calling it again re-installs the same wiring.
void installGameWiring();
// Points only the player model's screen calls at the real screens (part of installGameWiring).
void installScreenCalls();
// Sees the messages the model sends (Sent), and each received message right before (Received)
// and right after (Handled) its handler ran.
void setMessageObserver(MessageObserver observer);

// Whether the message is one of the two game-server login answers.
bool isLoginAnswer(const INetPacket& message);
// Whether the message is a game-server login answer the server refused.
bool isRefusedLoginAnswer(const INetPacket& message);

}  // namespace wiring

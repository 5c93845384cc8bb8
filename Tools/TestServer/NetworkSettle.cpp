#include "TestServer/NetworkSettle.h"

#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"

namespace testserver {

bool isNetworkSettled(const SocketProxy& client, const GameServer& server, const GameServer::Backlog& serverAtStart) {
    // In this order: once the client has nothing left to write, its written count is final; once
    // the server has judged all of it and written what that called for, its written count is
    // final; then the client must have read and decoded exactly that.
    const SocketProxy::Backlog sent = client.backlog();
    if (sent.toWrite != 0) {
        return false;
    }
    const GameServer::Backlog served = server.backlog();
    if (served.bytesJudged - serverAtStart.bytesJudged != sent.bytesWritten || served.toWrite != 0) {
        return false;
    }
    const SocketProxy::Backlog got = client.backlog();
    return got.bytesRead == served.bytesWritten - serverAtStart.bytesWritten && got.isQuiet();
}

}  // namespace testserver

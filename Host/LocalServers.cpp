#include "LocalServers.h"

#include "Engine/Log.h"
#include "Net/SocketProxy.h"
#include "TestServer/NetworkSettle.h"

LocalServers::LocalServers() = default;

LocalServers::~LocalServers() {
    if (web_) web_->stop();
    game_.stop();
}

bool LocalServers::start() {
    if (!game_.start()) {
        QEL_LOGE("host: the local game server could not start");
        return false;
    }
    testserver::LoginWebOptions webOptions;
    webOptions.gamePort = game_.port();
    web_ = std::make_unique<testserver::LoginWebService>(tokens_, webOptions);
    if (!web_->start()) {
        QEL_LOGE("host: the local login web service could not start");
        return false;
    }
    QEL_LOGI("host: local game server on 127.0.0.1:%d, login web service at %s", game_.port(),
             web_->baseUrl().c_str());
    return true;
}

void LocalServers::applySavedState(const std::string& state) {
    game_.editState([&state](testserver::PlayerState& saved) {
        testserver::WireBody& info = saved.loginInfo();
        if (state == "town") {
            info.setInt("current_chapter", 1);
            info.setText("chapter_levels", "{12,0}");
        } else if (state == "rest") {
            info.setInt("current_chapter", 0);
            info.setInt("rest_guide", 1);
        } else {
            info.setInt("current_chapter", 0);
            info.setText("chapter_saved_levels", "{3}");
        }
    });
}

bool LocalServers::isGameNetworkSettled() const {
    return !SocketProxy::hasInstance() || testserver::isNetworkSettled(*SocketProxy::instance(), game_);
}

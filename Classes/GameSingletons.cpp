#include "GameSingletons.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonReader.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/EntityMgr.h"
#include "Net/HttpProxy.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "SDK/SDKTalkingData.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace game {
namespace {

template <class... Singletons>
void destroyInOrder() {
    (Singletons::destroyInstance(), ...);
}

}  // namespace

void destroyServiceSingletons() {
    destroyInOrder<SocketProxy, net::HttpProxy, SDKMgr, SDKTalkingData, EntityMgr, SpineCache, UIFactory, UIManager,
                   SoundManage, ConfigDataCenter, JsonReader>();
}

}  // namespace game

/*
 * Takes the game down inside a process that keeps running. A single fold over a type list destroys
 * the services, and the full reset calls it right after dropping the scene manager. Only then do
 * the engine parts, the file layer and the installed hooks go back to their start, so the order of
 * the statements is the order of teardown.
 */
#include "GameSingletons.h"

#include "Android/Jni.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonReader.h"
#include "Engine/Audio.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/HttpClient.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Ref.h"
#include "Engine/System.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UserDefault.h"
#include "GUI/GuiServices.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GameWiring.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Net/HttpProxy.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"

namespace game {
namespace {

// The comma fold runs strictly left to right, so the order of the template arguments is the order
// of destruction.
template <class... Singletons>
void destroyInOrder() {
    (Singletons::destroyInstance(), ...);
}

}  // namespace

void destroyServiceSingletons() {
    destroyInOrder<SocketProxy, net::HttpProxy, SDKMgr, SDKTalkingData, EntityMgr, SpineCache, UIFactory, UIManager,
                   SoundManage, ConfigDataCenter, JsonReader>();
}

void resetProcess(const std::string& resourceRoot) {
    SceneManager::destroyInstance();  // takes the game's singletons with it
    destroyServiceSingletons();       // the same list, when there was no scene manager
    ObjectMgr::destroyInstance();
    engine::HttpClient::destroyInstance();
    engine::Director::getInstance()->reset();
    // Drained after the director's reset, so that objects the earlier steps left in the pool are
    // released too.
    engine::AutoreleasePool::current().drain();
    engine::NotificationCenter::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    engine::ui::LayoutLoader::purgeCache();
    engine::UserDefault::getInstance()->reset();
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->reset();
    // Set after reset(), because the root given here is the one that must remain.
    files->setResourceRoot(resourceRoot);
    engine::sys::reset();
    guiServices().reset();
    logic::resetPorts();
    net::setNetUiHooks(nullptr);
    wiring::setMessageObserver(nullptr);
    jni::JavaSide::getInstance().reset();
    QelLayout::QelLayoutReset();
}

}  // namespace game

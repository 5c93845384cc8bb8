#include "GUI/Form.h"

#include <algorithm>
#include <cmath>

#include "Common/QelFormat.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Director.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/System.h"
#include "Engine/UIButton.h"
#include "Engine/UIHelper.h"
#include "Common/QelLayout.h"
#include "GUI/ButtonBinding.h"
#include "GUI/GameText.h"
#include "GUI/GuiServices.h"
#include "Engine/UILayoutLoader.h"
#include "GUI/ModalBackdrop.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"

namespace {

// "npc_<voice>_<kind>1" and "npc_<voice>_<kind>2" of the window's NPC; none for other screens.
std::vector<std::string> voicesOf(int windowId, const char* kind) {
    const WindowRow* const row = findWindow(windowId);
    if (row == nullptr || row->npcVoice[0] == '\0') {
        return {};
    }
    const std::string stem = std::string("npc_") + row->npcVoice + "_" + kind;
    return {stem + "1", stem + "2"};
}

}  // namespace

Form::Form(int windowId) : windowId_(windowId) {
    UIManager::instance()->createForm(windowId_, this);
    SceneManager::instance()->addOpenFormCount(1);
    playOpenNPCSound(windowId_);
}

Form::~Form() {
    UIManager::instance()->releaseForm(windowId_, this);
    SceneManager::instance()->addOpenFormCount(-1);
    playCloseNPCSound(windowId_);
}

bool Form::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    windowSize_ = engine::Director::getInstance()->getWinSize();
    backdrop_ = ModalBackdrop::create(kBackdropOpacity, windowSize_);
    if (backdrop_ == nullptr) {
        return false;
    }
    addChild(backdrop_, -1);
    SceneManager::instance()->addForm(this, windowId_);
    showWinHelpBtn();
    return true;
}

engine::Node* Form::loadLayout(const std::string& file) {
    engine::Node* const root = engine::ui::LayoutLoader::createNode(file);
    if (root == nullptr) {
        return nullptr;
    }
    addChild(root);
    rootNode_ = root;
    return root;
}

// --- NPC voices -----------------------------------------------------------------------------

std::vector<std::string> Form::openVoices(int windowId) { return voicesOf(windowId, "hi"); }

std::vector<std::string> Form::closeVoices(int windowId) { return voicesOf(windowId, "bye"); }

void Form::playNPCSound(const std::vector<std::string>& names) {
    if (names.empty()) {
        return;
    }
    SoundManage* const sound = SoundManage::instance();
    sound->stopAllSound();
    const double r = static_cast<double>(engine::sys::lrand48()) / 2147483648.0;
    const std::size_t index = std::min(names.size() - 1, static_cast<std::size_t>(names.size() * r));
    sound->playSound(names[index]);
}

// --- Rules button ---------------------------------------------------------------------------

bool Form::hasRulesButton(int windowId) {
    const WindowRow* const row = findWindow(windowId);
    return row != nullptr && row->rulesButton;
}

void Form::showWinHelpBtn() {
    if (!hasRulesButton(windowId_)) {
        return;
    }
    engine::ui::Button* const button = engine::ui::Button::create("res/laojinyu/anniu_guize.png");
    if (button == nullptr) {
        QEL_LOGE("Form %d: the rules button could not be made", windowId_);
        return;
    }
    button->setPosition(46.f * QEL_SCALE_X, 1090.f * QEL_SCALE_Y);
    const int windowId = windowId_;
    bindButton(button, [button, windowId] {
        button->setScale(1.0f);
        UIFactory::instance()->showWinHelpForm(windowId);
    });
    addChild(button, kRulesButtonZ);
    rulesButton_ = button;
}

// --- Pausing a tree -------------------------------------------------------------------------

void Form::operateAllSchedulerAndActions(engine::Node* node, OPERATE_TYPE op) {
    if (SceneManager::instance()->getCurrentSceneId() == SCENE_PLAY) {
        const bool pause = op == OPERATE_PAUSE;
        guiServices().setBattlePaused(pause);
        notify::post(pause ? NOTIFY_STOPUPDATE : NOTIFY_STARTUPDATE);
    }
    operateSchedulerAndActions(node, op);
}

void Form::operateSchedulerAndActions(engine::Node* node, OPERATE_TYPE op) {
    if (node == nullptr || !node->isRunning()) {
        return;
    }
    if (op == OPERATE_PAUSE) {
        node->pause();
    } else {
        node->resume();
    }
    // A retained copy: a callback may change the tree while we walk it.
    std::vector<engine::RefPtr<engine::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const engine::RefPtr<engine::Node>& child : children) {
        operateSchedulerAndActions(child.get(), op);
    }
}

// --- Layout nodes by tag --------------------------------------------------------------------

engine::Vec2 Form::getNodeWorldPosition(int tag) const {
    const engine::Node* const node = rootNode_ != nullptr ? rootNode_->findChildByTagRecursive(tag) : nullptr;
    if (node == nullptr || node->getParent() == nullptr) {
        return engine::Vec2();
    }
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

engine::Size Form::getNodeSize(int tag) const {
    const engine::Node* const node = rootNode_ != nullptr ? rootNode_->findChildByTagRecursive(tag) : nullptr;
    return node != nullptr ? node->getContentSize() : engine::Size();
}

// --- Icon decorations -----------------------------------------------------------------------

std::string Form::qualityFrameFile(int quality) {
    switch (quality) {
        case EQUIP_QUALITY_WHITE: return "res/uibag/xingnang_wupinlan_bai.png";
        case EQUIP_QUALITY_GREEN: return "res/uibag/xingnang_wupinlan_lv.png";
        case EQUIP_QUALITY_BLUE: return "res/uibag/xingnang_wupinlan_lan.png";
        case EQUIP_QUALITY_PURPLE: return "res/uibag/xingnang_wupinlan_zi.png";
        default: return "res/uibag/xingnang_wupinlan_cheng.png";
    }
}

namespace {

engine::Sprite* addQualityFrame(int quality, engine::Node* icon) {
    if (icon == nullptr) {
        return nullptr;
    }
    engine::Sprite* const frame = engine::Sprite::create(Form::qualityFrameFile(quality));
    if (frame == nullptr) {
        return nullptr;
    }
    const engine::Size& size = icon->getContentSize();
    frame->setPosition(size.width / 2.f, size.height / 2.f);
    icon->addChild(frame, -1);
    return frame;
}

}  // namespace

void Form::setSlotQualityImg(int quality, engine::Node* icon) {
    if (engine::Sprite* const frame = addQualityFrame(quality, icon)) {
        frame->setTag(kQualityFrameTag);
    }
}

void Form::setSlotQualityImg_Xingzhou(int quality, engine::Node* icon) { addQualityFrame(quality, icon); }

void Form::setEquipLevel(engine::Node* icon, int level, int plus, bool corner) {
    if (icon == nullptr) {
        return;
    }
    constexpr int kZ = 11;
    const engine::Size iconSize = icon->getContentSize();
    engine::Sprite* const badge = engine::Sprite::create("res/uiitemproperty/tankuang_xingji.png");
    if (badge != nullptr) {
        const engine::Size badgeSize = badge->getContentSize();
        const float y = iconSize.height - badgeSize.height / 2.f - (corner ? 5.f : 0.f);
        const float x = corner ? badgeSize.width / 2.f + 5.f : iconSize.width / 2.f;
        badge->setPosition(x, y);
        icon->addChild(badge, kZ);
        engine::Label* const text = engine::Label::createWithTTF(std::to_string(level), "res/font/xingjian.ttf", 18);
        if (text != nullptr) {
            text->setTextColor(engine::Color4B(255, 255, 255, 255));
            text->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            text->setPosition(badge->getPosition());
            icon->addChild(text, kZ);
        }
    }
    if (plus < 1) {
        return;
    }
    engine::Label* const plusText = engine::Label::createWithSystemFont("+" + std::to_string(plus), "Arial", 16);
    if (plusText == nullptr) {
        return;
    }
    plusText->setTextColor(engine::Color4B(0, 255, 0, 255));
    const engine::Size textSize = plusText->getContentSize();
    if (corner) {
        plusText->setPosition(iconSize.width - textSize.width, textSize.height);
    } else {
        plusText->setPosition(iconSize.width / 2.f, textSize.height / 2.f);
    }
    icon->addChild(plusText, kZ);
}

// --- Property texts -------------------------------------------------------------------------

std::string Form::getPropertyString(const std::pair<float, float>& property) {
    const int type = static_cast<int>(property.first);
    std::string text = getTabText("item" + std::to_string(type));
    text += "+";
    text += std::to_string(static_cast<int>(property.second));
    if (type == 4 || type == 5) {
        text += "%";
    }
    return text;
}

int Form::getTaozhuangCount(int setId) {
    const rapidjson::Document& equips = ConfigDataCenter::instance()->equip();
    int count = 0;
    for (int slot = 0; slot < 6; ++slot) {
        const int itemId = guiServices().wornEquipId(slot);
        if (itemId < 0) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::findRow(equips, itemId);
        if (row != nullptr && config::readInt(row, cols::TblEquip::TaozhuangID, -1) == setId) {
            ++count;
        }
    }
    return count;
}

std::string Form::getSencondPropertyString(int equipId, int prefixId, int value) {
    const rapidjson::Value* const prefix = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPrefix(), prefixId);
    if (prefix == nullptr) {
        QEL_LOGE("TblEquipValue: no row %d", prefixId);
        return std::string();
    }
    const std::string format = config::readStr(prefix, cols::TblEquipValue::TypeDesc);
    const int effectType = config::readInt(prefix, cols::TblEquipValue::EffectType);
    const std::vector<int> range = readIntList(config::readStr(prefix, cols::TblEquipValue::EffectValue));
    const int maxValue = range.size() >= 2 ? range[1] : 0;

    int base = 0;
    const rapidjson::Value* const equip = ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), equipId);
    const std::string pairs = equip != nullptr ? config::readStr(equip, cols::TblEquip::SecondProperty) : std::string();
    std::size_t start = 0;
    while (start <= pairs.size() && !pairs.empty()) {
        const std::size_t end = std::min(pairs.find('|', start), pairs.size());
        const std::vector<int> pair = readIntList(pairs.substr(start, end - start));
        if (pair.size() >= 2 && pair[1] == prefixId) {
            base = pair[0];
            break;
        }
        start = end + 1;
    }

    std::string first;
    std::string second;
    if (effectType == 1) {
        first = std::to_string(value) + "%";
        second = std::to_string(maxValue) + "%";
    } else {
        first = std::to_string(value);
        second = std::to_string(static_cast<int>(maxValue / 100.0 * base));
    }
    return qel::formatText(format, {first, second}, 63);
}

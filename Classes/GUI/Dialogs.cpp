#include "GUI/Dialogs.h"

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/UIHelper.h"
#include "Engine/UIText.h"
#include "GUI/ButtonBinding.h"

DialogBase::DialogBase(std::string textId, std::string content, const AlertHandler& handler, int windowId)
    : Form(windowId), textId_(std::move(textId)), content_(std::move(content)), handler_(handler) {}

const char* DialogBase::backgroundNameFor(const std::string& textId) {
    if (textId == textid::Dialog26) {
        return "Image_bg_level";
    }
    if (textId == textid::Dialog1) {
        return "Image_bg_huifu";
    }
    return "Image_bg";
}

bool DialogBase::init() {
    if (!Form::init()) {
        return false;
    }
    engine::Node* const root = loadLayout("uimessage.csb");
    if (root == nullptr) {
        return false;
    }
    background_ = engine::ui::seekNodeByName(root, backgroundNameFor(textId_));
    if (background_ == nullptr) {
        QEL_LOGE("uimessage.csb: no background \"%s\"", backgroundNameFor(textId_));
        return false;
    }
    background_->setVisible(true);
    QelLayout::setRelativePos(background_, background_->getPosition(), QEL_ALIGN_LEFT_BOTTOM, QEL_SCALE_NONE);

    if (auto* const text = engine::ui::seekByName<engine::ui::Text>(background_, "Text_content")) {
        text->setString(content_);
    } else {
        QEL_LOGE("uimessage.csb: no \"Text_content\" under \"%s\"", background_->getName().c_str());
    }

    engine::Node* const ok = engine::ui::seekNodeByName(background_, "Button_ok");
    engine::Node* const yes = engine::ui::seekNodeByName(background_, "Button_yes");
    engine::Node* const no = engine::ui::seekNodeByName(background_, "Button_no");
    if (ok == nullptr || yes == nullptr || no == nullptr) {
        QEL_LOGE("uimessage.csb: \"%s\" lacks one of its three buttons", background_->getName().c_str());
        return false;
    }
    const bool two = hasTwoButtons();
    ok->setVisible(!two);
    yes->setVisible(two);
    no->setVisible(two);
    if (two) {
        bindButton(yes, [this] { answerYes(); });
        bindButton(no, [this] { answerNo(); });
    } else {
        bindButton(ok, [this] { answerOk(); });
    }
    qel::QelActions::BulgeNode(background_, 0.f, 1.0f);
    return true;
}

void DialogBase::answerAtOnce(MBCLICK_TYPE click) {
    if (answered_) {
        return;
    }
    answered_ = true;
    const AlertHandler handler = handler_;
    handler.call(click);
    closeThen(nullptr);
}

void DialogBase::answerYes() {
    if (answered_) {
        return;
    }
    answered_ = true;
    closeThen([handler = handler_] { handler.call(MBCLICK_YES); });
}

void DialogBase::closeThen(std::function<void()> afterClose) {
    engine::RefPtr<Form> self(this);
    auto finish = engine::CallFunc::create([self, afterClose = std::move(afterClose)] {
        if (afterClose) {
            afterClose();
        }
        self->removeFromParentAndCleanup(true);
    });
    qel::QelActions::BulgeNodeReverse(background_, 0.f, 1.0f, finish);
}

/*
 * Builds a message box and carries its one answer to the handler. `init` picks a background by
 * text id and looks up the text and buttons below that node alone, so the same names can occur in
 * each background. The answer paths share `answered_` and end in `closeThen`; they differ in
 * whether the handler runs before or after the closing pop.
 */
#include "GUI/Dialogs.h"

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Config/TextIds.h"
#include "GUI/FormKit.h"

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
    constexpr const char* kLayout = "uimessage.csb";
    background_ = formkit::findNode(root, backgroundNameFor(textId_), kLayout);
    if (background_ == nullptr) {
        return false;
    }
    background_->setVisible(true);
    QelLayout::setRelativePos(background_, background_->getPosition(), QEL_ALIGN_LEFT_BOTTOM, QEL_SCALE_NONE);

    formkit::setText(formkit::findNode(background_, "Text_content", kLayout), content_);

    engine::Node* const ok = formkit::findNode(background_, "Button_ok", kLayout);
    engine::Node* const yes = formkit::findNode(background_, "Button_yes", kLayout);
    engine::Node* const no = formkit::findNode(background_, "Button_no", kLayout);
    // A missing button fails the box, since it could not be answered as meant; a missing
    // "Text_content" does not, because `setText` ignores null.
    if (ok == nullptr || yes == nullptr || no == nullptr) {
        return false;
    }
    const bool two = hasTwoButtons();
    ok->setVisible(!two);
    yes->setVisible(two);
    no->setVisible(two);
    if (two) {
        formkit::bindButton(yes, [this] { answerYes(); });
        formkit::bindButton(no, [this] { answerNo(); });
    } else {
        formkit::bindButton(ok, [this] { answerOk(); });
    }
    qel::QelActions::BulgeNode(background_, 0.f, 1.0f);
    return true;
}

void DialogBase::answerAtOnce(MBCLICK_TYPE click) {
    if (answered_) {
        return;
    }
    // Set before the handler runs, so an answer given from inside the handler, or by a second tap
    // during the closing pop, returns at the check above.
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
    // The handler is captured by value, so the delayed call reads no member of the box.
    closeThen([handler = handler_] { handler.call(MBCLICK_YES); });
}

void DialogBase::closeThen(std::function<void()> afterClose) {
    formkit::closeScreen(this, background_, std::move(afterClose));
}

#include "GUI/AlertHandler.h"

void AlertHandler::call(MBCLICK_TYPE click) const {
    if (function_ != nullptr) {
        function_(click, data_);
        return;
    }
    if (target_ && member_) {
        // A local copy keeps the target alive through its own callback.
        const engine::RefPtr<engine::Ref> keepAlive = target_;
        const auto member = member_;
        member(keepAlive.get(), click, data_);
    }
}

// Every message box the windows show: the text of each status a run ends
// with, and the window's own checks, as Windows-1250 bytes.
#pragma once

#include "job/run_status.h"
#include "ui/messages.h"
#include "ui/texts.h"

#include <vector>

inline std::vector<ui::Message> everyMessage() {
    using namespace ui;
    std::vector<Message> all = {
        {texts::noFileChosen, texts::error},
        {texts::passwordsDiffer, texts::passwordCheck},
        {texts::passwordUnusable, texts::passwordCheck},
        {texts::emptyPassword, texts::passwordCheck},
        {texts::tooLargeToShow, texts::fileError},
    };
    for (int status = 0; status <= static_cast<int>(kLastRunStatus); ++status) {
        JobResult result;
        result.status = static_cast<RunStatus>(status);
        if (const auto message = jobMessage(result)) {
            all.push_back(*message);
        }
    }
    return all;
}

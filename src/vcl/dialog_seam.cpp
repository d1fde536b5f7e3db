/*
 * Holds one process-wide state behind static functions: a queue of answers for file dialogs, the
 * records of what was opened, one pending act and two switches. Tests fill the queue and read the
 * records; the dialog code takes answers from the front and appends records at the back.
 * Everything stays until reset, so one test's leftovers would reach the next without it.
 */
#include "vcl/dialog_seam.h"

#include <utility>

namespace vcl {

namespace {
struct SeamState {
    std::deque<FileDialogAnswer> answers;
    std::vector<ShownBox> boxes;
    std::vector<FileDialogRun> runs;
    std::function<void()> runAct;
    bool unattended = false;
    bool answersInRealDialogs = false;
};

// Made on the first call, so it is ready even when used while other globals are still being set
// up.
SeamState& state() {
    static SeamState seam;
    return seam;
}
} // namespace

void DialogSeam::answerNextFileDialog(const String& fileName, int filterIndex) {
    state().answers.push_back({true, fileName, filterIndex});
}

void DialogSeam::cancelNextFileDialog() {
    // A default answer is unconfirmed. It takes its own place in the queue, so cancels and
    // confirmed names come out in the order they were queued.
    state().answers.push_back({});
}

size_t DialogSeam::pendingFileDialogAnswers() {
    return state().answers.size();
}

const std::vector<ShownBox>& DialogSeam::boxes() {
    return state().boxes;
}

const std::vector<FileDialogRun>& DialogSeam::fileDialogRuns() {
    return state().runs;
}

void DialogSeam::setUnattended(bool unattended) {
    state().unattended = unattended;
}

bool DialogSeam::unattended() {
    return state().unattended;
}

void DialogSeam::setAnswersInRealDialogs(bool inRealDialogs) {
    state().answersInRealDialogs = inRealDialogs;
}

bool DialogSeam::answersInRealDialogs() {
    return state().answersInRealDialogs;
}

void DialogSeam::actDuringNextRun(std::function<void()> act) {
    // There is one slot: a second act queued before a run takes it replaces the first.
    state().runAct = std::move(act);
}

std::function<void()> DialogSeam::takeRunAct() {
    // The exchange leaves the slot empty, so an act is handed out once.
    return std::exchange(state().runAct, nullptr);
}

void DialogSeam::reset() {
    state() = SeamState{};
}

std::optional<FileDialogAnswer> DialogSeam::takeFileDialogAnswer() {
    auto& answers = state().answers;
    if (answers.empty()) {
        // No value means nothing was queued, which callers must tell apart from a queued cancel.
        return std::nullopt;
    }
    // Copied out first, because pop_front destroys the element.
    FileDialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void DialogSeam::recordBox(ShownBox box) {
    state().boxes.push_back(std::move(box));
}

void DialogSeam::recordFileDialog(FileDialogRun run) {
    state().runs.push_back(std::move(run));
}

void DialogSeam::noteOnScreen(std::string text, std::string caption) {
    auto& boxes = state().boxes;
    if (boxes.empty()) {
        return;
    }
    boxes.back().onScreenText = std::move(text);
    boxes.back().onScreenCaption = std::move(caption);
}

} // namespace vcl

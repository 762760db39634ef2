#include "ide/editor/kest/assist/CompletionRequest.h"

#include "ide/language/ClangInterface.h"

namespace {
// One request runs in the process at a time; its unit is reparsed by the next request.
// process-wide: one completion request runs in the process at a time
uint32_t runningUnit = 0;
// The service that issued it: a unit of a service that has gone is forgotten, never disposed.
// process-wide: belongs with the running request above
ClangInterface *unitService = nullptr;
}

ClangInterface *editorClangService()
{
    return isClangSupported() ? clangService : nullptr;
}

CompletionRequest::CompletionRequest(QTimer *timer, QObject *parent)
    : QObject(parent), timer_(timer ? timer : new QTimer(this))
{
    timer_->setInterval(PollInterval);
    timer_->setSingleShot(false);
    if (!timer) {
        connect(timer_, &QTimer::timeout, this, [this] {
            if (poll())
                emit answered();
        });
    }
}

bool CompletionRequest::start(ClangInterface &clang, const QStringList &arguments,
                              const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &fileName,
                              int line, int column, const QString &prefix, bool memberContext, bool includeMacros)
{
    timer_->stop();
    if (arguments.isEmpty())
        return false;
    if (unitService != &clang)
        runningUnit = 0;
    unitService = &clang;
    runningUnit = clang.parseTranslationUnit(runningUnit, unsavedFiles, unsavedCount, arguments, true, false);
    if (!runningUnit)
        return false;
    clang_ = &clang;
    clang.startCodeCompletion(runningUnit, fileName, line, column, unsavedFiles, unsavedCount, prefix, memberContext,
                              includeMacros);
    timer_->start(PollInterval);
    return true;
}

bool CompletionRequest::poll()
{
    // The service may have been replaced or closed since the request started.
    if (!clang_ || clang_ != editorClangService()) {
        timer_->stop();
        clang_ = nullptr;
        return true;
    }
    if (clang_->completionPending())
        return false;
    timer_->stop();
    return true;
}

void CompletionRequest::disposeUnit(ClangInterface *clang)
{
    if (clang && runningUnit && clang == unitService)
        clang->disposeTranslationUnit(runningUnit);
    runningUnit = 0;
}

uint32_t CompletionRequest::unit()
{
    return runningUnit;
}

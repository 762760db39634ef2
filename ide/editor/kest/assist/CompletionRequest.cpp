#include "ide/editor/kest/assist/CompletionRequest.h"

#include "ide/language/ClangInterface.h"

ClangInterface *editorClangService()
{
    return isClangSupported() ? clangService() : nullptr;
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
    clang.completionUnit =
        clang.parseTranslationUnit(clang.completionUnit, unsavedFiles, unsavedCount, arguments, true, false);
    if (!clang.completionUnit)
        return false;
    clang_ = &clang;
    clang.startCodeCompletion(clang.completionUnit, fileName, line, column, unsavedFiles, unsavedCount, prefix, memberContext,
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
    if (!clang || !clang->completionUnit)
        return;
    clang->disposeTranslationUnit(clang->completionUnit);
    clang->completionUnit = 0;
}

uint32_t CompletionRequest::unit(const ClangInterface *clang) { return clang ? clang->completionUnit : 0; }

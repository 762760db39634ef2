#include "CommandsTestSupport.h"

namespace {
MessageCatcher *current = nullptr;
QtMessageHandler previous = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!current)
        return;
    if (type == QtDebugMsg)
        current->debugs << text;
    else if (type == QtWarningMsg)
        current->warnings << text;
}
} // namespace

MessageCatcher::MessageCatcher()
{
    current = this;
    previous = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher()
{
    qInstallMessageHandler(previous);
    current = nullptr;
}

// What the flavours' command-line tests share: a core application for the project model and a
// builder that records the steps and commands it is handed instead of running them.
#pragma once

#include "project/build/Builder.h"

#include <QCoreApplication>
#include <QStringList>

inline void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "hostflavours_tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

class ListBuilder : public Builder {
public:
    void beginStep(ProjectElement *, const QString &text, const QString &, int) override { log.append(text); }
    void endStep(ProjectElement *, const QString &) override { log.append(QStringLiteral("end")); }
    void runCommand(const QString &, const QStringList &arguments, const QString &) override
    {
        log.append(arguments.join(u' '));
    }
    void logError(const QString &text) override { log.append(QStringLiteral("error ") + text); }
    QStringList log;
};

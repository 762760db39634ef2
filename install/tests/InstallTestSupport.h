// What the installer tests share: a prompter that records each question and answers from a
// list, and a macro registry installed as the process's prompter target for one test.
#pragma once

#include "install/InstallPrompts.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <deque>
#include <functional>

struct AskedQuestion {
    QString heading;
    QString text;
    int buttons = 0;
    int defaultButton = 0;
};

class RecordingPrompter : public InstallPrompter {
public:
    RecordingPrompter() { setInstallPrompter(this); }
    ~RecordingPrompter() override { setInstallPrompter(nullptr); }

    int ask(const QString &heading, const QString &text, int buttons, int defaultButton) override
    {
        asked.append({heading, text, buttons, defaultButton});
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool locate(QString &path) override
    {
        located.append(path);
        return locator ? locator(path) : false;
    }

    std::deque<int> answers;
    QList<AskedQuestion> asked;
    QStringList located;
    std::function<bool(QString &)> locator;
};

// The application engine needs an event loop for its run; nothing more.
inline QCoreApplication &installTestApp()
{
    static int argc = 1;
    static char name[] = "installer_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

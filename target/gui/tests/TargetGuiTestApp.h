// The one application object of the targets window tests, and the hosts and targets they share.
#pragma once

#include "target/TargetInterface.h"
#include "target/gui/TargetWindowHost.h"
#include "target/testsupport/FakeTarget.h"
#include "testing/TestFonts.h"

#include <QApplication>
#include <QStringList>

#include <string>
#include <vector>

// Never destroyed: at exit its destructor would meet the toolkit's statics already gone.
inline QApplication &targetGuiTestApp()
{
    static int argc = 1;
    static char name[] = "targetgui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *made = new QApplication(argc, argv);
        chooseTestFonts();
        return made;
    }();
    return *app;
}

// Connects a target directly, as the embedded flavour's main window will; records the rest.
class DirectTargetHost : public TargetWindowHost {
public:
    bool connectsTargets() const override { return true; }
    void connectTargetInterface(TargetInterface *target, ProjectElement *, const QString &) override
    {
        if (current && current->isConnected())
            current->disconnect();
        current = target;
        if (target)
            target->connect(target->connection(), false);
    }
    TargetInterface *currentTarget() const override { return current; }
    void setTargetInUse(TargetInterface *target) override { current = target; }
    bool isDebugging() const override { return debugging; }
    ProjectElement *activeProject() const override { return project; }
    QString activeConfiguration() const override { return QStringLiteral("Debug"); }
    QString activeOutputFile() const override { return outputFile; }
    void showTargetLog(bool) override {}
    void downloadLoadFile(LoadFileInterface *, const QString &path) override { loaded << QStringLiteral("download ") + path; }
    void verifyLoadFile(LoadFileInterface *, const QString &path) override { loaded << QStringLiteral("verify ") + path; }
    void invalidateMemoryWindows() override { ++invalidations; }
    void setJtagChainPadding(int, int preIr, int postIr, int preDr, int postDr) override
    {
        padding = {preIr, postIr, preDr, postDr};
    }
    void displayError(const QString &message) override { errors << message; }

    TargetInterface *current = nullptr;
    bool debugging = false;
    ProjectElement *project = nullptr;
    QString outputFile;
    int invalidations = 0;
    std::vector<int> padding;
    QStringList errors;
    QStringList loaded;
};

// A fake target whose presence, blank state and range work the tests choose and watch.
class WatchedTarget : public FakeTarget {
public:
    explicit WatchedTarget(unsigned capabilities = 0x2BF, std::vector<std::string> *presenceLog = nullptr)
        : FakeTarget(nullptr, QStringLiteral("Fake Target"), capabilities), m_presenceLog(presenceLog)
    {
    }
    int presentCount() override
    {
        if (m_presenceLog)
            m_presenceLog->push_back(name().toStdString());
        return present;
    }
    bool blankCheck() override { return blank; }
    QStringList memoryRegionNames() override { return regions; }
    void eraseRange(TargetMemoryInterface *, TargetAddressRanges &, uint32_t start, uint32_t size) override
    {
        erased.push_back({start, size});
    }

    int present = 0;
    bool blank = true;
    QStringList regions;
    std::vector<std::pair<uint32_t, uint32_t>> erased;

private:
    std::vector<std::string> *m_presenceLog;
};

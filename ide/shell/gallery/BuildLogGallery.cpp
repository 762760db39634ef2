// buildloggallery: the main window after a real build of the two-project sample solution with
// the suite's own tools, the build log in the bottom dock group and the counts in the status
// bar, with a job still running below it, for looking at it and for screenshots.
#include "GallerySolution.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestListView.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <memory>

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    const QTemporaryDir &home = gallery.home;

    GallerySolution solution(home, "blinklib", "blinklib.kxp",
                             {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"});
    auto window = std::make_unique<TestKestWindow>();
    showGalleryWindow(*window, solution.project("Blink"), 1100, 700);
    BuildLog *log = window->buildController().buildLog();
    window->furniture().sites.bottomGroup->addWidget(log, WindowGroup::Active);
    log->show();
    gallery.settings().findSetting(QStringLiteral("Environment/Build/Show Command Lines"))->setValue(true);
    window->build(0);
    for (int i = 0; i < log->listView()->topLevelItemCount(); ++i)
        log->listView()->topLevelItem(i)->setExpanded(true);
    // A job still running below the finished build: its progress bar, the estimate and the
    // running icon.
    BuildLogItem *running = log->beginGroup(nullptr, QStringLiteral("Programming 'Blink.hex'"),
                                            BuildLogItem::Timed | BuildLogItem::UnitBytes);
    running->setStartTime(QDateTime::currentDateTime().addMSecs(-2600));
    running->setProgressTotal(8192);
    running->setProgress(3072);
    log->addMessage(0, running, QStringLiteral("Erasing main memory"), BuildLogItem::CompletedAtOnce);
    log->addMessage(0, running, QStringLiteral("Idle"), 0);

    const int status = gallery.run(window.get());
    window.reset();
    return status;
}

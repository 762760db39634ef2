#include "ide/shell/StatusController.h"

#include "core/ProductIdentity.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLabel.h"
#include "kit/KestStatusBar.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStyle>

namespace {

QPixmap statusMessageIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

} // namespace

StatusController::StatusController(std::unique_ptr<Host> host, const ShellContext &context)
    : hostObject(std::move(host)), host(*hostObject), context(context)
{
}

StatusController::~StatusController() = default;

// --- Toggles -------------------------------------------------------------------------------------

void StatusController::flipSetting(int id)
{
    if (PropertyValue *value = context.setting(id))
        value->setValue(!value->toBool());
}

void StatusController::storeSetting(int id, bool on)
{
    if (PropertyValue *value = context.setting(id))
        value->setValue(on);
}

void StatusController::copyStatusBarMessage()
{
    KestStatusBar *statusBar = host.statusBar();
    if (!statusBar)
        return;
    const QString text = statusBar->currentMessage().isEmpty() ? statusBar->specialText() : statusBar->currentMessage();
    QApplication::clipboard()->setText(text);
}

// --- Fields --------------------------------------------------------------------------------------

void StatusController::setBuildErrorCounts(int errorCount, int warningCount, int noteCount)
{
    errors = errorCount;
    warnings = warningCount;
    notes = noteCount;
    TextIconLabel *field = host.buildCountsField();
    if (!field)
        return;
    if (errors || warnings) {
        field->setText(0, QStringLiteral(" %1 ").arg(errors));
        field->setPixmap(0, statusMessageIcon(QStyle::SP_MessageBoxCritical));
        field->setText(1, warnings ? QStringLiteral(" %1 ").arg(warnings) : QString());
        field->setPixmap(1, warnings ? statusMessageIcon(QStyle::SP_MessageBoxWarning) : QPixmap());
    } else {
        field->setText(0, QString());
        field->setPixmap(0, QPixmap());
        field->setText(1, QString());
        field->setPixmap(1, QPixmap());
    }
    field->setText(2, notes ? QStringLiteral(" %1 ").arg(notes) : QString());
    field->setPixmap(2, notes ? statusMessageIcon(QStyle::SP_MessageBoxInformation) : QPixmap());
    if (!errors && !warnings && !notes) {
        field->setPixmap(0, commandIcon(QStringLiteral("build-solution")));
        if (ideState == DockHost::Building)
            field->setText(0, QStringLiteral(" Building "));
    }
}

void StatusController::stateEntered(int state)
{
    if (state == DockHost::Building) {
        setBuildErrorCounts(0, 0, 0);
    } else if (errors + warnings + notes == 0) {
        if (TextIconLabel *field = host.buildCountsField()) {
            field->setPixmap(0, commandIcon(QStringLiteral("build-solution")));
            field->setText(0, buildRan ? QStringLiteral(" Built OK ") : QString());
        }
    }
}

void StatusController::showState(int state)
{
    TextIconLabel *field = host.stateField();
    if (!field)
        return;
    switch (state) {
    case DockHost::Building:
        break;
    case DockHost::Running:
        field->setToolTip(QString());
        field->setPixmap(0, commandIcon(QStringLiteral("go")));
        field->setToolTip(QStringLiteral("Running"));
        blinkPhase = true;
        break;
    case DockHost::Stopped:
        if (!host.isAutoStepping())
            field->setPixmap(0, commandIcon(QStringLiteral("break")));
        field->setToolTip(QStringLiteral("Stopped"));
        break;
    default:
        field->setPixmap(0, commandIcon(host.isTargetConnected() ? QStringLiteral("attach") : QStringLiteral("stop")));
        field->setToolTip(QStringLiteral("Idle"));
        break;
    }
}

void StatusController::periodicTick(const QDateTime &now)
{
    if (ideState == DockHost::Running)
        if (TextIconLabel *field = host.stateField()) {
            field->setPixmap(0, commandIcon(blinkPhase ? QStringLiteral("go") : QStringLiteral("stop")));
            blinkPhase = !blinkPhase;
        }
    QLabel *clock = host.clockField();
    if (!clock)
        return;
    const QTime time = now.time();
    const QString text = QString::asprintf("%02d:%02d", time.hour(), time.minute());
    if (clock->text() != text)
        clock->setText(text);
    const QDate date = now.date();
    if (date != clockDate) {
        clockDate = date;
        const QLocale locale;
        clock->setToolTip(QStringLiteral("%1 %2 %3 %4")
                              .arg(locale.dayName(date.dayOfWeek(), QLocale::LongFormat))
                              .arg(date.day())
                              .arg(locale.monthName(date.month(), QLocale::LongFormat))
                              .arg(date.year()));
    }
}

// --- Caption -------------------------------------------------------------------------------------

QString StatusController::caption() const
{
    QString caption = productTitle();
    if (ProjectSystem *system = context.projectSystem(); system && system->hasSolution()) {
        const QString name = context.settingOn(QStringLiteral("Environment/General/Title Bar/Show Full Solution Path"), false)
                                 ? system->solutionFilePath()
                                 : system->elementDisplayName(system->root());
        caption = name + QStringLiteral(" - ") + caption;
    }
    const int state = ideState;
    if (state == DockHost::Building)
        caption += QStringLiteral(" (Building)");
    else if ((state == DockHost::Running || state == DockHost::Stopped) && host.isAutoStepping())
        caption += QStringLiteral(" (Stepping)");
    else if (state == DockHost::Running)
        caption += QStringLiteral(" (Running)");
    else if (state == DockHost::Stopped)
        caption += QStringLiteral(" (Stopped)");
    return caption;
}

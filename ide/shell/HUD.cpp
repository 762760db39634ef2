#include "ide/shell/HUD.h"

#include "ide/shell/DockHost.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/Layout.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KitHost.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString &internalText()
{
    static const QString text = QStringLiteral("(Internal)");
    return text;
}

// Start-up, a restored list or a shutdown: the application is going away when the toolkit is or
// when the main window's host says so.
bool closingDown(const QWidget *mainWindow)
{
    if (QCoreApplication::closingDown())
        return true;
    DockHost *host = mainWindow ? dynamic_cast<DockHost *>(const_cast<QWidget *>(mainWindow)) : nullptr;
    return host && host->closingDown();
}

} // namespace

HUD::HUD(QWidget *mainWindow, const QUuid &uuid) : QFrame(mainWindow, Qt::Tool), m_uuid(uuid), m_mainWindow(mainWindow)
{
    const QString name = QStringLiteral("HUD ") + uuid.toString(QUuid::WithBraces);
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString());

    m_geometrySetting = internalLayoutSetting(
        new PropertyClass(QStringLiteral("Environment/") + name + QStringLiteral("/Geometry"), PropertyClass::String,
                          internalText(), internalText(), internalText(), internalText(), QString()));
    // An empty or unparsable text gives the null rectangle, which leaves the default geometry.
    if (const QRect stored = m_geometrySetting->toRect(); !stored.isNull())
        setGeometry(stored);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new KestSplitter({0.33f, 0.33f, 0.33f}, Qt::Horizontal, this, name + QStringLiteral(" Splitter"));
    layout->addWidget(m_splitter);
    m_splitter->show();
    m_leftGroup = new WindowGroup(m_splitter, name + QStringLiteral(" Left"));
    m_middleGroup = new WindowGroup(m_splitter, name + QStringLiteral(" Middle"));
    m_rightGroup = new WindowGroup(m_splitter, name + QStringLiteral(" Right"));
    for (WindowGroup *group : {m_leftGroup, m_middleGroup, m_rightGroup}) {
        m_splitter->addWidget(group);
        group->hide();
    }
    saveHUDList(mainWindow);
    // The last group hidden hides the HUD, which the perspective then remembers.
    connect(m_splitter, &KestSplitter::allWidgetsHidden, this, &QWidget::hide);
}

HUD::~HUD()
{
    // At shutdown the HUD stays listed with its visibility, so it comes back as it was; the
    // settings are written after the windows have gone.
    if (closingDown(m_mainWindow))
        return;
    saveHUDList(m_mainWindow, this);
    for (const QPointer<EnvironmentPropertyValue> &value : std::as_const(m_perspectiveSettings))
        if (value && value->settings())
            value->settings()->removeStoredValue(value);
}

HUD *HUD::newHUD(QWidget *mainWindow)
{
    auto *hud = new HUD(mainWindow, QUuid::createUuid());
    hud->hide();
    return hud;
}

QList<HUD *> HUD::allHUDs(const QWidget *owner)
{
    return owner ? owner->findChildren<HUD *>(Qt::FindDirectChildrenOnly) : QList<HUD *>();
}

void HUD::saveHUDList(const QWidget *owner, const HUD *without)
{
    QStringList uuids;
    for (HUD *hud : allHUDs(owner))
        if (hud != without)
            uuids.append(hud->uuid().toString(QUuid::WithBraces));
    if (EnvironmentSettings *settings = layoutSettings())
        if (EnvironmentPropertyValue *list = settings->setting(EnvironmentSettings::HUDList))
            list->setValue(uuids);
}

QString HUD::currentPerspective() const
{
    return kitCurrentPerspective(m_mainWindow ? static_cast<QObject *>(m_mainWindow.data()) : this);
}

EnvironmentPropertyValue *HUD::perspectiveVisibility(const QString &perspective)
{
    QPointer<EnvironmentPropertyValue> &slot = m_perspectiveSettings[perspective];
    if (!slot)
        slot = internalLayoutSetting(new PropertyClass(QStringLiteral("Environment/") + objectName()
                                                           + QStringLiteral("/Perspectives/") + perspective,
                                                       internalText(), internalText(), internalText(), internalText(),
                                                       false));
    return slot;
}

void HUD::setVisible(bool visible)
{
    // Once the main window has closed, the toolkit closes the windows left at its quit: the
    // HUD goes with the main window and keeps what it was in the perspective.
    const bool withMain = m_mainWindow && !m_mainWindow->isVisible();
    if (!m_applying && !withMain && !closingDown(m_mainWindow)) {
        const QString perspective = currentPerspective();
        if (!perspective.isEmpty())
            perspectiveVisibility(perspective)->setValue(visible);
    }
    QFrame::setVisible(visible);
}

void HUD::applyPerspective(const QString &perspective)
{
    m_applying = true;
    bool holds = false;
    for (WindowGroup *group : {m_leftGroup, m_middleGroup, m_rightGroup}) {
        group->applyPerspective(perspective);
        holds = holds || !group->openWindows().isEmpty();
    }
    if (holds && perspectiveVisibility(perspective)->toBool()) {
        m_splitter->show();
        show();
    } else {
        hide();
    }
    m_applying = false;
}

bool HUD::isUsedInPerspective(const QString &perspective) const
{
    return hostsInPerspective(m_leftGroup, perspective) || hostsInPerspective(m_middleGroup, perspective)
        || hostsInPerspective(m_rightGroup, perspective);
}

void HUD::storeGeometry()
{
    const QRect frame = geometry();
    m_geometrySetting->setValue(
        QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
}

void HUD::moveEvent(QMoveEvent *event)
{
    storeGeometry();
    QFrame::moveEvent(event);
}

void HUD::resizeEvent(QResizeEvent *event)
{
    storeGeometry();
    QFrame::resizeEvent(event);
}

void HUD::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_mainWindow)
            m_mainWindow->activateWindow();
        event->accept();
        return;
    }
    event->ignore();
}

#include "ide/commands/KestComboAction.h"

#include "ide/commands/LivePointers.h"

#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"

#include <QSignalBlocker>
#include <QToolBar>

KestComboAction::KestComboAction(const QString &text, const QString &menuText, const QKeySequence &accel,
                                 QObject *parent, const QString &name)
    : KestAction(text, menuText, accel, parent, name, false)
{
    init();
}

KestComboAction::KestComboAction(QObject *parent, const QString &name) : KestAction(parent, name, false)
{
    init();
}

KestComboAction::~KestComboAction()
{
    delete m_master;
}

void KestComboAction::init()
{
    m_master = createCombo(nullptr, QString());
    m_master->hide();
}

KestComboBox *KestComboAction::createCombo(QWidget *parent, const QString &name)
{
    auto *box = new KestComboBox(parent, name);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(m_comboWidth);
    box->hide();
    box->setToolTip(toolTip());
    if (m_master) {
        const QSignalBlocker blocker(box);
        for (int i = 0; i < m_master->count(); ++i)
            box->addItem(icon(), m_master->itemText(i));
        box->setCurrentIndex(m_master->currentIndex());
        box->setDescription(m_master->description());
        box->setEmptyText(m_master->emptyText(), m_master->emptyTextLook());
    }
    m_combos.append(box);
    connect(box, &QObject::destroyed, this, &KestComboAction::comboDestroyed);
    return box;
}

bool KestComboAction::addTo(QWidget *container)
{
    auto *strip = qobject_cast<WidgetStrip *>(container);
    auto *toolbar = qobject_cast<QToolBar *>(container);
    if (!strip && !toolbar)
        return false;
    KestComboBox *box = createCombo(container, objectName() + QLatin1String(":flat"));
    connect(box, qOverload<int>(&QComboBox::activated), this, &KestComboAction::activated);
    if (strip) {
        strip->addWidget(box, m_stretch);
    } else {
        // A toolbar shows its widgets through the holding action, which takes its visibility
        // from the box as it is handed over: a new box is still hidden.
        toolbar->addWidget(box)->setVisible(isVisible());
    }
    box->show();
    return true;
}

QList<KestComboBox *> KestComboAction::combos() const
{
    return livePointers(m_combos);
}

void KestComboAction::setToolTip(const QString &tip)
{
    KestAction::setToolTip(tip);
    for (KestComboBox *box : combos()) {
        box->setToolTip(QString());
        box->setToolTip(tip);
    }
}

void KestComboAction::clear()
{
    for (KestComboBox *box : combos()) {
        const QSignalBlocker blocker(box);
        box->clear();
    }
}

void KestComboAction::insertItem(const QString &text)
{
    for (KestComboBox *box : combos())
        box->addItem(icon(), text);
}

void KestComboAction::setCurrentItem(int index)
{
    for (KestComboBox *box : combos()) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(index);
    }
}

int KestComboAction::count() const
{
    return m_master ? m_master->count() : 0;
}

int KestComboAction::currentItem() const
{
    return m_master ? m_master->currentIndex() : -1;
}

void KestComboAction::setEmptyText(const QString &text)
{
    for (KestComboBox *box : combos())
        box->setEmptyText(text);
}

void KestComboAction::setEmptyText(const QString &text, const KestLinearGradient &look)
{
    for (KestComboBox *box : combos())
        box->setEmptyText(text, look);
}

void KestComboAction::setDescription(const QString &text)
{
    for (KestComboBox *box : combos())
        box->setDescription(text);
}

void KestComboAction::setVisible(bool visible)
{
    QAction::setVisible(visible);
    for (KestComboBox *box : combos()) {
        // In a toolbar the holding action decides: a box hidden on its own comes back with the
        // toolbar's next layout.
        if (auto *toolbar = qobject_cast<QToolBar *>(box->parentWidget())) {
            for (QAction *holder : toolbar->actions())
                if (toolbar->widgetForAction(holder) == box)
                    holder->setVisible(visible);
        }
        box->setVisible(visible && box != m_master);
    }
}

void KestComboAction::comboDestroyed()
{
    m_combos.removeIf([](const QPointer<KestComboBox> &box) { return box.isNull(); });
}

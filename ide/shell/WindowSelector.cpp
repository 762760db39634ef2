#include "ide/shell/WindowSelector.h"

#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/Edit.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/FileFilterRegistry.h"
#include "ide/shell/PathAbbreviation.h"
#include "kit/KestLinearGradient.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QString WindowSelector::fileTypeText(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix();
    QString best;
    qsizetype fewest = -1;
    for (const QString &filter : FileFilterRegistry::instance().filters()) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        if (parts.size() < 2)
            continue;
        const QStringList extensions = parts.at(1).split(QLatin1Char(';'));
        if (!extensions.contains(extension))
            continue;
        if (fewest < 0 || extensions.size() < fewest) {
            fewest = extensions.size();
            best = parts.at(0);
        }
    }
    if (fewest < 0)
        return QStringLiteral(".%1 File").arg(extension);
    return best.replace(QStringLiteral(" Files"), QStringLiteral(" File"));
}

WindowSelector::WindowSelector(QWidget *parent, const QString &name, int step)
    : KestFrame(parent, name, Qt::Popup | Qt::FramelessWindowHint)
{
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(400, 200);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_caption = new QLabel(QStringLiteral("No documents"), this);
    m_caption->setObjectName(QStringLiteral("window-selector-caption"));
    m_caption->setFixedHeight(50);
    m_caption->setIndent(10);
    QFont bigger = m_caption->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    bigger.setBold(true);
    m_caption->setFont(bigger);
    m_caption->setAutoFillBackground(true);
    QPalette captionPalette = m_caption->palette();
    captionPalette.setBrush(QPalette::Window, KestLinearGradient(44).gradientPixmap(1, 50));
    m_caption->setPalette(captionPalette);
    layout->addWidget(m_caption);
    layout->addSpacing(3);

    const QList<QWidget *> windows = dockHostOf(this)->openWindows();
    const qsizetype count = windows.size();
    m_rows = count >= 12 ? 15 : (count % 3 != 0 ? 4 : 3);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    auto *gridBox = new QVBoxLayout;
    m_grid = new QGridLayout;
    m_grid->setSpacing(2);
    gridBox->addLayout(m_grid);
    gridBox->addStretch(100);
    row->addLayout(gridBox);
    row->addStretch(100);
    layout->addLayout(row);
    layout->addSpacing(10);
    layout->addStretch(1);

    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Mid);
    layout->addWidget(line);

    auto *info = new QFrame(this);
    info->setObjectName(QStringLiteral("window-selector-info-frame"));
    info->setFrameStyle(QFrame::NoFrame);
    info->setAutoFillBackground(true);
    info->setBackgroundRole(QPalette::Base);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(6, 6, 6, 6);
    infoLayout->setSpacing(4);
    m_path = new QLabel(info);
    m_type = new QLabel(info);
    infoLayout->addWidget(m_path);
    infoLayout->addWidget(m_type);
    layout->addWidget(info);
    layout->addStretch(100);

    for (qsizetype i = 0; i < count; ++i) {
        QWidget *window = windows.at(i);
        auto *button = new QToolButton(this);
        button->setText(window->windowTitle());
        const QIcon icon = window->windowIcon();
        button->setIcon(icon.isNull() ? commandIconSet(QStringLiteral("new-blank-file")) : icon);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &WindowSelector::switchFocus);
        m_grid->addWidget(button, int(i % m_rows), int(i / m_rows));
        m_buttons.append(button);
        m_windows.insert(button, window);
    }
    if (!m_buttons.isEmpty()) {
        m_selected = int((count + step) % count);
        if (m_selected < 0)
            m_selected += int(count);
        m_buttons.at(m_selected)->setChecked(true);
    }
    updateInfoFrame();
}

WindowSelector::~WindowSelector()
{
    if (m_loop)
        m_loop->exit();
}

int WindowSelector::columns() const
{
    return m_buttons.isEmpty() ? 0 : int((m_buttons.size() + m_rows - 1) / m_rows);
}

QWidget *WindowSelector::selectedWindow() const
{
    return m_buttons.isEmpty() ? nullptr : m_windows.value(m_buttons.at(m_selected));
}

void WindowSelector::select(int index)
{
    m_buttons.at(m_selected)->setChecked(false);
    m_selected = index;
    m_buttons.at(m_selected)->setChecked(true);
}

void WindowSelector::exec()
{
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<WindowSelector> self(this);
    show();
    QEventLoop loop;
    m_loop = &loop;
    if (isVisible())
        loop.exec();
    if (!self)
        return;
    m_loop = nullptr;
    if (deleteOnClose)
        deleteLater();
}

void WindowSelector::setVisible(bool visible)
{
    if (!visible && m_loop)
        m_loop->exit();
    KestFrame::setVisible(visible);
}

void WindowSelector::keyPressEvent(QKeyEvent *event)
{
    if (m_buttons.isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    const int count = int(m_buttons.size());
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)))
        select((m_selected - 1 + count) % count);
    else if (event->key() == Qt::Key_Tab)
        select((m_selected + 1) % count);
    updateInfoFrame();
}

void WindowSelector::keyReleaseEvent(QKeyEvent *event)
{
    Qt::KeyboardModifiers still = event->modifiers();
    // The released key itself no longer counts as held.
    if (event->key() == Qt::Key_Control)
        still &= ~Qt::ControlModifier;
    else if (event->key() == Qt::Key_Alt)
        still &= ~Qt::AltModifier;
    else if (event->key() == Qt::Key_Meta)
        still &= ~Qt::MetaModifier;
    if (still & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    QPointer<QWidget> window = selectedWindow();
    hide();
    if (window)
        dockHostOf(this)->focusWindow(window);
}

void WindowSelector::showEvent(QShowEvent *event)
{
    KestFrame::showEvent(event);
    if (QWidget *parent = parentWidget()) {
        const QRect area = parent->window()->geometry();
        move(area.center() - rect().center());
    }
}

void WindowSelector::switchFocus()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    QPointer<QWidget> window = m_windows.value(button);
    if (!window)
        return;
    hide();
    dockHostOf(this)->focusWindow(window);
}

void WindowSelector::updateInfoFrame()
{
    QWidget *window = selectedWindow();
    if (!window)
        return;
    m_caption->setText(window->windowTitle());
    Edit *edit = dynamic_cast<Edit *>(window);
    if (!edit) {
        m_path->clear();
        m_type->clear();
        return;
    }
    const QString path = edit->fileName().path();
    m_path->setText(abbreviatePath(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), 40));
    m_type->setText(fileTypeText(path));
}

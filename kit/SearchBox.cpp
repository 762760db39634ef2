#include "kit/SearchBox.h"

#include "kit/KestLineEdit.h"
#include "kit/KitText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

SearchBox::SearchBox(QWidget *parent, const QString &name, int buttonMode) : KestFrame(parent, name)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFrameColor(palette().color(QPalette::Mid));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_edit = new KestLineEdit(this, name.isEmpty() ? QString() : name + QStringLiteral("-field"));
    m_edit->setFrame(false);
    layout->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clear-toolbutton-no-background"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    layout->addWidget(m_clear);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    if (!name.isEmpty()) {
        const QString hint = kitText(kitTextName(name) + QStringLiteral(".description"));
        if (!hint.isEmpty())
            setHintText(hint);
    }
    connect(m_edit, &QLineEdit::textChanged, this, &SearchBox::textChanged);
    connect(m_edit, &KestLineEdit::badgeClicked, this, &SearchBox::badgeClicked);
    setButtonMode(buttonMode);
}

void SearchBox::setButtonMode(int mode)
{
    m_buttonMode = mode;
    disconnect(m_clear, &QToolButton::clicked, this, nullptr);
    switch (mode) {
    case CloseButton:
        connect(m_clear, &QToolButton::clicked, this, &SearchBox::closeClicked);
        m_clear->setToolTip(tr("Close"));
        break;
    case ClearButton:
        connect(m_clear, &QToolButton::clicked, this, &SearchBox::clearAndFocus);
        m_clear->setToolTip(tr("Clear"));
        break;
    case CancelButton:
        connect(m_clear, &QToolButton::clicked, this, &SearchBox::cancelClicked);
        m_clear->setToolTip(tr("Cancel"));
        break;
    default:
        break;
    }
    textChanged(m_edit->text());
}

void SearchBox::setTargetList(QWidget *list, bool forwardReturn)
{
    m_targetList = list;
    m_forwardReturn = forwardReturn;
}

void SearchBox::setHintText(const QString &text) { m_edit->setDescription(text); }
void SearchBox::setBadgeText(const QString &text) { m_edit->setBadge(text); }
void SearchBox::setBadge(const QString &text, const KestLinearGradient &gradient) { m_edit->setBadge(text, gradient); }

void SearchBox::clearAndFocus()
{
    m_edit->clear();
    m_edit->setFocus();
}

void SearchBox::textChanged(const QString &text)
{
    m_clear->setVisible(m_buttonMode != NoButton && (!text.isEmpty() || m_buttonMode != ClearButton));
}

bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return KestFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && m_escapeMode != EscapeIgnored) {
        if (m_escapeMode == EscapeClears)
            m_edit->clear();
        else if (m_escapeMode == EscapeCloses)
            emit closeClicked();
        else if (m_escapeMode == EscapeClearsThenCloses) {
            if (m_edit->text().simplified().isEmpty())
                emit closeClicked();
            else
                m_edit->clear();
        }
        return true;
    }
    if (!m_targetList)
        return false;
    const int code = key->key();
    if (key->modifiers() == Qt::ControlModifier
        && (code == Qt::Key_Home || code == Qt::Key_End || code == Qt::Key_Up || code == Qt::Key_Down)) {
        QKeyEvent plain(event->type(), code, Qt::NoModifier, key->text(), key->isAutoRepeat(), key->count());
        QApplication::sendEvent(m_targetList, &plain);
    }
    const bool navigation = code == Qt::Key_Up || code == Qt::Key_Down || code == Qt::Key_PageUp || code == Qt::Key_PageDown;
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    if (navigation || (enter && m_forwardReturn)) {
        QKeyEvent copy(event->type(), code, key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QApplication::sendEvent(m_targetList, &copy);
        return true;
    }
    return false;
}

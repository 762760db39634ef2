#include "kit/SearchBox.h"

#include "kit/KestLineEdit.h"
#include "kit/KitText.h"

#include <QBoxLayout>
#include <QStyle>
#include <QToolButton>

SearchBox::SearchBox(QWidget *parent, const QString &name, int mode)
    : KestFrame(parent, name), m_mode(mode == Popup ? Popup : Embedded)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFrameColor(palette().color(QPalette::Mid));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_edit = new KestLineEdit(this, name.isEmpty() ? QString() : name + QStringLiteral("-field"));
    m_edit->setFrame(false);
    layout->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    m_clear->setToolTip(m_mode == Popup ? tr("Close") : tr("Clear"));
    layout->addWidget(m_clear);
    setFocusProxy(m_edit);
    if (!name.isEmpty()) {
        const QString hint = kitText(kitTextName(name) + QStringLiteral(".description"));
        if (!hint.isEmpty())
            setHintText(hint);
    }
    connect(m_edit, &QLineEdit::textChanged, this, &SearchBox::textChanged);
    connect(m_edit, &KestLineEdit::badgeClicked, this, &SearchBox::badgeClicked);
    connect(m_clear, &QToolButton::clicked, this, &SearchBox::buttonClicked);
    textChanged(m_edit->text());
}

void SearchBox::setHintText(const QString &text)
{
    m_edit->setDescription(text);
}

void SearchBox::clearAndFocus()
{
    m_edit->clear();
    m_edit->setFocus();
}

void SearchBox::textChanged(const QString &text)
{
    // The popup form's button closes the popup, so it is always there.
    m_clear->setVisible(m_mode == Popup || !text.isEmpty());
}

void SearchBox::buttonClicked()
{
    if (m_mode == Popup) {
        emit closeClicked();
        return;
    }
    clearAndFocus();
    emit cancelClicked();
}

#include "kit/DisclosurePanel.h"

#include "kit/KestLinearGradient.h"
#include "kit/KitIcons.h"
#include "kit/TitleLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

DisclosureWidget::DisclosureWidget(int labelFirst, const QString &text, QWidget *parent, const QString &name,
                                   double scale)
    : QWidget(parent)
{
    setObjectName(name);
    build(labelFirst, scale);
    setText(text);
}

DisclosureWidget::DisclosureWidget(QWidget *parent, const QString &name, double scale) : QWidget(parent)
{
    setObjectName(name);
    build(1, scale);
}

void DisclosureWidget::build(int labelFirst, double scale)
{
    m_concealed = true;
    m_labelFirst = labelFirst;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new TitleLabel(QString(), this, scale);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("disclosure-no-background"));
    m_button->setAutoRaise(true);
    m_button->setAutoFillBackground(false);
    if (labelFirst) {
        layout->addWidget(m_label, 100);
        layout->addWidget(m_button, 0);
        layout->addSpacing(5);
        layout->setSpacing(5);
    } else {
        m_button->setFixedWidth(6);
        layout->addWidget(m_button, 0);
        layout->addWidget(m_label, 100);
        layout->setSpacing(0);
    }
    m_revealedIcon = QIcon(kitIcon(KitIconId::ChevronUp));
    m_concealedIcon = QIcon(kitIcon(KitIconId::ChevronDown));
    m_button->setIconSize(QSize(16, 16));
    m_button->setIcon(m_concealedIcon);
    connect(m_button, &QToolButton::clicked, this, &DisclosureWidget::toggle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    const int iconHeight = kitIcon(KitIconId::ChevronUp).height();
    const int labelHeight = m_label->sizeHint().height();
    setMinimumHeight(labelHeight > std::max(22, iconHeight) ? labelHeight : std::max(22, iconHeight));
    setButtonAlwaysShown(false);
    conceal();
}

void DisclosureWidget::setText(const QString &text)
{
    m_text = text;
    delete m_accelerator;
    m_accelerator = nullptr;
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (!mnemonic.isEmpty()) {
        m_accelerator = new QShortcut(mnemonic, this);
        connect(m_accelerator, &QShortcut::activated, this, &DisclosureWidget::toggle);
    }
    m_label->setText(text);
}

void DisclosureWidget::reveal()
{
    m_button->setIcon(m_revealedIcon);
    for (const QPointer<QWidget> &w : std::as_const(m_managed))
        if (w)
            w->show();
    m_concealed = false;
    m_label->setHintVisible(false);
    updateToolTip();
    emit revealed();
}

void DisclosureWidget::conceal()
{
    m_button->setIcon(m_concealedIcon);
    for (const QPointer<QWidget> &w : std::as_const(m_managed))
        if (w)
            w->hide();
    m_concealed = true;
    m_label->setHintVisible(true);
    updateToolTip();
    emit concealed();
}

void DisclosureWidget::setConcealed(bool concealed)
{
    if (concealed)
        conceal();
    else
        reveal();
}

void DisclosureWidget::toggle()
{
    if (m_concealed)
        reveal();
    else
        conceal();
}

void DisclosureWidget::setIcons(const QIcon &revealed, const QIcon &concealed)
{
    m_revealedIcon = revealed;
    m_concealedIcon = concealed;
    m_button->setIcon(m_concealed ? m_concealedIcon : m_revealedIcon);
}

void DisclosureWidget::manage(QWidget *widget)
{
    if (!widget || m_managed.contains(widget))
        return;
    m_managed.append(widget);
    m_button->setIcon(m_concealed ? m_concealedIcon : m_revealedIcon);
    widget->setVisible(!m_concealed);
    updateToolTip();
}

void DisclosureWidget::setConcealTooltip(const QString &tip)
{
    m_concealTip = tip;
    updateToolTip();
}

void DisclosureWidget::setRevealTooltip(const QString &tip)
{
    m_revealTip = tip;
    updateToolTip();
}

void DisclosureWidget::updateToolTip()
{
    m_button->setToolTip(m_concealed ? m_revealTip : m_concealTip);
}

bool DisclosureWidget::pointerOverLine() const
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    return under == this || under == m_label || under == m_button;
}

void DisclosureWidget::setButtonAlwaysShown(bool shown)
{
    m_buttonAlwaysShown = shown;
    m_button->setVisible(shown || pointerOverLine());
}

void DisclosureWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        toggle();
}

void DisclosureWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_buttonAlwaysShown)
        m_button->show();
}

void DisclosureWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_buttonAlwaysShown && !pointerOverLine())
        m_button->hide();
}

DisclosurePanel::DisclosurePanel(const QString &text, QWidget *parent, const QString &name, double scale)
    : KestFrame(parent, name)
{
    build(1, text, scale);
}

DisclosurePanel::DisclosurePanel(int labelFirst, const QString &text, QWidget *parent, const QString &name,
                                 double scale)
    : KestFrame(parent, name)
{
    build(labelFirst, text, scale);
}

void DisclosurePanel::build(int labelFirst, const QString &text, double scale)
{
    KestFrame::setFrameStyle(QFrame::NoFrame);
    m_strip = new GradientWidget(this);
    m_strip->setFixedWidth(25);
    m_strip->hide();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_outer = outer;
    auto *inner = new QVBoxLayout;
    inner->setSpacing(2);
    m_disclosure = new DisclosureWidget(labelFirst, text, this, QString(), scale);
    m_content = new QFrame(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_content->setBackgroundRole(backgroundRole());
    m_disclosure->manage(m_content);
    inner->addSpacing(4);
    inner->addWidget(m_disclosure, 0);
    inner->addWidget(m_content, 100);
    inner->addSpacing(4);
    outer->addWidget(m_strip, 0);
    outer->addLayout(inner, 100);
}

void DisclosurePanel::setBackgroundMode(QPalette::ColorRole role, bool fill)
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_disclosure),
                       static_cast<QWidget *>(m_content)}) {
        w->setBackgroundRole(role);
        w->setAutoFillBackground(fill);
    }
}

void DisclosurePanel::setFrameStyle(int style)
{
    KestFrame::setFrameStyle(style);
    if (style == (QFrame::Box | QFrame::Plain)) {
        setLineWidth(1);
        setContentsMargins(1, 1, 1, 1);
        m_outer->setContentsMargins(1, 1, 1, 1);
    }
}

void DisclosurePanel::reveal()
{
    m_disclosure->reveal();
}

void DisclosurePanel::conceal()
{
    m_disclosure->conceal();
}

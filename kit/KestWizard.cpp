#include "kit/KestWizard.h"

#include "kit/KestFrame.h"
#include "kit/KitIcons.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include <string_view>

namespace {

QString wizardText(const char *text)
{
    return QCoreApplication::translate("KestWizard", text);
}

}  // namespace

KestWizard::KestWizard(QWidget *parent, const QString &name, bool modal, const QString &geometryKey,
                       const QSize &defaultSize, Qt::WindowFlags flags)
    : KestDialog(parent, name, modal, geometryKey, defaultSize, flags)
{
    QFrame *header = headerFrame();
    m_titleLabel = new QLabel(header);
    m_titleLabel->setObjectName(QStringLiteral("wizard-title-label"));
    m_titleLabel->setMinimumHeight(static_cast<int>(2.5 * m_titleLabel->fontMetrics().height()));
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    m_titleLabel->setFont(titleFont);

    m_backButton = new QToolButton(header);
    m_backButton->setObjectName(QStringLiteral("wizard-back-no-background"));
    m_backButton->setAutoRaise(true);
    QIcon backIcon;
    const QPixmap &arrow = kitIcon(KitIconId::BackArrow);
    backIcon.addPixmap(arrow, QIcon::Normal);
    backIcon.addPixmap(arrow, QIcon::Active);
    m_backButton->setIcon(backIcon);
    m_backButton->setIconSize(arrow.size());
    m_backButton->setToolTip(wizardText("Back"));

    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 8, 8, 8);
    headerLayout->addWidget(m_backButton, 0);
    headerLayout->addSpacing(6);
    headerLayout->addWidget(m_titleLabel, 100);

    m_stack = new QStackedWidget(mainFrame());
    m_stack->setObjectName(QStringLiteral("wizard-widget-stack"));

    KestFrame *buttons = buttonFrame(true);
    m_nextButton = new QPushButton(wizardText("Next"), buttons);
    m_nextButton->setObjectName(QStringLiteral("wizard-next"));
    m_finishButton = new QPushButton(wizardText("Finish"), buttons);
    m_finishButton->setObjectName(QStringLiteral("wizard-finish"));
    m_cancelButton = new QPushButton(wizardText("Cancel"), buttons);
    m_cancelButton->setObjectName(QStringLiteral("wizard-cancel"));
    // Return goes to the default button wherever the focus is among the buttons: a page change
    // that hides the focused Next leaves the focus on Cancel, which must not take Return.
    for (QPushButton *button : {m_nextButton, m_finishButton, m_cancelButton})
        button->setAutoDefault(false);
    m_nextButton->setDefault(true);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(12);
    buttonLayout->setContentsMargins(10, 10, 10, 10);
    buttonLayout->addStretch(100);
    buttonLayout->addWidget(m_nextButton);
    buttonLayout->addWidget(m_finishButton);
    buttonLayout->addWidget(m_cancelButton);

    connect(m_backButton, &QToolButton::clicked, this, &KestWizard::back);
    connect(m_nextButton, &QPushButton::clicked, this, &KestWizard::next);
    connect(m_finishButton, &QPushButton::clicked, this, &KestWizard::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &KestWizard::reject);

    m_backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    m_backKey->setObjectName(QStringLiteral("arrow-key accel"));
    m_nextKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    m_nextKey->setObjectName(QStringLiteral("arrow-key accel"));
    connect(m_backKey, &QShortcut::activated, this, &KestWizard::back);
    connect(m_nextKey, &QShortcut::activated, this, &KestWizard::next);

    auto *mainLayout = new QVBoxLayout(mainFrame());
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(m_stack, 10);
    m_stack->installEventFilter(this);
}

KestWizard::~KestWizard()
{
    // The pages go with the stack; their removal must not reach the records any more.
    m_stack->removeEventFilter(this);
}

int KestWizard::indexOf(const QWidget *page) const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->widget == page)
            return int(i);
    }
    return -1;
}

KestWizard::Page *KestWizard::record(const QWidget *page) const
{
    const int i = indexOf(page);
    return i >= 0 ? m_pages[std::size_t(i)].get() : nullptr;
}

const KestWizard::Page *KestWizard::pageRecord(QWidget *page) const
{
    return record(page);
}

bool KestWizard::appropriateBefore(int index) const
{
    for (int i = 0; i < index && i < pageCount(); ++i) {
        if (m_pages[std::size_t(i)]->appropriate)
            return true;
    }
    return false;
}

bool KestWizard::enterPage(QWidget *page, const QString &title, int index, const char *operation)
{
    if (!page)
        return false;
    if (record(page)) {
        qWarning("KestWizard::%s(): already added %s/%s to %s/%s", operation, page->metaObject()->className(),
                 qPrintable(page->objectName()), metaObject()->className(), qPrintable(objectName()));
        return false;
    }
    const int count = pageCount();
    const bool atEnd = index < 0 || index >= count;
    const int at = atEnd ? count : index;
    if (atEnd && count > 0)
        m_pages.back()->nextEnabled = true;
    auto entry = std::make_unique<Page>();
    entry->widget = page;
    entry->title = title;
    entry->backEnabled = at > 0;
    // Appending gives a page a way on; an inserted page has one when pages follow it.
    entry->nextEnabled = std::string_view(operation) == "addPage" ? true : index >= 0 && index < count;
    m_pages.insert(m_pages.begin() + at, std::move(entry));
    m_stack->insertWidget(at, page);
    return true;
}

void KestWizard::addPage(QWidget *page, const QString &title)
{
    enterPage(page, title, -1, "addPage");
}

void KestWizard::insertPage(QWidget *page, const QString &title, int index)
{
    enterPage(page, title, index, "insertPage");
}

void KestWizard::dropPage(QWidget *page, bool fromStack)
{
    if (!page)
        return;
    for (int i = pageCount() - 1; i >= 0; --i) {
        if (m_pages[std::size_t(i)]->widget != page)
            continue;
        const bool wasCurrent = m_current == m_pages[std::size_t(i)].get();
        m_pages.erase(m_pages.begin() + i);
        if (fromStack)
            m_stack->removeWidget(page);
        if (wasCurrent) {
            m_current = nullptr;
            if (!m_pages.empty())
                showPage(m_pages[std::size_t(std::max(i - 1, 0))]->widget);
        }
        return;
    }
}

void KestWizard::removePage(QWidget *page)
{
    dropPage(page, true);
}

void KestWizard::showPage(QWidget *page)
{
    if (Page *p = record(page)) {
        const bool earlier = appropriateBefore(indexOf(page));
        m_backButton->setEnabled(earlier);
        m_backKey->setEnabled(earlier);
        m_nextButton->setEnabled(true);
        m_nextButton->show();
        m_nextKey->setEnabled(true);
        m_stack->setCurrentWidget(page);
        m_current = p;
    }
    updateTitle();
    updateButtons();
    const Page *shown = record(page);
    emit selected(shown ? shown->title : QString());
}

bool KestWizard::appropriate(QWidget *page) const
{
    const Page *p = record(page);
    return !p || p->appropriate;
}

void KestWizard::setPageFlag(QWidget *page, bool Page::*flag, bool value)
{
    if (Page *p = record(page)) {
        p->*flag = value;
        updateButtons();
    }
}

void KestWizard::setAppropriate(QWidget *page, bool appropriate)
{
    setPageFlag(page, &Page::appropriate, appropriate);
}

void KestWizard::setBackEnabled(QWidget *page, bool enabled)
{
    setPageFlag(page, &Page::backEnabled, enabled);
}

void KestWizard::setNextEnabled(QWidget *page, bool enabled)
{
    setPageFlag(page, &Page::nextEnabled, enabled);
}

void KestWizard::setFinishEnabled(QWidget *page, bool enabled)
{
    setPageFlag(page, &Page::finishEnabled, enabled);
}

void KestWizard::setFinish(QWidget *, bool) {}

void KestWizard::back()
{
    const int from = m_current ? indexOf(m_current->widget) : 0;
    for (int i = from - 1; i >= 0; --i) {
        if (m_pages[std::size_t(i)]->appropriate) {
            showPage(m_pages[std::size_t(i)]->widget);
            return;
        }
    }
}

void KestWizard::next()
{
    if (m_pages.empty())
        return;
    const int from = m_current ? indexOf(m_current->widget) : -1;
    for (int i = from + 1; i < pageCount(); ++i) {
        if (m_pages[std::size_t(i)]->appropriate) {
            showPage(m_pages[std::size_t(i)]->widget);
            return;
        }
    }
    showPage(m_pages.back()->widget);
}

QWidget *KestWizard::currentPage() const
{
    return m_stack->currentWidget();
}

QWidget *KestWizard::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[std::size_t(index)]->widget : nullptr;
}

void KestWizard::setTitle(QWidget *page, const QString &title)
{
    if (Page *p = record(page))
        p->title = title;
    if (page && page == m_stack->currentWidget())
        m_titleLabel->setText(title);
}

void KestWizard::updateTitle()
{
    m_titleLabel->setText(m_current ? m_current->title : QString());
    layOutButtons();
}

void KestWizard::layOutButtons()
{
    const int count = pageCount();
    bool finishEarlier = false;
    for (int i = 0; i + 1 < count; ++i)
        finishEarlier = finishEarlier || m_pages[std::size_t(i)]->finishEnabled;
    const bool onLast = m_current && count > 0 && m_current == m_pages.back().get();
    if (m_current && !onLast && finishEarlier) {
        m_nextButton->setVisible(m_current->nextEnabled);
        m_finishButton->show();
    } else if (m_current && !m_current->finishEnabled && !onLast) {
        m_nextButton->setVisible(m_current->nextEnabled);
        m_finishButton->hide();
    } else {
        m_nextButton->hide();
        m_finishButton->show();
    }
    // When the last page is skipped, the one before it ends the wizard.
    if (count >= 2 && !m_pages.back()->appropriate && m_current == m_pages[std::size_t(count - 2)].get()) {
        m_nextButton->hide();
        m_finishButton->show();
    }
    m_cancelButton->show();
    updateDefaultButton();
}

void KestWizard::updateDefaultButton()
{
    bool pageAfter = false;
    for (int i = m_current ? indexOf(m_current->widget) + 1 : pageCount(); i < pageCount() && !pageAfter; ++i)
        pageAfter = m_pages[std::size_t(i)]->appropriate;
    const bool nextLeadsOn = pageAfter && m_nextButton->isVisibleTo(this) && m_nextButton->isEnabled();
    const bool finishOffered = m_finishButton->isVisibleTo(this) && m_finishButton->isEnabled();
    const bool finish = finishOffered && !nextLeadsOn;
    m_finishButton->setDefault(finish);
    m_nextButton->setDefault(!finish);
}

void KestWizard::updateButtons()
{
    if (!m_current)
        return;
    const bool back = m_current->backEnabled && appropriateBefore(indexOf(m_current->widget));
    m_backButton->setEnabled(back);
    m_backKey->setEnabled(back);
    m_nextButton->setEnabled(m_current->nextEnabled);
    m_nextButton->setVisible(m_current->nextEnabled);
    m_nextKey->setEnabled(m_current->nextEnabled);
    m_finishButton->setEnabled(m_current->finishEnabled);
    m_finishButton->setVisible(m_current->finishEnabled);
    // Before the wizard is on screen no button is visible: the layout's choice then stands.
    if ((m_current->finishEnabled && !m_finishButton->isVisible())
        || (m_current->nextEnabled && !m_nextButton->isVisible()))
        updateTitle();
    updateDefaultButton();
}

void KestWizard::setVisible(bool visible)
{
    if (visible && !m_current)
        showPage(m_pages.empty() ? nullptr : m_pages.front()->widget);
    KestDialog::setVisible(visible);
}

bool KestWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack && event->type() == QEvent::ChildRemoved) {
        // A page deleted or taken elsewhere leaves the wizard; the stack drops the widget itself.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        for (const auto &p : m_pages) {
            if (p->widget == child) {
                dropPage(p->widget, false);
                break;
            }
        }
    }
    return KestDialog::eventFilter(watched, event);
}

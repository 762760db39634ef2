#include "install/setup/InstallWizard.h"

#include "install/InstallApplication.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/setup/InstallPixmaps.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString expanded(InstallApplication *application, const QString &text)
{
    return application ? application->macros().expand(text) : InstallMacros::instance().expand(text);
}

} // namespace

InstallPushButton::InstallPushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setFixedWidth(88);
}

InstallSeparator::InstallSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(2);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setLineWidth(1);
    layout->addWidget(line);
}

InstallSpacer::InstallSpacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(width, height, horizontal, vertical));
    setSizePolicy(horizontal, vertical);
}

InstallWizardDialog::InstallWizardDialog(InstallApplication *application, const QString &title,
                                         const QString &subtitle, int state, const QString &nextLabel,
                                         const QString &backLabel, const QString &helpLabel,
                                         const QString &cancelLabel)
    : m_layout(new QVBoxLayout(this)), m_title(title), m_subtitle(subtitle), m_helpLabel(helpLabel),
      m_backLabel(backLabel), m_nextLabel(nextLabel), m_cancelLabel(cancelLabel), m_state(state),
      m_application(application)
{
    m_layout->setContentsMargins(14, 14, 14, 14);
}

void InstallWizardDialog::setState(int state)
{
    m_state = state;
    emit stateChanged(this);
}

void InstallWizardDialog::setTitle(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
}

InstallTextDialog::InstallTextDialog(InstallApplication *application, const QString &title,
                                     const QString &subtitle, const QString &text, int state,
                                     const QString &nextLabel, const QString &backLabel, const QString &helpLabel,
                                     const QString &cancelLabel)
    : InstallWizardDialog(application, title, subtitle, state, nextLabel, backLabel, helpLabel, cancelLabel),
      m_text(new QLabel(expanded(application, text), this))
{
    m_text->setObjectName(QStringLiteral("page-text"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    pageLayout()->addWidget(m_text);
    pageLayout()->addStretch(1);
}

void InstallTextDialog::setText(const QString &text)
{
    m_text->setText(text);
}

QString InstallTextDialog::text() const
{
    return m_text->text();
}

InstallWizard::InstallWizard(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("install-wizard"));
}

int InstallWizard::addDialog(InstallWizardDialog *page, int id)
{
    if (!m_stack || !page)
        return -1;
    connect(page, &InstallWizardDialog::stateChanged, this, [this] { updateDialog(); });
    m_stack->addWidget(page);
    m_pages.insert(id, page);
    return id;
}

int InstallWizard::dialogId(InstallWizardDialog *page) const
{
    return m_pages.key(page, -1);
}

InstallWizardDialog *InstallWizard::currentDialog() const
{
    return m_stack ? qobject_cast<InstallWizardDialog *>(m_stack->currentWidget()) : nullptr;
}

InstallWizardDialog *InstallWizard::dialog(int id) const
{
    return m_pages.value(id, nullptr);
}

void InstallWizard::showDialog(InstallWizardDialog *page)
{
    if (!page)
        throw InstallException(QStringLiteral("Attempted to show dialog NULL dialog"));
    onAboutToShow(page);
    if (m_stack)
        m_stack->setCurrentWidget(page);
    updateDialog();
    show();
}

void InstallWizard::showDialog(int id)
{
    if (!m_stack)
        return;
    showDialog(dialog(id));
}

void InstallWizard::onCancelClicked()
{
    emit cancelClicked(currentDialog());
}

void InstallWizard::onBackClicked()
{
    emit backClicked(currentDialog());
}

void InstallWizard::onNextClicked()
{
    emit nextClicked(currentDialog());
}

void InstallWizard::onHelpClicked()
{
    emit helpClicked(currentDialog());
}

void InstallWizard::onAboutToShow(QWidget *widget)
{
    emit aboutToShow(qobject_cast<InstallWizardDialog *>(widget));
}

void InstallWizard::closeEvent(QCloseEvent *event)
{
    event->ignore();
    onCancelClicked();
}

ClassicInstallWizard::ClassicInstallWizard(QWidget *parent, const QPixmap &picture, const QString &caption)
    : InstallWizard(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(caption);
    setFixedSize(496, 354);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("header"));
    header->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    header->setLineWidth(1);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(1, 1, 1, 1);
    headerLayout->addSpacing(10);
    m_header = new QLabel(header);
    m_header->setObjectName(QStringLiteral("header-title"));
    m_header->setTextFormat(Qt::RichText);
    m_header->setMinimumWidth(400);
    m_header->setWordWrap(true);
    headerLayout->addWidget(m_header);
    headerLayout->addStretch(1);
    m_picture = new QLabel(header);
    m_picture->setPixmap(picture.isNull() ? installerIcon() : picture);
    headerLayout->addWidget(m_picture);
    layout->addWidget(header);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_stack, 1);
    layout->addStretch(0);
    layout->addSpacing(5);
    layout->addWidget(new InstallSeparator(this));
    layout->addSpacing(5);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    m_back = new InstallPushButton(QStringLiteral("Back"), this);
    m_back->setObjectName(QStringLiteral("back"));
    m_next = new InstallPushButton(QStringLiteral("Next"), this);
    m_next->setObjectName(QStringLiteral("next"));
    m_cancel = new InstallPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(10);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(4);
    layout->addLayout(buttons);
    layout->addSpacing(5);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_next);

    // Queued: the handlers run the operations, which must not start inside the button's click.
    connect(m_back, &QPushButton::clicked, this, &InstallWizard::onBackClicked, Qt::QueuedConnection);
    connect(m_next, &QPushButton::clicked, this, &InstallWizard::onNextClicked, Qt::QueuedConnection);
    connect(m_cancel, &QPushButton::clicked, this, &InstallWizard::onCancelClicked, Qt::QueuedConnection);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString ClassicInstallWizard::headerText() const
{
    return m_header->text();
}

void ClassicInstallWizard::showDialog(InstallWizardDialog *page)
{
    InstallWizard::showDialog(page);
    QPushButton *chosen = m_next->isEnabled() ? m_next : m_back->isEnabled() ? m_back : m_cancel;
    for (QPushButton *button : {m_back, m_next, m_cancel})
        button->setDefault(button == chosen);
    setFocusProxy(chosen);
    chosen->setFocus();
}

void ClassicInstallWizard::updateDialog()
{
    InstallWizardDialog *page = currentDialog();
    if (!page)
        return;
    InstallApplication *application = page->application();
    m_header->setText(expanded(application, QStringLiteral("<b>") + page->title() + QStringLiteral("</b><p><ul>")
                                                + page->subtitle()));
    m_back->setText(page->backLabel());
    m_back->setEnabled(!(page->state() & InstallWizardButton::Back));
    m_next->setText(page->nextLabel());
    m_next->setEnabled(!(page->state() & InstallWizardButton::Next));
    m_cancel->setText(page->cancelLabel());
    m_cancel->setEnabled(!(page->state() & InstallWizardButton::Cancel));
}

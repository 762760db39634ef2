#include "kit/KestDialog.h"

#include "kit/DisclosurePanel.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"
#include "kit/KitHost.h"
#include "kit/KitText.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSizeGrip>

namespace {

const char *const buttonTexts[] = {
    "OK", "Cancel", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "Yes to &All", "N&o to All", "Save &All",
    "Save &None", "&Install", "&Overwrite", "As &Binary", "As &Text", "Save &As", "&Save", "C&lose", "&Back",
    "&Forward", "< &Prev", "&Next >", "Go To", "&Recover", "&Discard",
};

QRect desktopGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

}  // namespace

KestDialog::KestDialog(QWidget *parent, const QString &name, bool modal, const QString &geometryKey,
                       const QSize &defaultSize, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name);
    setModal(modal);
    // A busy cursor belongs to the operation that opened the dialog, not to the dialog.
    if (const QCursor *busy = QGuiApplication::overrideCursor()) {
        m_savedCursor = *busy;
        m_cursorLifted = true;
        QGuiApplication::restoreOverrideCursor();
    }
    if (!name.isEmpty())
        setCaption(kitText(kitTextName(name) + QStringLiteral(".caption")));
    const QIcon icon = kitWindowIcon(this);
    if (!icon.isNull())
        setWindowIcon(icon);
    if (!geometryKey.isEmpty()) {
        const QString internal = QStringLiteral("(Internal)");
        m_geometryClass = std::make_unique<PropertyClass>(QStringLiteral("Environment/%1/Geometry").arg(geometryKey),
                                                          PropertyClass::String, internal, internal, internal,
                                                          internal, QString());
        m_geometryValue =
            std::make_unique<EnvironmentPropertyValue>(m_geometryClass.get(), EnvironmentSettings::VersionStore);
    }
    restoreGeometry(defaultSize);
}

KestDialog::~KestDialog()
{
    if (m_cursorLifted)
        QGuiApplication::setOverrideCursor(m_savedCursor);
    // The value refers to its class: it goes first.
    m_geometryValue.reset();
    m_geometryClass.reset();
}

QRect KestDialog::initialGeometry(const QRect &stored, const QSize &defaultSize, const QRect &area,
                                  const QRect &desktop, bool *onlyResize)
{
    if (onlyResize)
        *onlyResize = false;
    QRect r = stored;
    if (r.isNull() && defaultSize.width() >= 0 && defaultSize.height() >= 0) {
        const int left = area.left() + (area.width() - defaultSize.width()) / 2;
        const int top = area.top() + (area.height() - defaultSize.height()) / 2;
        r = QRect(QPoint(left, top), defaultSize);
    }
    const QRect visible = r & desktop;
    if (!visible.isEmpty())
        return visible;
    if (r.width() >= 1 && r.height() >= 1) {
        // Stored for a monitor that is gone: keep the size, let the toolkit place it.
        if (onlyResize)
            *onlyResize = true;
        return r;
    }
    return QRect();
}

void KestDialog::restoreGeometry(const QSize &defaultSize)
{
    const QRect stored = m_geometryValue ? m_geometryValue->toRect() : QRect();
    const QRect desktop = desktopGeometry();
    QRect area(QPoint(0, 0), desktop.size());
    // Centred on the window the parent lives in: a dialog a dock window or a row opens comes up
    // over the middle of the main window, not half outside it beside a small widget.
    if (QWidget *parent = parentWidget()) {
        QWidget *top = parent->window();
        area = QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
    }
    bool onlyResize = false;
    const QRect r = initialGeometry(stored, defaultSize, area, desktop, &onlyResize);
    if (r.isNull())
        return;
    if (onlyResize)
        resize(r.size());
    else
        setGeometry(r);
}

QVBoxLayout *KestDialog::mainLayout()
{
    if (!m_mainLayout) {
        m_mainLayout = new QVBoxLayout(this);
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
    }
    return m_mainLayout;
}

QFrame *KestDialog::headerFrame()
{
    if (!m_headerFrame) {
        m_headerFrame = new QFrame(this);
        m_headerFrame->setObjectName(QStringLiteral("kest-dialog-header-frame"));
        mainLayout()->addWidget(m_headerFrame, 0);
    }
    return m_headerFrame;
}

QFrame *KestDialog::mainFrame()
{
    if (!m_mainFrame) {
        m_mainFrame = new QFrame(this);
        m_mainFrame->setObjectName(QStringLiteral("kest-dialog-main-frame"));
        mainLayout()->addWidget(m_mainFrame, 100);
    }
    return m_mainFrame;
}

KestFrame *KestDialog::makeButtonFrame(KestFrame *&slot, bool sizeGrip)
{
    if (!slot) {
        slot = new KestFrame(this, QStringLiteral("kest-dialog-button-frame"));
        slot->setFrameStyle(QFrame::NoFrame);
        mainLayout()->addWidget(slot, 0);
        if (sizeGrip)
            addSizeGrip(slot);
    }
    return slot;
}

KestFrame *KestDialog::buttonFrame(bool sizeGrip)
{
    return makeButtonFrame(m_buttonFrame, sizeGrip);
}

KestFrame *KestDialog::shownButtonFrame(bool sizeGrip)
{
    KestFrame *frame = makeButtonFrame(m_secondButtonFrame, sizeGrip);
    frame->show();
    return frame;
}

void KestDialog::addSizeGrip(KestFrame *frame)
{
    auto *grip = new QSizeGrip(frame);
    grip->resize(grip->sizeHint());
    // The frame keeps its corner widget in the corner as it resizes.
    frame->setCornerWidget(grip);
    grip->raise();
    grip->show();
}

QString KestDialog::buttonText(int code)
{
    return code >= 1 && code <= 25 ? QString::fromLatin1(buttonTexts[code - 1]) : QString();
}

void KestDialog::setButtons(int code1, int code2, int code3, int leadingSpacing)
{
    int codes[3] = {code1, code2, code3};
    // Only a prefix without gaps counts; a gap voids the whole row.
    const bool prefix = code3 != 0 ? code1 != 0 && code2 != 0 : code2 != 0 ? code1 != 0 : true;
    if (!prefix)
        codes[0] = codes[1] = codes[2] = 0;
    else if (code2 == 0 && code3 == 0)
        codes[1] = codes[2] = 0;

    auto *layout = new QHBoxLayout(buttonFrame(false));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(8);
    if (leadingSpacing != 0)
        layout->addSpacing(leadingSpacing);
    layout->addStretch(100);

    m_buttonCount = 0;
    for (int i = 0; i < 3; ++i) {
        const int c = codes[i];
        if (c & DefaultButton)
            m_defaultIndex = i;
        if (c & EscapeButton)
            m_escapeIndex = i;
        int b = c & 0xff;
        if (b == 0) {
            if (i > 0)
                continue;
            b = Ok;
        } else if (b > 25) {
            b = Ok;
        }
        if (i > 0 && m_buttonCodes[i - 1] == 0)
            continue;
        m_buttonFlags[m_buttonCount] = c & 0xff00;
        m_buttonCodes[m_buttonCount] = b;
        ++m_buttonCount;
    }
    for (int i = 0; i < m_buttonCount; ++i) {
        auto *button = new QPushButton(buttonText(m_buttonCodes[i]), m_buttonFrame);
        button->setObjectName(QStringLiteral("button%1").arg(i + 1));
        if (i == m_defaultIndex) {
            button->setDefault(true);
            button->setFocus();
        }
        button->setAutoDefault(!(m_buttonFlags[i] & NotAutoDefault));
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button, 0);
        if (!(m_buttonFlags[i] & NoButtonClicked))
            connect(button, &QPushButton::clicked, this, &KestDialog::buttonClicked);
        m_buttons[i] = button;
    }
    for (int i = 0; i < 3; ++i) {
        if (!m_buttons[i])
            continue;
        if (m_buttonFlags[i] & RejectButton)
            connect(m_buttons[i], &QPushButton::clicked, this, &KestDialog::reject);
        if (m_buttonFlags[i] & AcceptButton)
            connect(m_buttons[i], &QPushButton::clicked, this, &KestDialog::accept);
    }
}

QPushButton *KestDialog::button(int code) const
{
    const int index = buttonIndex(code);
    return index >= 0 ? m_buttons[index] : nullptr;
}

int KestDialog::buttonIndex(int code) const
{
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttonCodes[i] == code)
            return i;
    return -1;
}

int KestDialog::buttonCode(int index) const
{
    return index >= 0 && index < m_buttonCount ? m_buttonCodes[index] : 0;
}

int KestDialog::buttonFlags(int index) const
{
    return index >= 0 && index < m_buttonCount ? m_buttonFlags[index] : 0;
}

void KestDialog::setTitle(const QString &text)
{
    setTitle(text, KestLinearGradient(44));
}

void KestDialog::setTitle(const QString &text, const KestLinearGradient &gradient)
{
    QFrame *header = headerFrame();
    auto *layout = qobject_cast<QHBoxLayout *>(header->layout());
    if (!layout) {
        layout = new QHBoxLayout(header);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    delete m_titleLabel;
    m_titleLabel = new MessageBoxTitleLabel(text, header, false);
    m_titleLabel->setGradient(gradient);
    layout->addWidget(m_titleLabel, 100);
}

DisclosurePanel *KestDialog::extensionPanel()
{
    if (!m_extensionPanel) {
        QFrame *main = mainFrame();
        m_extensionPanel = new DisclosurePanel(QString(), main, QString(), 1.0);
        m_extensionPanel->setBackgroundMode(main->backgroundRole(), main->autoFillBackground());
        DisclosureWidget *disclosure = m_extensionPanel->disclosureWidget();
        connect(disclosure, &DisclosureWidget::revealed, this, &KestDialog::toggleExtension);
        connect(disclosure, &DisclosureWidget::concealed, this, &KestDialog::toggleExtension);
    }
    return m_extensionPanel;
}

int KestDialog::extensionState() const
{
    return m_extensionPanel && !m_extensionPanel->disclosureWidget()->isConcealed() ? 0 : 1;
}

void KestDialog::toggleExtension()
{
    if (!m_extensionPanel)
        return;
    const QSize size = m_extensionSizes[extensionState()];
    if (size.width() >= 0 && size.height() >= 0)
        resize(size);
}

void KestDialog::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

int KestDialog::senderButtonCode() const
{
    const QObject *from = sender();
    for (int i = 0; i < m_buttonCount; ++i)
        if (from && m_buttons[i] == from)
            return m_buttonCodes[i];
    return 0;
}

void KestDialog::buttonClicked()
{
    done(senderButtonCode());
}

void KestDialog::storeGeometry()
{
    if (m_geometryValue)
        m_geometryValue->setValue(geometry());
}

void KestDialog::accept()
{
    storeGeometry();
    done(1);
}

void KestDialog::reject()
{
    storeGeometry();
    done(0);
}

void KestDialog::resizeEvent(QResizeEvent *event)
{
    m_extensionSizes[extensionState()] = event->size();
    QDialog::resizeEvent(event);
}

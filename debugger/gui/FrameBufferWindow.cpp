#include "debugger/gui/FrameBufferWindow.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestDialog.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/WidgetStrip.h"
#include "project/solution/SessionElement.h"

#include <QContextMenuEvent>
#include <QDomElement>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

FrameBufferWindow::FrameBufferWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                     QWidget *mainWindow, const QString &objectName)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true)
{
    WidgetStrip *strip = toolStrip();
    strip->addSpacing(4);
    // The window is built before any debugger exists: the memory spaces are offered once a
    // debugger reports them, and hidden while none does.
    spaceContainer = new QWidget(strip);
    auto *spaceLayout = new QHBoxLayout(spaceContainer);
    spaceLayout->setContentsMargins(0, 0, 0, 0);
    spaceLayout->setSpacing(0);
    spaceLayout->addWidget(new QLabel(QStringLiteral("Memory: "), spaceContainer));
    spaceCombo = new KestComboBox(spaceContainer, QStringLiteral("MemorySpaceCombo:flat"));
    spaceCombo->setEditable(false);
    spaceCombo->setFocusPolicy(Qt::NoFocus);
    spaceLayout->addWidget(spaceCombo);
    spaceLayout->addSpacing(5);
    strip->addWidget(spaceContainer);
    spaceContainer->hide();

    strip->addWidget(new QLabel(QStringLiteral("Address: "), strip));
    addressEdit = new KestLineEdit(strip, QStringLiteral("memory-address-line-edit:flat"));
    strip->addWidget(addressEdit, 1);
    strip->addSpacing(5);
    strip->addWidget(new QLabel(QStringLiteral("Size: "), strip));
    widthEdit = new KestLineEdit(strip, QStringLiteral("frame-buffer-width-line-edit:flat"));
    widthEdit->setPlaceholderText(QStringLiteral("Width"));
    strip->addWidget(widthEdit);
    strip->addSpacing(2);
    strip->addWidget(new QLabel(QString(QChar(215)), strip));
    strip->addSpacing(2);
    heightEdit = new KestLineEdit(strip, QStringLiteral("frame-buffer-height-line-edit:flat"));
    heightEdit->setPlaceholderText(QStringLiteral("Height"));
    strip->addWidget(heightEdit);
    strip->addSpacing(5);
    button = new QToolButton(strip);
    button->setObjectName(QStringLiteral("frame-buffer-refresh"));
    button->setAutoRaise(true);
    button->setIcon(commandIconSet(QStringLiteral("refresh")));
    button->setToolTip(QStringLiteral("Refresh"));
    button->setEnabled(false);
    strip->addWidget(button);
    strip->addStretch(100);
    // Room for the largest size (four digits) and a whole 20-bit address, and no more: wider,
    // the strip scrolled sideways in a dock on a small screen, hiding Refresh.
    for (KestLineEdit *field : {widthEdit, heightEdit})
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // The stretch after the button takes nearly all the room: an address stays readable.
    addressEdit->setMinimumWidth(addressEdit->fontMetrics().horizontalAdvance(QStringLiteral("0x00000")) + 16);

    // The picture in the middle of the base colour; a frame larger than the window scrolls.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("frame-buffer-contents"));
    contents->setBackgroundRole(QPalette::Base);
    contents->setAutoFillBackground(true);
    auto *grid = new QGridLayout(contents);
    grid->setContentsMargins(0, 0, 0, 0);
    picture = new QLabel(contents);
    picture->setObjectName(QStringLiteral("frame-buffer-picture"));
    grid->addWidget(picture, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(contents);
    contentsLayout()->addWidget(scroller, 100);

    connect(addressEdit, &QLineEdit::returnPressed, this, &FrameBufferWindow::evaluate);
    connect(widthEdit, &QLineEdit::returnPressed, this, &FrameBufferWindow::evaluate);
    connect(heightEdit, &QLineEdit::returnPressed, this, &FrameBufferWindow::evaluate);
    connect(button, &QToolButton::pressed, this, &FrameBufferWindow::evaluate);
    connect(spaceCombo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        wantedSpace = spaceCombo->currentText();
        addressSpaceChanged(index);
    });
    followMainWindowSignal(mainWindow, SIGNAL(invalidateMemoryWindows()), this, SLOT(invalidate()));
    readFrame();
}

FrameBufferWindow::~FrameBufferWindow() = default;

QString FrameBufferWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockLeftBottom");
}

void FrameBufferWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

// --- properties ---------------------------------------------------------------------------------

QString FrameBufferWindow::addressText() const { return addressEdit->text(); }

QString FrameBufferWindow::addressSpace() const
{
    // Until a debugger offers its spaces, the one the session named is kept, not dropped.
    return spaceCombo->count() ? spaceCombo->currentText() : wantedSpace;
}

void FrameBufferWindow::setBufferWidth(int pixels)
{
    if (pixels == width)
        return;
    width = pixels;
    widthEdit->setText(QString::number(pixels));
}

void FrameBufferWindow::setBufferHeight(int pixels)
{
    if (pixels == height)
        return;
    height = pixels;
    heightEdit->setText(QString::number(pixels));
}

void FrameBufferWindow::setAddressText(const QString &text) { addressEdit->setText(text); }

void FrameBufferWindow::setAddressSpace(const QString &name)
{
    wantedSpace = name;
    const int index = spaceCombo->findText(name, Qt::MatchExactly);
    if (index >= 0)
        spaceCombo->setCurrentIndex(index);
}

// --- the host -----------------------------------------------------------------------------------

bool FrameBufferWindow::isConnected() const
{
    return dockHostOf(this)->isTargetConnected();
}

// --- reading ------------------------------------------------------------------------------------

bool FrameBufferWindow::evaluateAddress(const QString &text, Frame *frame, std::uint64_t &address)
{
    address = 0;
    if (text.trimmed().isEmpty())
        return true;
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return false;
    EvaluationContext context;
    if (!frame) {
        const int index = dockHostOf(this)->selectedFrameIndex();
        frame = index >= 0 ? session->frame(index) : nullptr;
    }
    context.frame = frame;
    ExpressionValue value;
    try {
        if (!session->evaluate(context, text, value))
            return false;
        value.resolve();
    } catch (const ParserException &) {
        return false;
    }
    address = value.toUInt64() & 0xFFFFFFFFu;
    return true;
}

void FrameBufferWindow::evaluate()
{
    frame.reset();
    const auto parse = [](const QString &text, int limit) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok, 10);
        return ok && value >= 1 && value <= limit ? value : -1;
    };
    width = parse(widthEdit->text(), maximumWidth);
    height = parse(heightEdit->text(), maximumHeight);
    if (width < 0 || height < 0) {
        // No picture without a size: the place says so (or that no target is connected), not
        // what it said before.
        if (!isConnected())
            reset();
        else
            readFrame();
        return;
    }
    if (!isConnected()) {
        reset();
        return;
    }
    std::uint64_t address = 0;
    if (!evaluateAddress(addressText(), nullptr, address))
        return;
    SymbolicDebuggerInterface *session = debugger();
    if (session && session->memoryBlockSizeAt(addressSpace(), unsigned(address)) == 0) {
        KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Target System"),
                            windowTitle().remove(QLatin1Char('&')) + QStringLiteral(" address error"),
                            QString::asprintf("Address 0x%08x not in a valid memory range", unsigned(address)),
                            KestDialog::Ok);
        return;
    }
    startAt = address;
    frame.emplace(width, height, QImage::Format_RGB32);
    frame->fill(Qt::black);
    readFrame();
}

void FrameBufferWindow::readFrame()
{
    if (!isConnected()) {
        showMessage(QStringLiteral("No target connection"));
        return;
    }
    if (!frame) {
        showMessage(QStringLiteral("Configuration error"));
        return;
    }
    SymbolicDebuggerInterface *session = debugger();
    if (!session) {
        showMessage(QStringLiteral("Not debugging"));
        return;
    }
    if (session->memoryBlockSizeAt(addressSpace(), unsigned(startAt)) == 0) {
        reset();
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    button->setEnabled(true);
    bits = frame->bits();
    bytesPerLine = frame->bytesPerLine();
    bool shown = false;
    try {
        session->readMemoryElements(addressSpace(), unsigned(startAt), unsigned(width) * unsigned(height) * 4, 4, true,
                                    this);
        const QPixmap pixmap = QPixmap::fromImage(*frame, Qt::ColorOnly);
        if (!pixmap.isNull()) {
            picture->setPixmap(pixmap);
            picture->setFixedSize(pixmap.size());
            shownMessage.clear();
            shown = true;
        }
    } catch (...) {
        // Whatever a debugger throws while reading ends this picture, never the session.
    }
    bits = nullptr;
    if (!shown)
        showMessage(QStringLiteral("Can't read memory"));
}

void FrameBufferWindow::beginDump(unsigned, int, unsigned, unsigned &) {}

void FrameBufferWindow::dumpEntry(unsigned address, unsigned value)
{
    if (!bits || address < startAt)
        return;
    const std::uint64_t index = (address - startAt) / 4;
    if (index >= std::uint64_t(width) * unsigned(height))
        return;
    auto *line = reinterpret_cast<quint32 *>(bits + qsizetype(index / unsigned(width)) * bytesPerLine);
    line[index % unsigned(width)] = 0xFF000000u | (value & 0xFFFFFFu);
}

void FrameBufferWindow::showMessage(const QString &text)
{
    shownMessage = text;
    const QPixmap pixmap = KestLinearGradient::textPixmap(KestLinearGradient(3873), text, font(), 15, 10);
    picture->setPixmap(pixmap);
    picture->setFixedSize(pixmap.size());
}

void FrameBufferWindow::reset()
{
    showMessage(QStringLiteral("No target connection"));
    button->setEnabled(false);
}

void FrameBufferWindow::refresh()
{
    if (!isConnected()) {
        reset();
        return;
    }
    SymbolicDebuggerInterface *session = debugger();
    const QStringList names = session ? session->memorySpaceNames() : QStringList();
    if (!names.isEmpty()) {
        const QString remembered = addressSpace();
        spaceCombo->clear();
        spaceCombo->addItems(names);
        setAddressSpace(remembered);
        spaceContainer->show();
    } else {
        spaceContainer->hide();
        spaceCombo->clear();
    }
    evaluate();
}

void FrameBufferWindow::addressSpaceChanged(int)
{
    evaluate();
}

// --- the session --------------------------------------------------------------------------------

void FrameBufferWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement child;
    writeSessionElement(document, element, this, child, "FrameBufferWindow");
}

void FrameBufferWindow::restoreSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    const QDomElement first = element.firstChildElement();
    if (!first.isNull())
        readSessionElement(document, first, this, "FrameBufferWindow");
}

QString FrameBufferWindow::pictureText() const
{
    const QPixmap shown = picture->pixmap();
    if (!shownMessage.isEmpty() || shown.isNull())
        return {};
    const QImage image = shown.toImage().convertToFormat(QImage::Format_RGB32);
    QStringList rows{QStringLiteral("%1x%2").arg(image.width()).arg(image.height())};
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QStringList runs;
        for (int x = 0; x < image.width();) {
            int end = x;
            while (end < image.width() && line[end] == line[x])
                ++end;
            runs << QStringLiteral("%1*%2").arg(line[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0')).arg(end - x);
            x = end;
        }
        rows << runs.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char(';'));
}

// The frame buffer window over the byte debugger: the size limits, the address evaluated (empty
// is 0), the pixels of the words read, the messages in place of the picture, exceptions of any
// kind caught, the memory-space combo offered once a debugger reports spaces, and the session.
#include "MemoryTestSupport.h"

#include "core/HException.h"
#include "debugger/gui/FrameBufferWindow.h"
#include "kit/KestDialog.h"
#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDomDocument>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class FrameBufferWindowTest : public MemoryWindowTestBase {
protected:
    FrameBufferWindowTest()
    {
        memory.frames.push_back(std::make_unique<Frame>());
        memory.validLast = 0x7FFFFF;
        window->resize(900, 600);
        window->show();
        frameWindow = new FrameBufferWindow(QStringLiteral("Fra&me Buffer"), QPixmap(),
                                            QStringLiteral("FrameBufferWindow"), window.get(),
                                            QStringLiteral("$ide_frame_buffer_window"));
        frameWindow->resize(600, 400);
        frameWindow->show();
        QApplication::processEvents();
    }
    // A word of colour at the address, little-endian.
    void putWord(unsigned address, unsigned value)
    {
        for (unsigned b = 0; b < 4; ++b)
            memory.bytes[address + b] = std::uint8_t(value >> (8 * b));
    }
    void type(KestLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QStringList boxesWhile(const std::function<void()> &body)
    {
        QStringList texts;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                QStringList lines;
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        lines << label->text();
                texts << lines.join(u'|');
                box->done(KestDialog::Ok);
            }
        });
        closer.start(20);
        body();
        return texts;
    }

    FrameBufferWindow *frameWindow = nullptr;
};

TEST_F(FrameBufferWindowTest, TheWordsReadBecomeThePixelsRowAfterRow)
{
    EXPECT_EQ(frameWindow->message(), QStringLiteral("Configuration error")) << "connected, nothing asked yet";
    EXPECT_FALSE(frameWindow->refreshButton()->isEnabled());
    for (unsigned i = 0; i < 8 * 4; ++i)
        putWord(0x400 + 4 * i, (i % 8) * 0x20 << 16 | (i / 8) * 0x40 << 8 | 0xA5000000u | i);
    frameWindow->setAddressText(QStringLiteral("0x400"));
    frameWindow->widthField()->setText(QStringLiteral("8"));
    type(frameWindow->heightField(), QStringLiteral("4"));
    const QImage *image = frameWindow->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(8, 4));
    EXPECT_EQ(frameWindow->startAddress(), 0x400u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image->pixel(x, y), 0xFF000000u | unsigned(x * 0x20) << 16 | unsigned(y * 0x40) << 8 | unsigned(y * 8 + x))
                << x << "," << y << ": the low 24 bits are the colour";
    EXPECT_TRUE(frameWindow->message().isEmpty());
    EXPECT_EQ(frameWindow->pictureLabel()->pixmap().size(), QSize(8, 4));
    EXPECT_TRUE(frameWindow->refreshButton()->isEnabled());
    EXPECT_EQ(memory.reads.last(), qMakePair(0x400u, 8u * 4 * 4));

    // A change in the target shows at the next refresh; an empty address is address 0.
    putWord(0x400, 0x123456);
    frameWindow->refresh();
    EXPECT_EQ(frameWindow->image()->pixel(0, 0), 0xFF123456u);
    putWord(0, 0x00FF00);
    type(frameWindow->addressField(), QString());
    EXPECT_EQ(frameWindow->startAddress(), 0u);
    EXPECT_EQ(frameWindow->image()->pixel(0, 0), 0xFF00FF00u);
}

TEST_F(FrameBufferWindowTest, TheLargestFrameIsTakenAndSizesOutsideTheLimitsCancelSilently)
{
    frameWindow->setAddressText(QStringLiteral("0x1000"));
    frameWindow->widthField()->setText(QStringLiteral("1280"));
    type(frameWindow->heightField(), QStringLiteral("1024"));
    ASSERT_NE(frameWindow->image(), nullptr);
    EXPECT_EQ(frameWindow->image()->size(), QSize(1280, 1024));
    EXPECT_EQ(frameWindow->bufferWidth(), 1280);

    for (const auto &[w, h] : {std::pair{"1281", "10"}, {"0", "10"}, {"10", "1025"}, {"ten", "10"}, {"", "10"}}) {
        memory.reads.clear();
        const QStringList boxes = boxesWhile([&] {
            frameWindow->widthField()->setText(QString::fromLatin1(w));
            type(frameWindow->heightField(), QString::fromLatin1(h));
        });
        EXPECT_TRUE(boxes.isEmpty()) << w << "x" << h;
        EXPECT_EQ(frameWindow->image(), nullptr) << w << "x" << h;
        EXPECT_TRUE(memory.reads.isEmpty()) << w << "x" << h;
        EXPECT_EQ(frameWindow->widthField()->text(), QString::fromLatin1(w)) << "the field keeps its text";
    }
    // The last one: no width, a valid height.
    EXPECT_EQ(frameWindow->bufferWidth(), -1);
    EXPECT_EQ(frameWindow->bufferHeight(), 10);
}

TEST_F(FrameBufferWindowTest, FailuresAreShownInPlaceOfThePicture)
{
    frameWindow->setAddressText(QStringLiteral("0x400"));
    frameWindow->widthField()->setText(QStringLiteral("4"));
    frameWindow->heightField()->setText(QStringLiteral("4"));
    // An address outside every memory block is asked about and nothing is read.
    memory.validFirst = 0x200;
    frameWindow->setAddressText(QStringLiteral("0x100"));
    const QStringList boxes = boxesWhile([&] { frameWindow->evaluate(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Frame Buffer address error"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Address 0x00000100 not in a valid memory range")));
    EXPECT_TRUE(memory.reads.isEmpty());

    frameWindow->setAddressText(QStringLiteral("0x400"));
    memory.failReads = true;
    frameWindow->evaluate();
    EXPECT_EQ(frameWindow->message(), QStringLiteral("Can't read memory"));
    // An expression the debugger cannot evaluate leaves the window alone.
    memory.failReads = false;
    memory.reads.clear();
    type(frameWindow->addressField(), QStringLiteral("no_such_symbol"));
    EXPECT_TRUE(memory.reads.isEmpty());

    window->connected = false;
    frameWindow->refresh();
    EXPECT_EQ(frameWindow->message(), QStringLiteral("No target connection"));
    EXPECT_FALSE(frameWindow->refreshButton()->isEnabled());
}

// Connected, with an address but no size yet, the window says it has no picture to read, not
// that no target is connected (which it said since before the connection).
TEST_F(FrameBufferWindowTest, WhileConnectedAMissingSizeIsNoMissingConnection)
{
    window->connected = false;
    frameWindow->refresh();
    ASSERT_EQ(frameWindow->message(), QStringLiteral("No target connection"));
    window->connected = true;
    type(frameWindow->addressField(), QStringLiteral("0x200"));
    EXPECT_EQ(frameWindow->image(), nullptr);
    EXPECT_EQ(frameWindow->message(), QStringLiteral("Configuration error"));
    frameWindow->widthField()->setText(QStringLiteral("4"));
    type(frameWindow->heightField(), QStringLiteral("2"));
    EXPECT_EQ(frameWindow->message(), QString());
    window->connected = false;
    frameWindow->widthField()->setText(QString());
    type(frameWindow->heightField(), QStringLiteral("2"));
    EXPECT_EQ(frameWindow->message(), QStringLiteral("No target connection"));
}

TEST_F(FrameBufferWindowTest, AnyExceptionOfTheDebuggerIsCaught)
{
    struct ThrowingDebugger : MemoryDebugger {
        void readMemoryElements(const QString &, unsigned, unsigned, unsigned, bool, MemoryDump *) override
        {
            throw HException("link lost");
        }
    } throwing;
    throwing.frames.push_back(std::make_unique<Frame>());
    window->session = &throwing;
    frameWindow->widthField()->setText(QStringLiteral("2"));
    type(frameWindow->heightField(), QStringLiteral("2"));
    EXPECT_EQ(frameWindow->message(), QStringLiteral("Can't read memory"));
    window->session = &memory;
}

TEST_F(FrameBufferWindowTest, TheMemorySpacesAppearOnceADebuggerReportsThemAndTheChoiceIsKept)
{
    ASSERT_NE(frameWindow->memorySpaceCombo(), nullptr) << "built before any debugger, yet there";
    EXPECT_TRUE(frameWindow->memorySpaceBox()->isHidden());
    memory.spaces = {QStringLiteral("Code"), QStringLiteral("Data")};
    frameWindow->refresh();
    EXPECT_FALSE(frameWindow->memorySpaceBox()->isHidden());
    EXPECT_EQ(frameWindow->memorySpaceCombo()->count(), 2);
    frameWindow->setAddressSpace(QStringLiteral("Data"));
    frameWindow->refresh();
    EXPECT_EQ(frameWindow->addressSpace(), QStringLiteral("Data"));
    memory.spaces.clear();
    frameWindow->refresh();
    EXPECT_TRUE(frameWindow->memorySpaceBox()->isHidden());
    EXPECT_EQ(frameWindow->addressSpace(), QStringLiteral("Data")) << "kept for the next debugger";
}

// At the width of its dock on a 1366-pixel screen (323 pixels) the tool strip shows the address,
// the size and Refresh without scrolling sideways (with fields wide enough for ten digits and
// five it scrolled 15 pixels there), and the fields still show the largest size and a whole
// 20-bit address.
TEST_F(FrameBufferWindowTest, TheToolStripFitsADocksWidth)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(frameWindow->toolStrip()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    frameWindow->widthField()->setText(QString::number(FrameBufferWindow::maximumWidth));
    frameWindow->heightField()->setText(QString::number(FrameBufferWindow::maximumHeight));
    frameWindow->setAddressText(QStringLiteral("0xFFFFF"));
    for (const int width : {323, 600}) {
        SCOPED_TRACE(width);
        frameWindow->setGeometry(0, 0, width, 400);
        QApplication::processEvents();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        for (KestLineEdit *field : {frameWindow->addressField(), frameWindow->widthField(), frameWindow->heightField()}) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_TRUE(field->isVisibleTo(frameWindow)) << "in the strip, not behind its overflow button";
            EXPECT_GE(field->width(), field->minimumWidth());
            // Scrolled within the field, the cursor at the end is nearer its start than the text is wide.
            field->setCursorPosition(0);
            const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            field->end(false);
            EXPECT_GE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - start, field->fontMetrics().horizontalAdvance(field->text()) - 1)
                << "the text shows whole";
        }
    }
}

TEST_F(FrameBufferWindowTest, TheSessionKeepsTheFourSettingsInItsOwnElement)
{
    frameWindow->setAddressText(QStringLiteral("&frame"));
    frameWindow->setBufferWidth(64);
    frameWindow->setBufferHeight(32);
    frameWindow->setAddressSpace(QStringLiteral("Data"));
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("FrameBufferWindow"));
    document.appendChild(element);
    frameWindow->saveSessionState(document, element, QString());
    const QDomElement child = element.firstChildElement();
    EXPECT_EQ(child.tagName(), QStringLiteral("FrameBufferWindow"));
    EXPECT_EQ(child.attribute(QStringLiteral("bufferWidth")), QStringLiteral("64"));
    EXPECT_EQ(child.attribute(QStringLiteral("bufferHeight")), QStringLiteral("32"));
    EXPECT_EQ(child.attribute(QStringLiteral("addressText")), QStringLiteral("&frame"));
    EXPECT_EQ(child.attribute(QStringLiteral("addressSpace")), QStringLiteral("Data"));
    EXPECT_EQ(child.attributes().count(), 4);

    auto *second = new FrameBufferWindow(QStringLiteral("Fra&me Buffer"), QPixmap(), QStringLiteral("FrameBufferWindow"),
                                         window.get(), QStringLiteral("$ide_frame_buffer_window"));
    second->restoreSessionState(document, element, QString());
    EXPECT_EQ(second->bufferWidth(), 64);
    EXPECT_EQ(second->widthField()->text(), QStringLiteral("64"));
    EXPECT_EQ(second->bufferHeight(), 32);
    EXPECT_EQ(second->addressText(), QStringLiteral("&frame"));
    memory.spaces = {QStringLiteral("Code"), QStringLiteral("Data")};
    second->refresh();
    EXPECT_EQ(second->addressSpace(), QStringLiteral("Data"));
    // An element of another name is not read.
    QDomElement other = document.createElement(QStringLiteral("Other"));
    QDomElement foreign = document.createElement(QStringLiteral("MemoryWindow"));
    foreign.setAttribute(QStringLiteral("bufferWidth"), QStringLiteral("3"));
    other.appendChild(foreign);
    second->restoreSessionState(document, other, QString());
    EXPECT_EQ(second->bufferWidth(), 64);
}

} // namespace

// editorgallery: the code editor on a C file and the colour-scheme options page, for looking
// at them and for screenshots (page 0 the editor, page 1 the options page, then the find and
// bookmarks pages, page 4 the question about a recovered file, page 5 a block of definitions
// set in columns by columnize, page 6 the replace dialog over a selection).
#include "core/ApplicationPaths.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/EditorColorSchemeOptions.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "kit/KestStyle.h"
#include "kit/KitTestHook.h"

#include "RecoverPage.h"
#include "SearchPages.h"

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>

namespace {

const char *const sample =
    "/* Blinks the LED on P1.0 once a second from the watchdog interval timer. */\n"
    "#include <msp430.h>\n"
    "\n"
    "static volatile unsigned ticks;\n"
    "\n"
    "int main(void)\n"
    "{\n"
    "\tWDTCTL = WDT_ADLY_250;      // four interrupts a second\n"
    "\tIE1 |= WDTIE;\n"
    "\tP1DIR |= 0x01;\n"
    "\t__enable_interrupt();\n"
    "\tfor (;;) {\n"
    "\t\tif (ticks >= 4) {\n"
    "\t\t\tticks = 0;\n"
    "\t\t\tP1OUT ^= 0x01;       /* toggle the LED */\n"
    "\t\t}\n"
    "\t\t__low_power_mode_0();\n"
    "\t}\n"
    "}\n"
    "\n"
    "#pragma vector = WDT_VECTOR\n"
    "__interrupt void watchdog_timer(void)\n"
    "{\n"
    "\tticks++;\n"
    "\t__low_power_mode_off_on_exit();\n"
    "}\n";

const char *const pins =
    "/* The board's pins, set in columns by Columnize. */\n"
    "#define LED_RED BIT0 /* P1.0 */\n"
    "#define LED_GREEN BIT6 /* P1.6 */\n"
    "#define BUTTON BIT3 /* P1.3 */\n"
    "#define UART_TXD BIT1 /* P1.1 */\n"
    "#define UART_RXD BIT2 /* P1.2 */\n"
    "\n"
    "static const unsigned char outputs = LED_RED | LED_GREEN;\n";

}  // namespace

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Editor gallery"));
    auto *stack = new QStackedWidget(&window);
    window.setCentralWidget(stack);

    std::unique_ptr<CodeEditParser> parser = createParser(QStringLiteral("c"));
    auto *editor = new CodeEdit(stack);
    editor->setObjectName(QStringLiteral("editor-page"));
    editor->setParser(parser.get());
    editor->setText(QString::fromLatin1(sample));
    editor->setTabSize(4);
    editor->setLineNumberMode(2);
    editor->setHighlightCursorLine(true);
    editor->viewWhitespace();
    editor->buffer().lineAt(9)->setBookmark(1);
    editor->setSelection({7, 1}, {9, 6});
    editor->moveCaret({9, 6});
    editor->setSelection({7, 1}, {9, 6});
    stack->addWidget(editor);

    auto *page = new EditorColorSchemeOptions(stack, nullptr);
    page->setObjectName(QStringLiteral("schemes-page"));
    page->initializeWidgets();
    stack->addWidget(page);
    addSearchPages(stack, parser.get(), QString::fromLatin1(sample));
    addRecoverPage(stack, sample);

    auto *columns = new CodeEdit(stack);
    columns->setObjectName(QStringLiteral("columns-page"));
    columns->setParser(parser.get());
    columns->setText(QString::fromLatin1(pins));
    columns->setTabSize(4);
    columns->setLineNumberMode(2);
    columns->setSelection({1, 0}, {6, 0});
    columns->columnize();
    stack->addWidget(columns);
    addReplacePage(stack, parser.get(), QString::fromLatin1(sample));

    window.resize(900, 640);
    window.show();
    editor->setFocus();
    startTestSteps(&window, [stack](int index) { stack->setCurrentIndex(index); });
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}

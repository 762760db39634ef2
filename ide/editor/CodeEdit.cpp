// The editor widget's make-up: construction, the state every editor shares (CodeEditShared.h),
// the fonts and metrics, the setting slots, the status text and the commands' enabled state.
// Painting and the caret are in CodeEditPaint.cpp.
#include "ide/editor/CodeEdit.h"

#include "core/ApplicationPaths.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/CodeEditSpellChecker.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A setting's text, or the fallback where there is no settings object or no such setting.
QString settingText(const char *key, const QString &fallback)
{
    if (EnvironmentSettings *settings = environmentSettings())
        if (PropertyValue *value = settings->findSetting(QString::fromLatin1(key)))
            return value->value();
    return fallback;
}

}  // namespace

QString CodeEdit::installationRoot()
{
    const QString root = installationDirectory();
    if (!root.isEmpty())
        return root;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

QList<CodeEdit *> CodeEdit::editors() { return CodeEditShared::of().editors; }
CodeEdit *CodeEdit::lastActiveEditor() { return CodeEditShared::of().lastActive; }

CodeEdit *CodeEdit::focusedEditor()
{
    CodeEditShared *shared = CodeEditShared::find();
    return shared ? shared->focused.data() : nullptr;
}
SpellingDictionary *CodeEdit::spellChecker() { return CodeEditShared::of().spellChecker.get(); }
bool CodeEdit::fenceEnabled() { return CodeEditShared::of().fenceEnabled; }
int CodeEdit::topFenceMargin() { return CodeEditShared::of().topFence; }
int CodeEdit::bottomFenceMargin() { return CodeEditShared::of().bottomFence; }

QFont CodeEdit::defaultEditorFont(int pointSize)
{
    for (const char *family : {"Consolas", "Monospace", "Courier New", "courier"}) {
        QFont font(QString::fromLatin1(family), pointSize);
        font.setStyleHint(QFont::TypeWriter);
        const QFontInfo info(font);
        // "Monospace" is a fontconfig alias: it matches when it resolves to a fixed-pitch face.
        const bool isAlias = qstrcmp(family, "Monospace") == 0;
        if (info.family().compare(QString::fromLatin1(family), Qt::CaseInsensitive) == 0
            || (isAlias && info.fixedPitch()))
            return font;
    }
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

CodeEdit::CodeEdit(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("$code-edit"));
    // Every pixel is painted from the off-screen pixmap, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    mouseTimer_ = new QTimer(this);
    suggestionTimer_ = new QTimer(this);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setSingleShot(true);

    shared_ = &CodeEditShared::of();
    shareModes(shared_->modes);
    shared_->editors.append(this);
    if (!shared_->spellChecker) {
        const QString root = installationRoot();
        shared_->spellChecker = std::make_unique<CodeEditSpellChecker>(root + QStringLiteral("/bin/en_us.aff"),
                                                                       root + QStringLiteral("/bin/en_us.dic"));
        setSpellingDictionary(shared_->spellChecker.get());
    }
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    if (shared_->scheme.name.isEmpty())
        shared_->scheme = builtInSchemes().front();

    baseFont_ = defaultEditorFont(10);
    QWidget::setFont(baseFont_);
    updateFontMetrics();
    setCursor(Qt::IBeamCursor);
    marginFont_ = defaultEditorFont(8);
    digitWidth_ = std::max(1, QFontMetrics(marginFont_).horizontalAdvance(QLatin1Char('0')));

    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setCursor(Qt::ArrowCursor);
    vScroll_->setFixedWidth(extent);
    vScroll_->setMinimum(0);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setCursor(Qt::ArrowCursor);
    hScroll_->setFixedHeight(extent);
    hScroll_->setRange(0, 1000);
    hScroll_->setPageStep(50);
    corner_ = new QFrame(this);
    corner_->setFixedSize(extent, extent);
    corner_->setAutoFillBackground(true);

    connect(vScroll_, &QScrollBar::valueChanged, this, &CodeEdit::setTopLine);
    connect(hScroll_, &QScrollBar::valueChanged, this, &CodeEdit::setLeftColumn);
    connect(blinkTimer_, &QTimer::timeout, this, &CodeEdit::blinkSlot);
    connect(mouseTimer_, &QTimer::timeout, this, &CodeEdit::mouseTick);
    connect(suggestionTimer_, &QTimer::timeout, this, &CodeEdit::findSuggestions);
    connect(this, &CodeEdit::numberOfLinesChanged, this, &CodeEdit::linesChanged);
    connect(recoveryTimer_, &QTimer::timeout, this, &CodeEdit::autoRecoveryTimeout);

    fillKeyMaps();
    layoutScrollBars();
    selection_.clear();
}

CodeEdit::~CodeEdit()
{
    // An editor that outlives the application has nothing left to leave.
    if (CodeEditShared *shared = shared_.data()) {
        shared->editors.removeAll(this);
        if (shared->lastActive == this)
            shared->lastActive = nullptr;
        if (shared->focused == this)
            shared->focused = nullptr;
    }
    delete textSizePopup_.data();
}

void CodeEdit::fillKeyMaps()
{
    const int S = Qt::SHIFT, C = Qt::CTRL, A = Qt::ALT;
    const struct {
        int key;
        const char *slot;
    } standard[] = {
        {Qt::Key_Left, "charLeft()"}, {S | Qt::Key_Left, "charLeftExtend()"}, {C | Qt::Key_Left, "wordLeft()"},
        {S | C | Qt::Key_Left, "wordLeftExtend()"}, {Qt::Key_Right, "charRight()"},
        {S | Qt::Key_Right, "charRightExtend()"}, {C | Qt::Key_Right, "wordRight()"},
        {S | C | Qt::Key_Right, "wordRightExtend()"}, {Qt::Key_Up, "lineUp()"}, {S | Qt::Key_Up, "lineUpExtend()"},
        {C | Qt::Key_Up, "scrollDown()"}, {A | Qt::Key_Up, "lineUpChunk()"}, {Qt::Key_Down, "lineDown()"},
        {S | Qt::Key_Down, "lineDownExtend()"}, {C | Qt::Key_Down, "scrollUp()"}, {A | Qt::Key_Down, "lineDownChunk()"},
        {Qt::Key_Home, "lineStartToggle()"}, {S | Qt::Key_Home, "lineStartToggleExtend()"},
        {C | Qt::Key_Home, "documentStart()"}, {S | C | Qt::Key_Home, "documentStartExtend()"},
        {Qt::Key_End, "lineEnd()"}, {S | Qt::Key_End, "lineEndExtend()"}, {C | Qt::Key_End, "documentEnd()"},
        {S | C | Qt::Key_End, "documentEndExtend()"}, {Qt::Key_PageUp, "pageUp()"},
        {S | Qt::Key_PageUp, "pageUpExtend()"}, {A | Qt::Key_Home, "topOfWindow()"},
        {S | A | Qt::Key_Home, "topOfWindowExtend()"}, {Qt::Key_PageDown, "pageDown()"},
        {S | Qt::Key_PageDown, "pageDownExtend()"}, {A | Qt::Key_End, "bottomOfWindow()"},
        {S | A | Qt::Key_End, "bottomOfWindowExtend()"}, {Qt::Key_Return, "enter()"}, {Qt::Key_Enter, "enter()"},
        {C | Qt::Key_Return, "breakLine()"}, {C | Qt::Key_Enter, "breakLine()"},
        {S | C | Qt::Key_Return, "insertLineAbove()"}, {S | C | Qt::Key_Enter, "insertLineAbove()"},
        {S | Qt::Key_Return, "insertLineBelow()"}, {S | Qt::Key_Enter, "insertLineBelow()"},
        {C | Qt::Key_A, "selectAll()"}, {C | Qt::Key_E, "viMode()"}, {C | Qt::Key_F8, "selectLine()"},
        {Qt::Key_Insert, "overwriteToggle()"}, {Qt::Key_Backspace, "deleteBack()"},
        {S | Qt::Key_Backspace, "deleteBack()"}, {Qt::Key_Delete, "deleteForward()"},
        {C | Qt::Key_Backspace, "deleteWordLeft()"}, {C | Qt::Key_Delete, "deleteWordRight()"},
        {S | A | Qt::Key_Right, "lineIndent()"}, {S | A | Qt::Key_Left, "lineOutdent()"}, {Qt::Key_Tab, "tab()"},
        {Qt::Key_Backtab, "backtab()"}, {S | Qt::Key_Tab, "backtab()"}, {S | Qt::Key_Backtab, "backtab()"},
        {Qt::Key_F3, "findNext()"}, {S | Qt::Key_F3, "findPrev()"}, {C | Qt::Key_F3, "findNextSelected()"},
        {S | C | Qt::Key_F3, "findPrevSelected()"}, {C | Qt::Key_G, "gotoLine()"}, {C | Qt::Key_I, "findIncremental()"},
        {C | Qt::Key_PageDown, "findNextFunction()"}, {C | Qt::Key_PageUp, "findPrevFunction()"},
        {C | Qt::Key_BracketRight, "matchDelimiter()"}, {C | 0x1D, "matchDelimiter()"},
        {S | C | Qt::Key_BracketRight, "matchDelimiterExtend()"}, {C | Qt::Key_Insert, "copy()"},
        {C | Qt::Key_C, "copy()"}, {S | Qt::Key_Delete, "cut()"}, {C | Qt::Key_X, "cut()"},
        {S | Qt::Key_Insert, "paste()"}, {C | Qt::Key_V, "paste()"}, {S | C | Qt::Key_X, "cutAppend()"},
        {C | Qt::Key_Z, "undo()"}, {C | Qt::Key_Y, "redo()"}, {S | C | Qt::Key_Delete, "cutMarked()"},
        {S | C | Qt::Key_Semicolon, "columnize()"},
    };
    for (const auto &entry : standard)
        standardKeys_.insert(entry.key, QByteArray(entry.slot));
    const struct {
        int key;
        const char *slot;
    } vi[] = {
        {Qt::Key_Left, "charLeft()"}, {Qt::Key_Space, "charRight()"}, {Qt::Key_Right, "charRight()"},
        {Qt::Key_Down, "lineDown()"}, {Qt::Key_Up, "lineUp()"}, {Qt::Key_0, "lineStart()"},
        {Qt::Key_AsciiCircum, "lineStartFirstNonSpace()"}, {S | Qt::Key_G, "gotoLine()"}, {C | Qt::Key_F, "pageDown()"},
        {S | C | Qt::Key_F, "pageDownExtend()"}, {C | Qt::Key_B, "pageUp()"}, {S | C | Qt::Key_B, "pageUpExtend()"},
        {Qt::Key_H, "charLeftNoWrap()"}, {Qt::Key_L, "charRightNoWrap()"}, {Qt::Key_J, "lineDown()"},
        {Qt::Key_K, "lineUp()"}, {Qt::Key_B, "wordLeft()"}, {Qt::Key_W, "wordRight()"}, {Qt::Key_U, "undo()"},
        {Qt::Key_X, "deleteForward()"}, {S | Qt::Key_H, "topOfWindow()"}, {S | Qt::Key_L, "bottomOfWindow()"},
        {S | Qt::Key_4, "lineEnd()"}, {C | Qt::Key_Home, "documentStart()"},
        {S | C | Qt::Key_Home, "documentStartExtend()"}, {Qt::Key_End, "lineEnd()"},
        {S | Qt::Key_End, "lineEndExtend()"}, {C | Qt::Key_End, "documentEnd()"},
        {S | C | Qt::Key_End, "documentEndExtend()"}, {Qt::Key_PageUp, "pageUp()"},
        {S | Qt::Key_PageUp, "pageUpExtend()"}, {Qt::Key_A, "wordLeftEnd()"}, {S | Qt::Key_A, "wordLeftEndExtend()"},
    };
    for (const auto &entry : vi)
        viKeys_.insert(entry.key, QByteArray(entry.slot));
}

bool CodeEdit::isEditable() const
{
    if (readOnlyMode_ == ReadOnlyDocument)
        return false;
    if (readOnlyMode_ == ReadOnlyFile)
        return options_.editReadOnly;
    return true;
}

void CodeEdit::setParser(CodeEditParser *parser)
{
    buffer_.setParser(parser);
    buffer_.invalidateScanStates();
    update();
}

void CodeEdit::updateFontMetrics()
{
    lineHeight_ = 1;
    baseline_ = 0;
    for (int i = 0; i < 8; ++i) {
        QFont variant = baseFont_;
        variant.setWeight((i & 1) ? QFont::Bold : QFont::Normal);
        variant.setItalic(i & 2);
        variant.setUnderline(i & 4);
        fontVariants_[std::size_t(i)] = variant;
        rawFonts_[std::size_t(i)] = QRawFont::fromFont(variant);
        const QFontMetrics metrics(variant);
        lineHeight_ = std::max(lineHeight_, metrics.leading() + metrics.ascent() + metrics.descent() + 1);
        baseline_ = std::max(baseline_, metrics.ascent());
    }
    const QString rendering = settingText("Text Editor/Font Rendering", QStringLiteral("Auto"));
    if (rendering == QLatin1String("Auto"))
        fixedPitch_ = QFontInfo(baseFont_).fixedPitch();
    else
        fixedPitch_ = rendering == QLatin1String("Fixed Pitch");
    charWidth_ = std::max(1, QFontMetrics(baseFont_).horizontalAdvance(QLatin1Char(' ')));
}

void CodeEdit::setFont(const QFont &font)
{
    baseFont_ = font;
    const int threshold = settingText("Text Editor/Antialias Threshold", QStringLiteral("0")).toInt();
    baseFont_.setStyleStrategy(baseFont_.pointSize() < threshold ? QFont::NoAntialias : QFont::PreferDefault);
    QWidget::setFont(baseFont_);
    updateFontMetrics();
    visibleLines_ = std::max(0, (height() - (hScroll_ && hScroll_->isVisible() ? hScroll_->height() : 0)) / lineHeight_);
    layoutScrollBars();
    update();
}

void CodeEdit::setFontSize(int points)
{
    QFont font = baseFont_;
    font.setPointSize(std::clamp(points, 6, 36));
    setFont(font);
}

// The flag is set before the font changes: a font setter that stores the font (the IDE editor's)
// must see that this size is only for the moment.
void CodeEdit::increaseTextSize()
{
    textSizeTemporary_ = true;
    if (baseFont_.pointSize() < 36)
        setFontSize(baseFont_.pointSize() + 1);
}

void CodeEdit::decreaseTextSize()
{
    textSizeTemporary_ = true;
    if (baseFont_.pointSize() > 6)
        setFontSize(baseFont_.pointSize() - 1);
}

void CodeEdit::restoreTextSize()
{
    QFont font = defaultEditorFont(10);
    const QString stored = settingText("Text Editor/Font", QString());
    if (!stored.isEmpty())
        font.fromString(stored);
    setFont(font);
    textSizeTemporary_ = false;
}

void CodeEdit::saveTextSize()
{
    if (QWidget *popup = textSizePopup_.data()) {
        textSizePopup_.clear();
        popup->deleteLater();
    }
    // Made permanent: from here the editor follows the stored font again.
    textSizeTemporary_ = false;
    setFont(baseFont_);
}

void CodeEdit::setTopMargin(int lines) { shared_->topFence = lines; }
void CodeEdit::setBottomMargin(int lines) { shared_->bottomFence = lines; }
void CodeEdit::setLeftMargin(int characters) { shared_->leftFence = characters; }
void CodeEdit::setRightMargin(int characters) { shared_->rightFence = characters; }
void CodeEdit::setMarginsEnabled(bool on) { shared_->fenceEnabled = on; }

void CodeEdit::setOverwrite(bool on)
{
    if (on == overwriteMode())
        return;
    const bool shown = setCaretShown(false, caret_);
    setOverwriteMode(on);
    // Every editor shows the caret of the new mode.
    for (CodeEdit *editor : shared_->editors)
        editor->update(editor->caretRect(editor->caret()));
    setCaretShown(shown, caret_);
    emit finished();
}

void CodeEdit::overwriteToggle() { setOverwrite(!overwriteMode()); }

void CodeEdit::setTabSize(int size)
{
    options_.tabSize = std::max(1, size);
    update();
}

void CodeEdit::viewWhitespace()
{
    showWhitespace_ = !showWhitespace_;
    update();
}

void CodeEdit::setIconMarginWidth(int width)
{
    iconMarginWidth_ = std::max(0, width);
    update();
}

void CodeEdit::setLineNumberMode(int mode)
{
    lineNumberMode_ = std::clamp(mode, 0, 5);
    update();
}

void CodeEdit::setHighlightCursorLine(bool on)
{
    highlightCursorLine_ = on;
    update();
}

void CodeEdit::setTopLine(int line)
{
    line = std::clamp(line, 0, std::max(0, buffer_.lineCount() - 1));
    if (line == topLine_)
        return;
    beginFlaggedEdit(editDepth() > 0 ? NoScroll : NoScroll | NoFinished);
    topLine_ = line;
    const QSignalBlocker blocker(vScroll_);
    vScroll_->setValue(line);
    endEditOperation(RepaintAll);
}

void CodeEdit::setLeftColumn(int column)
{
    column = std::max(0, column);
    if (column == leftColumn_)
        return;
    leftColumn_ = column;
    const QSignalBlocker blocker(hScroll_);
    hScroll_->setValue(column);
    update();
}

void CodeEdit::linesChanged()
{
    const QSignalBlocker blocker(vScroll_);
    vScroll_->setMaximum(std::max(0, buffer_.lineCount() - visibleLines_));
}

void CodeEdit::setText(const QString &text)
{
    buffer_.clear();
    for (const QString &line : text.split(QLatin1Char('\n')))
        buffer_.appendLine(line);
    linesChanged();
    update();
}

void CodeEdit::clear()
{
    beginEdit();
    selection_.clear();
    buffer_.clear();
    clearUndoHistory();
    markClean();
    linesChanged();
    endEditOperation(RepaintAll);
}

void CodeEdit::undo() { CodeEditCore::undo(); }
void CodeEdit::redo() { CodeEditCore::redo(); }
void CodeEdit::undoAll() { CodeEditCore::undoAll(); }
void CodeEdit::redoAll() { CodeEditCore::redoAll(); }

QString CodeEdit::statusText() const
{
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin();
        const CodeBufferPosition e = selection_.finish();
        const CodeTextLine *first = buffer_.lineAt(b.line);
        if (!first)
            return QString();
        qsizetype count = 0;
        if (b.line == e.line) {
            count = e.column - b.column;
        } else {
            count = std::max<qsizetype>(0, first->text.size() - b.column);
            for (int i = b.line + 1; i < e.line; ++i)
                count += buffer_.lineAt(i) ? buffer_.lineAt(i)->text.size() : 0;
            count += e.column;
        }
        return QStringLiteral("Selected %1").arg(count);
    }
    return QStringLiteral("Ln %1 Col %2").arg(caret_.line + 1).arg(toScreenPosition(caret_).column + 1);
}

bool CodeEdit::commandEnabled(int code) const
{
    switch (code) {
    case 1: case 28: case 29: case 118: case 119: case 120: case 121:
        return false;
    case 41: case 43:
        return canUndo();
    case 42: case 44:
        return canRedo();
    case 122:
        return hasExistingFile();
    case 123:
        return canCheckSyntax();
    case 124:
        return canTidyDocument();
    default:
        break;
    }
    const bool changesText = (code >= 7 && code <= 16) || code == 30 || code == 45 || code == 46 || code == 66
                             || code == 67 || (code >= 69 && code <= 72) || (code >= 84 && code <= 95) || code == 105
                             || code == 108 || code == 109 || (code >= 111 && code <= 113) || code == 115
                             || code == 116 || code == 130;
    return changesText ? isEditable() : true;
}

void CodeEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    shared_->lastActive = this;
    shared_->focused = this;
    caretOn();
    if (markedLine_ >= 0)
        update(lineRect(markedLine_));
    emit editorFocused();
}

void CodeEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The editor stays the focused one while its find bar, a pop-up or a widget of its own has
    // the focus (the parent chain crosses into the pop-ups it owns).
    bool kept = event->reason() == Qt::PopupFocusReason;
    for (QWidget *w = QApplication::focusWidget(); w && !kept; w = w->parentWidget())
        kept = w == this;
    if (!kept && shared_->focused == this)
        shared_->focused = nullptr;
    // The incremental find bar is a popup over the editor, which keeps its caret meanwhile.
    if (incrementalBox_ && event->reason() == Qt::PopupFocusReason)
        return;
    caretOff();
    if (markedLine_ >= 0)
        update(lineRect(markedLine_));
}

int CodeEdit::lineBreakpointState(int, const CodeTextLine *, bool *alternative) const
{
    if (alternative)
        *alternative = false;
    return 1;
}

bool CodeEdit::isLineGreyed(int) const { return false; }
int CodeEdit::lineAddressOf(int) const { return -1; }
int CodeEdit::addressDigits() const { return 4; }
void CodeEdit::provideLines() {}

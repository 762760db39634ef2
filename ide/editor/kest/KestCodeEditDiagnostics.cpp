// What the IDE editor shows about the code beyond its text: the popup that explains a
// diagnostic at the caret, the error and warning marks of lines, tooltips from libclang (or the
// debugger's data tips), the syntax check and the greyed-out code the preprocessor skips.
#include "ide/editor/kest/KestCodeEdit.h"

#include "core/FilePath.h"
#include "ide/editor/CodeEditRecovery.h"
#include "ide/editor/EditorPopups.h"
#include "ide/editor/kest/KestEditorShared.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/editor/kest/SuggestionPopup.h"
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/DiagnosticText.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/colouring/CodeSyntaxChecker.h"
#include "kit/KestLabel.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentSettings.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

namespace {

// The translation unit of the file as the editor holds it; 0 outside every project or when
// the parse failed. Every caller disposes it.
uint32_t parseEditorUnit(ClangInterface &clang, KestCodeEdit *editor)
{
    const QStringList arguments = KestLanguageHost::of(editor).compilerArguments(editor->filePath());
    if (arguments.isEmpty())
        return 0;
    unsigned count = 0;
    const UnsavedFile *unsaved = collectUnsavedFiles(editor, &count);
    const uint32_t unit = clang.parseTranslationUnit(0, reinterpret_cast<const ClangUnsavedFile *>(unsaved),
                                                     int(count), arguments, true, false);
    freeUnsavedFiles();
    return unit;
}

// New parses for tips are at most this often.
constexpr int TooltipParseInterval = 400;

} // namespace

uint32_t KestCodeEdit::askClangServer()
{
    ClangInterface *clang = editorClangService();
    return clang ? parseEditorUnit(*clang, this) : 0;
}

// --- The diagnostic popup -------------------------------------------------------------------

// At most one diagnostic popup exists in the process, kept in the editors' registry.
WidgetStrip *KestCodeEdit::diagnosticPopup()
{
    return qobject_cast<WidgetStrip *>(::diagnosticPopup());
}

bool KestCodeEdit::diagnosticPopupShown() const
{
    return diagnosticPopupVisible();
}

void KestCodeEdit::hideDiagnosticPopup()
{
    ::hideDiagnosticPopup();
}

void KestCodeEdit::fadeDiagnosticPopup()
{
    if (WidgetStrip *popup = diagnosticPopup())
        popup->setWindowOpacity(0.15);
}

bool KestCodeEdit::showDiagnosticPopup(const Bookmark &diagnostic)
{
    hideDiagnosticPopup();
    if (!environmentSettingFlag(EnvironmentSettings::TextEditorEnablePopupDiagnostics, true))
        return false;
    if (diagnostic.kind == Bookmark::None || diagnostic.kind == Bookmark::Find)
        return true;
    hideCompletionPopup();
    const int x = textLeft() + columnX(toScreenPosition(caret_));
    const int y = lineRect(caret_.line).top();

    auto *strip = new WidgetStrip(window(), QStringLiteral("DiagnosticPopup"),
                                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    strip->setAttribute(Qt::WA_ShowWithoutActivating);
    strip->setAttribute(Qt::WA_DeleteOnClose);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    strip->setLineWidth(1);
    setDiagnosticPopup(strip);
    new PopupEditorWatch(strip, this, true);
    strip->addSpacing(3);
    auto *label = new TextIconLabel(strip, QStringLiteral("diagnostic"));
    if (environmentSettingFlag(EnvironmentSettings::TextEditorBoldPopupDiagnostics, false)) {
        QFont font = label->font();
        font.setWeight(QFont::Bold);
        label->setFont(font);
    }
    const DiagnosticText text = splitDiagnosticText(diagnostic.text);
    label->setPixmap(0, diagnosticKindIcon(diagnostic.kind, 16));
    label->setText(0, text.shown);
    label->setSpacing(4);
    strip->addWidget(label);
    if (!text.option.isEmpty()) {
        QFont font = strip->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        auto *button = new KestToolButton(KestLinearGradient(33), KestLinearGradient(33), text.option, strip, font);
        button->setObjectName(QStringLiteral("diagnosticOption"));
        button->setFocusPolicy(Qt::NoFocus);
        strip->addWidget(button);
    }
    strip->addSpacing(5);
    strip->adjustSize();
    strip->move(mapToGlobal(QPoint(x + 20, y - 32)));
    strip->show();
    strip->setFocusPolicy(Qt::NoFocus);
    setFocus();
    return true;
}

// --- Line marks -----------------------------------------------------------------------------

void KestCodeEdit::refreshDiagnosticMarks()
{
    hideDiagnosticPopup();
    constexpr quint32 marks = CodeTextLine::ErrorMarker | CodeTextLine::WarningMarker;
    bool changed = false;
    CodeTextBuffer &lines = buffer();
    for (int i = 0; i < lines.lineCount(); ++i) {
        CodeTextLine *record = lines.lineAt(i);
        if (record->flags & marks) {
            record->flags &= ~marks;
            changed = true;
        }
    }
    const FilePath own = filePath();
    for (const Bookmark &diagnostic : KestLanguageHost::of(this).errorList()) {
        const quint32 flag = diagnosticLineFlag(diagnostic.kind);
        if (!flag || diagnostic.line < 1 || diagnostic.line > lines.lineCount() || !(FilePath(diagnostic.location) == own))
            continue;
        CodeTextLine *record = lines.lineAt(diagnostic.line - 1);
        if (!(record->flags & flag)) {
            record->flags |= flag;
            changed = true;
        }
    }
    if (changed)
        update();
}

// --- Tooltips -------------------------------------------------------------------------------

void KestCodeEdit::showTooltip(const QPoint &point)
{
    const int state = ideState();
    if (point.x() < textLeft() || state == 2 || state == 3) {
        showEditorTip(point);
        return;
    }
    ClangInterface *clang = editorClangService();
    if (!clang || clang->isBusy() || !environmentSettingFlag(EnvironmentSettings::TextEditorShowTooltip, true)) {
        showTip(point, QRect(), QString());
        return;
    }
    const CodeBufferPosition at = positionAt(point);
    if (at.line < 0 || at.line >= lineCount()) {
        showTip(point, QRect(), QString());
        return;
    }
    const QString text = buffer().lineText(at.line);
    int wordStart = std::min(at.column, int(text.size()));
    while (wordStart > 0 && isSuggestionWordCharacter(text[wordStart - 1]))
        --wordStart;
    const quint64 revision = newestTransactionSerial();
    KestEditorShared::TooltipMemory &memory = KestEditorShared::of().tooltip;
    QString description;
    if (memory.editor == this && memory.line == at.line && memory.wordStart == wordStart &&
        memory.lineText == text && memory.revision == revision) {
        description = memory.description;
    } else {
        if (memory.sinceParse.isValid() && memory.sinceParse.elapsed() < TooltipParseInterval) {
            if (!memory.retrying) {
                memory.retrying = this;
                const int wait = int(TooltipParseInterval - memory.sinceParse.elapsed()) + 1;
                QTimer::singleShot(std::max(wait, 1), this, [this] {
                    KestEditorShared::of().tooltip.retrying = nullptr;
                    // Only while the pointer still rests on this editor's text.
                    const QPoint pointer = mapFromGlobal(QCursor::pos());
                    if (rect().contains(pointer))
                        showTooltip(pointer);
                });
            }
            return;
        }
        memory.sinceParse.start();
        const uint32_t unit = parseEditorUnit(*clang, this);
        if (!unit)
            return;
        const QStringList arguments = KestLanguageHost::of(this).compilerArguments(filePath());
        const ClangCursor cursor = clang->cursorAt(unit, arguments.isEmpty() ? filePath().path() : arguments.last(),
                                                   at.line + 1, at.column + 1);
        if (!clang->isNullCursor(cursor))
            description = clang->cursorDescription(unit, cursor);
        clang->disposeTranslationUnit(unit);
        memory.editor = this;
        memory.line = at.line;
        memory.wordStart = wordStart;
        memory.lineText = text;
        memory.revision = revision;
        memory.description = description;
    }
    showTip(point, QRect(point, QSize(1, 1)), description);
}

void KestCodeEdit::showEditorTip(const QPoint &point)
{
    clearMarginTip();
    if (point.x() < textLeft()) {
        const int line = topLine() + point.y() / std::max(lineHeight(), 1);
        emit marginTipRequested(this, line);
        const QRect where(0, lineRect(line).top(), textLeft() - 1, lineHeight());
        showTip(point, where, marginTipText());
        return;
    }
    const CodeBufferPosition at = positionAt(point);
    if (at.line < 0 || at.line >= lineCount())
        return;
    const QString text = buffer().lineText(at.line);
    QString expression;
    int from = at.column;
    const CodeEditSelection chosen = selection();
    if (hasSelection() && chosen.begin().line == chosen.finish().line && chosen.begin().line == at.line &&
        chosen.begin().column <= at.column && at.column <= chosen.finish().column) {
        from = chosen.begin().column;
        expression = text.mid(from, chosen.finish().column - from);
    } else if (at.column < text.size() && isSuggestionWordCharacter(text[at.column])) {
        from = at.column;
        while (from > 0 && isSuggestionWordCharacter(text[from - 1]))
            --from;
        int to = at.column;
        while (to < text.size() && isSuggestionWordCharacter(text[to]))
            ++to;
        expression = text.mid(from, to - from);
    }
    if (expression.isEmpty())
        return;
    emit dataTipRequested(this, at.line, expression);
    if (marginTipText().isEmpty()) {
        showTip(point, QRect(), QString());
        return;
    }
    const int left = textLeft() + columnX(toScreenPosition({at.line, from}));
    const int right = textLeft() + columnX(toScreenPosition({at.line, from + int(expression.size())}));
    showTip(point, QRect(left, lineRect(at.line).top(), std::max(right - left, 1), lineHeight()), marginTipText());
}

// --- Syntax check ---------------------------------------------------------------------------

bool KestCodeEdit::canCheckSyntax() const
{
    if (syntaxChecker_)
        return true;
    return KestLanguageHost::of(this).canCheckSyntax(filePath());
}

void KestCodeEdit::checkSyntax()
{
    if (syntaxChecker_) {
        QString problem;
        int line = 0, column = 0;
        if (syntaxChecker_->check(buffer().allText(), &problem, &line, &column, 0)) {
            emit message(syntaxCheckReport(true, QString()));
            return;
        }
        emit error(syntaxCheckReport(false, problem));
        gotoLine(std::max(line, 1), std::max(column, 1));
        return;
    }
    KestLanguageHost &host = KestLanguageHost::of(this);
    if (host.canCheckSyntax(filePath()))
        host.checkSyntax(filePath());
}

// --- Skipped code ---------------------------------------------------------------------------

void KestCodeEdit::getSkippedRanges()
{
    const bool hadRanges = !skippedRanges.isEmpty();
    skippedRanges.clear();
    ClangInterface *clang = editorClangService();
    if (!environmentSettingFlag(EnvironmentSettings::TextEditorGreyOutSkippedCode, false) || !clang) {
        if (hadRanges)
            update();
        return;
    }
    if (clang->isBusy()) {
        QTimer::singleShot(0, this, &KestCodeEdit::getSkippedRanges);
        return;
    }
    const uint32_t unit = parseEditorUnit(*clang, this);
    if (unit) {
        const QStringList arguments = KestLanguageHost::of(this).compilerArguments(filePath());
        skippedRanges.collect(*clang, unit, arguments.isEmpty() ? filePath().path() : arguments.last());
        clang->disposeTranslationUnit(unit);
    }
    if (hadRanges || !skippedRanges.isEmpty())
        update();
}

bool KestCodeEdit::isLineGreyed(int line) const
{
    return skippedRanges.contains(line);
}

void KestCodeEdit::numberOfLinesChanged(int line, int count)
{
    if (count != 0 && !skippedRanges.isEmpty())
        skippedRanges.linesChanged(line, count);
}

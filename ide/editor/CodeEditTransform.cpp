// The commands that rewrite text in place: case conversions of a selection, a word or a
// character, camel and split case, line comments, the C string and HTML forms of a selection,
// surrounding and casting, template expansion, XML tidying and tying two ranges as braces.
#include "ide/editor/CodeEdit.h"

#include "core/Formatting.h"
#include "core/XMLDocument.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/SuggestionItem.h"
#include "ide/editor/core/CodeEditAction.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/CodeEditTextRules.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <cstdio>
#include <cstdlib>

namespace {

using Kind = CodeEditTransaction::Kind;

QChar mapCharacter(QChar c, int mapping)
{
    switch (mapping) {
    case 0:
        return c.toUpper();
    case 1:
        return c.toLower();
    default: {
        const QChar upper = c.toUpper();
        return upper != c ? upper : c.toLower();
    }
    }
}

QString mapText(const QString &text, int mapping)
{
    QString out = text;
    for (QChar &c : out)
        c = mapCharacter(c, mapping);
    return out;
}

int caseKind(int mapping)
{
    return mapping == 0 ? Kind::MakeUppercase : mapping == 1 ? Kind::MakeLowercase : Kind::SwitchCase;
}

bool recordingMacro() { return KeystrokeMacro::state() == KeystrokeMacro::Recording; }

} // namespace

// Case.

void CodeEdit::mapSelectionCase(CaseMapping mapping)
{
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    beginTransaction(caseKind(mapping));
    const CodeEditSelection kept = selection_;
    const QString t = mapText(buffer_.orderedText(selection_.anchor, selection_.end), mapping);
    deleteSelection();
    insertAtCaret(t);
    selectRange(kept.anchor, kept.end);
    endEdit();
}

void CodeEdit::mapWordCase(CaseMapping mapping)
{
    selectWord();
    mapSelectionCase(mapping);
}

void CodeEdit::mapCharacterCase(CaseMapping mapping)
{
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    beginTransaction(caseKind(mapping));
    const QString text = buffer_.lineText(caret_.line);
    if (caret_.column < text.size())
        overwriteCharacter(mapCharacter(text[caret_.column], mapping));
    else
        charRight();
    endEdit();
}

void CodeEdit::caseCommand(int macro, CaseMapping mapping)
{
    recordMacroCommand(macro);
    if (!canModify())
        return;
    if (hasSelection())
        mapSelectionCase(mapping);
    else
        mapWordCase(mapping);
}

void CodeEdit::uppercaseSelection() { mapSelectionCase(ToUpper); }
void CodeEdit::lowercaseSelection() { mapSelectionCase(ToLower); }
void CodeEdit::switchCaseSelection() { mapSelectionCase(SwitchCase); }
void CodeEdit::uppercaseCharacter() { mapCharacterCase(ToUpper); }
void CodeEdit::lowercaseCharacter() { mapCharacterCase(ToLower); }
void CodeEdit::switchCaseCharacter() { mapCharacterCase(SwitchCase); }
void CodeEdit::uppercaseWord() { mapWordCase(ToUpper); }
void CodeEdit::lowercaseWord() { mapWordCase(ToLower); }
void CodeEdit::switchCaseWord() { mapWordCase(SwitchCase); }
void CodeEdit::uppercase() { caseCommand(CmdUppercase, ToUpper); }
void CodeEdit::lowercase() { caseCommand(CmdLowercase, ToLower); }
void CodeEdit::switchcase() { caseCommand(CmdSwitchcase, SwitchCase); }

void CodeEdit::overwriteCharacter(QChar character)
{
    beginEdit();
    const QString text = buffer_.lineText(caret_.line);
    if (caret_.column < text.size())
        deleteText(caret_, {caret_.line, caret_.column + 1}, true);
    insertText(caret_, QString(character), true);
    endEdit();
}

void CodeEdit::rewriteSelection(QString (*rewrite)(const QString &))
{
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::Macro);
    const QString r = rewrite(buffer_.orderedText(selection_.anchor, selection_.end));
    deleteSelection();
    insertAtCaret(r);
    endEditOperation(ClearSelection);
}

void CodeEdit::camelCaseSelection() { rewriteSelection(&CodeEditText::camelCase); }
void CodeEdit::splitCaseSelection() { rewriteSelection(&CodeEditText::splitCase); }

void CodeEdit::camelcase()
{
    if (!canModify())
        return;
    if (!hasSelection())
        selectWord();
    camelCaseSelection();
}

void CodeEdit::splitcase()
{
    if (!canModify())
        return;
    if (!hasSelection())
        selectWord();
    splitCaseSelection();
}

// Line comments: always "//" in column 0, whatever the language.

void CodeEdit::commentSelection()
{
    recordMacroCommand(CmdCommentSelection);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    const QString mark = QStringLiteral("//");
    if (hasSelection()) {
        editSelectedLines(Kind::Comment, [&](int line) { insertText({line, 0}, mark, true); });
        return;
    }
    beginTransaction(Kind::Comment);
    const CodeBufferPosition c = caret_;
    insertText({c.line, 0}, mark, true);
    moveCaretTo({c.line, c.column + 2}, true);
    endEdit();
}

void CodeEdit::uncommentSelection()
{
    recordMacroCommand(CmdUncommentSelection);
    if (!canModify())
        return;
    const MacroSilence silence(*this);
    const QString mark = QStringLiteral("//");
    if (hasSelection()) {
        editSelectedLines(Kind::Uncomment, [&](int line) {
            if (buffer_.lineText(line).startsWith(mark))
                deleteText({line, 0}, {line, 2}, true);
        });
        return;
    }
    if (!buffer_.lineText(caret_.line).startsWith(mark))
        return;
    beginTransaction(Kind::Uncomment);
    const CodeBufferPosition c = caret_;
    deleteText({c.line, 0}, {c.line, 2}, true);
    moveCaretTo({c.line, std::max(0, c.column - 2)}, true);
    endEdit();
}

void CodeEdit::swapCommentSelection()
{
    const int line = hasSelection() ? selectedLineRange().anchor.line : caret_.line;
    if (buffer_.lineText(line).trimmed().startsWith(QLatin1String("//")))
        uncommentSelection();
    else
        commentSelection();
}

// String, comment and HTML forms.

QString CodeEdit::makeString(const QString &text) { return CodeEditText::makeString(text); }
QString CodeEdit::makeComment(const QString &text) { return CodeEditText::makeComment(text); }
QString CodeEdit::makeHTML(const QString &text) { return htmlEscape(text); }

void CodeEdit::convertSelection(int macro, QString (*convert)(const QString &))
{
    recordMacroCommand(macro);
    if (!canModify() || !hasSelection())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::OtherMacro);
    const QString t = convert(buffer_.orderedText(selection_.anchor, selection_.end));
    deleteSelection();
    insertAtCaret(t);
    endEditOperation(ClearSelection);
}

void CodeEdit::convertToString() { convertSelection(CmdConvertToString, &CodeEditText::makeString); }
void CodeEdit::convertToHTML() { convertSelection(CmdConvertToHTML, &htmlEscape); }

// Surround and cast.

void CodeEdit::surround(const QString &before, const QString &after)
{
    if (recordingMacro())
        return;
    beginTransaction(Kind::OtherMacro);
    const CodeBufferPosition c = caret_;
    if (!hasSelection()) {
        // Only a word the caret touches; unlike selectWord, blanks are not skipped.
        const QString text = buffer_.lineText(c.line);
        const int at = std::min(c.column, int(text.size()) - 1);
        if (at >= 0 && isWordCharacter(text[at])) {
            int begin = at;
            int end = at + 1;
            widenToWord(text, begin, end);
            selection_ = {{c.line, begin}, {c.line, end}};
        }
    }
    if (hasSelection()) {
        const CodeBufferPosition s = selection_.begin();
        CodeBufferPosition e = selection_.finish();
        insertText(s, before, true);
        if (e.line == s.line)
            e.column += int(before.size());
        insertText(e, after, true);
        moveCaretTo({c.line, c.column + int(after.size())}, true);
    } else {
        insertAtCaret(before);
        const CodeBufferPosition p = caret_;
        insertAtCaret(after);
        moveCaretTo(p, true);
    }
    endEditOperation(RepaintAll | ClearSelection);
}

void CodeEdit::cast(const QString &type)
{
    if (recordingMacro())
        return;
    beginTransaction(Kind::OtherMacro);
    if (hasSelection()) {
        const CodeBufferPosition s = selection_.begin();
        CodeBufferPosition e = selection_.finish();
        insertText(s, QLatin1Char('(') + type + QLatin1String(")("), true);
        if (e.line == s.line)
            e.column += int(type.size()) + 3;
        insertText(e, QStringLiteral(")"), true);
    } else {
        insertAtCaret(type + QLatin1Char(' '));
    }
    endEditOperation(RepaintAll | ClearSelection);
}

// Templates.

bool CodeEdit::expandTemplate(const SuggestionItem &item)
{
    beginTransaction(Kind::TemplateExpansion);
    const CodeBufferPosition c = caret_;
    const CodeBufferPosition p{c.line, std::max(0, c.column - item.prefixLength)};
    deleteText(p, {c.line, c.column + item.suffixLength}, true);
    moveCaretTo(p, true);
    const QStringList lines = item.insertion.split(QLatin1Char('\n'));
    int markerLine = -1;
    int markerColumn = 0;
    for (int i = 0; i < lines.size() && markerLine < 0; ++i) {
        const qsizetype at = lines[i].indexOf(QLatin1Char('|'));
        if (at >= 0) {
            markerLine = i;
            markerColumn = int(at);
        }
    }
    QString text = item.insertion;
    text.remove(QLatin1Char('|'));
    const QString breakAndPad = QLatin1Char('\n') + QString(p.column, QLatin1Char(' '));
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
        text.replace(QLatin1Char('\n'), breakAndPad);
        text += QLatin1Char('\n');
    } else {
        text.replace(QLatin1Char('\n'), breakAndPad);
    }
    insertText(p, text, true);
    endEdit();
    // A marker at the very start of its line counts as none.
    const bool placed = markerLine >= 0 && markerColumn > 0;
    if (placed) {
        beginEdit();
        moveCaretTo({p.line + markerLine, p.column + markerColumn}, true);
        endEdit();
    }
    emit message(QStringLiteral("Expanded template '%1'").arg(item.label));
    return placed && text.endsWith(QLatin1String("()"));
}

// XML tidying, in memory: the text is parsed and written back with two blanks a level and
// attributes wrapped at 75 columns.

namespace {

// Drops the line breaks and indentation between an element's children, the layout that
// tidying rebuilds; text that carries content (and an element holding only text) stays.
void dropLayoutText(XMLNode *parent)
{
    bool hasNonText = false;
    for (XMLNode *child = parent->firstChild(); child; child = child->nextSibling())
        hasNonText |= child->kind() != XMLNodeKind::Data;
    for (XMLNode *child = parent->firstChild(); child;) {
        XMLNode *next = child->nextSibling();
        if (child->kind() == XMLNodeKind::Data && hasNonText) {
            const char *text = child->value();
            bool layout = text != nullptr;
            bool lineBreak = false;
            for (const char *c = text; layout && *c; ++c) {
                layout = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r';
                lineBreak |= *c == '\n';
            }
            if (layout && (lineBreak || !*text)) {
                parent->removeChild(child);
                delete child;
            }
        } else if (child->isElement()) {
            dropLayoutText(child);
        }
        child = next;
    }
}

} // namespace

bool CodeEdit::canTidyDocument() const
{
    const QString name = fileName().fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString suffix = name.mid(dot + 1);
    return suffix == QLatin1String("xml") || suffix == QLatin1String("kxp");
}

void CodeEdit::tidyDocument()
{
    if (!canTidyDocument())
        return;
    const QByteArray source = buffer_.allText().toUtf8();
    // Text and comment nodes are kept: tidying changes the layout, never the content.
    XMLDocument document(1);
    if (!document.parse(source.constData()) || !document.rootElement())
        return;
    dropLayoutText(document.rootElement());
    char *bytes = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&bytes, &size);
    if (!out)
        return;
    const bool written = document.write(out, 2, 75);
    const bool closed = std::fclose(out) == 0;
    const QString tidied = written && closed ? QString::fromUtf8(bytes, qsizetype(size)) : QString();
    std::free(bytes);
    if (tidied.isEmpty())
        return;
    const MacroSilence silence(*this);
    beginTransaction(Kind::OtherMacro);
    selectAll();
    deleteSelection();
    insertAtCaret(tidied);
    endEdit();
}

// Two ranges shown as a matched pair of braces (a diagnostic's source ranges).

void CodeEdit::tieBraces(const QList<CodeEditSelection> &ranges)
{
    if (ranges.isEmpty() || ranges.size() > 2) {
        setDelimiterHighlighted(false);
        update();
        return;
    }
    setDelimiterHighlighted(true);
    connectorColor_ = currentScheme().styles[CodeEditScheme::BraceMatchConnector].foreground;
    const CodeEditSelection &first = ranges.front();
    delimiterOpen_ = first.anchor;
    openSpan_ = {toScreenPosition(first.anchor).column, toScreenPosition(first.end).column};
    delimiterHasClose_ = ranges.size() == 2;
    if (delimiterHasClose_) {
        const CodeEditSelection &second = ranges.back();
        delimiterClose_ = second.anchor;
        closeSpan_ = {toScreenPosition(second.anchor).column, toScreenPosition(second.end).column};
    } else {
        delimiterClose_ = {-1, -1};
        closeSpan_ = {-1, -1};
    }
    update();
}

bool CodeEdit::canToggleBreakpointEnable() const
{
    const int state = lineBreakpointState(caret_.line, buffer_.lineAt(caret_.line), nullptr);
    return state != 0 && state != 1;
}

// The fixture of the language tests: three C files and a header in tests/data, the libclang
// the build was configured with, and a transcript that puts every operation of a ClangInterface
// through its paces, so that two implementations can be compared line by line.
#pragma once

#include "ide/language/ClangInterface.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>

inline QString fixturePath(const char *name)
{
    return QStringLiteral(TARVEX_TEST_DATA "/") + QLatin1String(name);
}

inline QString libclangPath()
{
    return QStringLiteral(TARVEX_LIBCLANG_PATH);
}

inline QString indexProgramPath()
{
    return QStringLiteral(TARVEX_ROOT_DIR "/bin/index");
}

inline uint32_t parseFixture(ClangInterface &clang, const char *name, bool detailed = true, bool skipBodies = false)
{
    return clang.parseTranslationUnit(0, nullptr, 0, {fixturePath(name)}, detailed, skipBodies);
}

// Waits for a started completion the way the editor does, from a timer: until it is no longer
// pending (bounded, so a broken implementation fails the test instead of hanging it).
inline void awaitCompletion(ClangInterface &clang)
{
    QElapsedTimer timer;
    timer.start();
    while (clang.completionPending() && timer.elapsed() < 30000) {
    }
}

struct CompletionLine {
    QString typedText, insertText;
    QStringList chunks;
    int currentParameter = -7;
    int kind = 0;
};

inline std::vector<CompletionLine> completions(ClangInterface &clang, uint32_t unit, const char *file, int line,
                                               int column, const QString &prefix, bool acceptAll,
                                               bool includeMacros = false)
{
    clang.startCodeCompletion(unit, fixturePath(file), line, column, nullptr, 0, prefix, acceptAll, includeMacros);
    awaitCompletion(clang);
    std::vector<CompletionLine> result;
    if (!clang.hasCompletions())
        return result;
    CompletionLine c;
    while (clang.nextCompletion(c.typedText, c.insertText, c.chunks, c.currentParameter, c.kind)) {
        result.push_back(c);
        c.currentParameter = -7;
    }
    return result;
}

// Strips the data directory from file names so transcripts do not depend on the checkout.
inline std::string shortName(const QString &fileName)
{
    const QString prefix = QStringLiteral(TARVEX_TEST_DATA "/");
    return (fileName.startsWith(prefix) ? fileName.mid(prefix.size()) : fileName).toStdString();
}

// Every operation on every fixture file, written out as text.
inline std::string transcript(ClangInterface &clang)
{
    std::ostringstream out;
    for (const char *file : {"main.c", "util.c", "complete.c"}) {
        const uint32_t unit = parseFixture(clang, file);
        out << "parse " << file << ' ' << (unit != 0) << '\n';
        out << "diagnostics " << clang.collectDiagnostics(unit) << '\n';
        while (const DiagnosticRecord *d = clang.nextDiagnostic())
            out << "  " << shortName(d->fileName) << ':' << d->line << ':' << d->column << " [" << d->severity
                << "] " << d->message.toStdString() << '\n';
        for (bool definitionsOnly : {false, true}) {
            out << "declarations " << definitionsOnly << '\n';
            std::vector<DeclarationRecord> declarations;
            clang.collectDeclarations(unit, definitionsOnly);
            while (const DeclarationRecord *r = clang.nextDeclaration())
                declarations.push_back(*r);
            for (const DeclarationRecord &r : declarations) {
                out << "  " << r.kind << ' ' << r.displayName.toStdString() << ' ' << r.usr.toStdString() << ' '
                    << shortName(r.fileName) << ':' << r.line << ':' << r.column << " def=" << r.isDefinition << '\n';
                if (definitionsOnly)
                    continue;
                const ClangCursor c = clang.cursorAt(unit, r.fileName, r.line, r.column);
                int line = 0, column = 0;
                const QString where = clang.cursorLocation(c, line, column);
                out << "    cursor " << clang.cursorKind(c) << ' ' << clang.cursorSpelling(c).toStdString() << ' '
                    << clang.cursorUSR(c).toStdString() << ' ' << shortName(where) << ':' << line << ':' << column
                    << " null=" << clang.isNullCursor(c) << " def=" << clang.isCursorDefinition(c) << '\n';
                const ClangCursor definition = clang.cursorDefinition(c);
                const QString definedAt = clang.cursorLocation(definition, line, column);
                out << "    definition " << shortName(definedAt) << ':' << line << ':' << column
                    << " equal=" << clang.equalCursors(c, definition) << '\n';
                ClangCursor found = c;
                const int stopped = clang.findFunctionDefinition(unit, found);
                clang.cursorLocation(found, line, column);
                out << "    find " << stopped << ' ' << line << ':' << column << '\n';
                clang.collectReferences(unit, r.usr);
                while (const LocationRecord *l = clang.nextLocation())
                    out << "    ref " << shortName(l->fileName) << ':' << l->line << ':' << l->column << '\n';
            }
        }
        clang.collectInclusions(unit);
        while (const LocationRecord *l = clang.nextLocation())
            out << "include " << shortName(l->fileName) << ':' << l->line << ':' << l->column << '\n';
        clang.collectSkippedRanges(unit, fixturePath(file));
        int first = 0, last = 0;
        while (clang.nextSkippedRange(first, last))
            out << "skipped " << first << '-' << last << '\n';
        // Uses in main.c: N (a macro) and add (a function declared in the header).
        for (auto [line, column] : {std::pair{5, 16}, std::pair{10, 19}, std::pair{12, 14}}) {
            const ClangCursor use = clang.cursorAt(unit, fixturePath(file), line, column);
            const ClangCursor referenced = clang.cursorReferenced(use);
            out << "use " << line << ':' << column << ' ' << clang.cursorSpelling(use).toStdString() << " -> "
                << clang.cursorSpelling(referenced).toStdString() << " \""
                << clang.cursorDescription(unit, use).toStdString() << "\"\n";
        }
        const uint32_t again = clang.parseTranslationUnit(unit, nullptr, 0, {fixturePath(file)}, true, false);
        out << "reparse same=" << (again == unit) << '\n';
        clang.disposeTranslationUnit(again);
    }
    // A file that exists only in the editor, with characters beyond ASCII in its name and text.
    {
        const QByteArray name = fixturePath("unsaved-ü.c").toUtf8();
        const QByteArray text = QByteArrayLiteral("#include \"common.h\"\n"
                                                  "int \xc3\xa9_extra(void) { return N; }\n"
                                                  "void k(void) { int n\xc3\xa9 = 0; \xc3\xa9_ }\n");
        const ClangUnsavedFile unsaved{name.constData(), text.constData(), static_cast<unsigned long>(text.size())};
        const uint32_t unit = clang.parseTranslationUnit(0, &unsaved, 1, {QString::fromUtf8(name)}, true, false);
        out << "unsaved parse " << (unit != 0) << '\n';
        clang.collectDeclarations(unit, false);
        while (const DeclarationRecord *r = clang.nextDeclaration())
            out << "  " << r->displayName.toStdString() << ' ' << shortName(r->fileName) << ':' << r->line << ':'
                << r->column << '\n';
        clang.collectDiagnostics(unit);
        while (const DiagnosticRecord *d = clang.nextDiagnostic())
            out << "  " << shortName(d->fileName) << ':' << d->line << ':' << d->column << ' '
                << d->message.toStdString() << '\n';
        // After "void k(void) { int né = 0; " the name being typed starts at character 28.
        clang.startCodeCompletion(unit, QString::fromUtf8(name), 3, 28, &unsaved, 1, QString::fromUtf8("\xc3\xa9_"),
                                  false, false);
        awaitCompletion(clang);
        if (clang.hasCompletions()) {
            CompletionLine c;
            while (clang.nextCompletion(c.typedText, c.insertText, c.chunks, c.currentParameter, c.kind))
                out << "  complete " << c.typedText.toStdString() << '\n';
        }
        const ClangCursor use = clang.cursorAt(unit, QString::fromUtf8(name), 3, 21);
        out << "  at 3:21 " << clang.cursorSpelling(use).toStdString() << '\n';
        clang.disposeTranslationUnit(unit);
    }
    const uint32_t unit = parseFixture(clang, "complete.c");
    struct Request {
        int line, column;
        const char *prefix;
        bool acceptAll;
    };
    for (const Request &request : {Request{14, 5, "pri", false}, Request{14, 5, "", false}, Request{8, 10, "", true}}) {
        out << "complete " << request.line << ':' << request.column << " '" << request.prefix << "' "
            << request.acceptAll << '\n';
        for (const CompletionLine &c : completions(clang, unit, "complete.c", request.line, request.column,
                                                   QString::fromUtf8(request.prefix), request.acceptAll))
            out << "  " << c.kind << ' ' << c.typedText.toStdString() << " | " << c.insertText.toStdString() << " | "
                << c.chunks.join(QLatin1Char('~')).toStdString() << " | " << c.currentParameter << '\n';
    }
    clang.disposeTranslationUnit(unit);
    return out.str();
}

#include "ide/editor/kest/assist/SourceNavigation.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

QString includeSpecification(const QString &line, bool *isInclude)
{
    const QString trimmed = line.trimmed();
    const bool include = trimmed.startsWith(QLatin1String("#include"));
    if (isInclude)
        *isInclude = include;
    if (!include)
        return QString();
    // Minimal matching: the first closing bracket or quote ends the name.
    static const QRegularExpression pattern(QStringLiteral("#include\\s*(<.*>|\".*\")"),
                                            QRegularExpression::InvertedGreedinessOption);
    const QRegularExpressionMatch match = pattern.match(trimmed);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString includeFileName(const QString &specification)
{
    return specification.size() < 2 ? QString() : specification.mid(1, specification.size() - 2);
}

QString includeBaseDirectory(const QString &specification, const QString &includingFile)
{
    if (specification.startsWith(QLatin1Char('<')))
        return QString();
    return QFileInfo(includingFile).path();
}

QList<int> functionDefinitionLines(ClangInterface &clang, uint32_t unit, const QString &fileName)
{
    QList<int> lines;
    clang.collectDeclarations(unit, true);
    while (const DeclarationRecord *record = clang.nextDeclaration()) {
        if (record->fileName == fileName && isFunctionLikeCursorKind(record->kind) && record->line >= 1)
            lines.append(record->line - 1);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

int adjacentFunctionLine(const QList<int> &lines, int caretLine, bool next)
{
    int target = -1;
    for (int line : lines) {
        if (next && line > caretLine && (target < 0 || line < target))
            target = line;
        if (!next && line < caretLine && line > target)
            target = line;
    }
    return target;
}

namespace {

LocationRecord locationOf(ClangInterface &clang, const ClangCursor &cursor)
{
    LocationRecord where;
    where.fileName = clang.cursorLocation(cursor, where.line, where.column);
    return where;
}

// The definition of the declared symbol in another file of the project with the declaring
// file's base name, parsed from disk.
bool definitionInSibling(ClangInterface &clang, const ClangCursor &referenced, const QString &ownFile,
                         const NavigationProject &project, LocationRecord &found)
{
    int line = 0, column = 0;
    const QString declaringFile = clang.cursorLocation(referenced, line, column);
    const QString usr = clang.cursorUSR(referenced);
    if (declaringFile.isEmpty() || usr.isEmpty() || !project.argumentsOf)
        return false;
    const QString baseName = QFileInfo(declaringFile).completeBaseName();
    for (const QString &file : project.indexableFiles) {
        if (file == ownFile || QFileInfo(file).completeBaseName() != baseName)
            continue;
        const QStringList arguments = project.argumentsOf(file);
        if (arguments.isEmpty())
            continue;
        const uint32_t unit = clang.parseTranslationUnit(0, nullptr, 0, arguments, true, false);
        if (!unit)
            continue;
        // Cursors live only in their own unit: the symbol is found again by its unified name.
        bool ok = false;
        clang.collectDeclarations(unit, false);
        while (const DeclarationRecord *record = clang.nextDeclaration()) {
            if (!ok && record->isDefinition && record->usr == usr && !record->fileName.isEmpty()) {
                found = {record->fileName, record->line, record->column};
                ok = true;
            }
        }
        clang.disposeTranslationUnit(unit);
        if (ok)
            return true;
    }
    return false;
}

} // namespace

NavigationTarget findNavigationTarget(ClangInterface &clang, uint32_t unit, const QString &fileName, int line,
                                      int column, bool definition, const NavigationProject &project)
{
    NavigationTarget result;
    if (!unit)
        return result;
    const ClangCursor start = clang.cursorAt(unit, fileName, line, column);
    if (clang.isNullCursor(start))
        return result;
    const ClangCursor referenced = clang.cursorReferenced(start);
    ClangCursor target;
    if (definition) {
        const ClangCursor own = clang.cursorDefinition(start);
        if (!clang.isNullCursor(own) && clang.isCursorDefinition(own)) {
            target = own;
        } else {
            if (!clang.isNullCursor(referenced)
                && definitionInSibling(clang, referenced, fileName, project, result.location)) {
                result.kind = NavigationTarget::Location;
                return result;
            }
            target = own;
        }
    } else {
        target = referenced;
    }
    if (!clang.isNullCursor(target)) {
        if (clang.equalCursors(target, start))
            return result;
        result.location = locationOf(clang, target);
        if (!result.location.fileName.isEmpty())
            result.kind = NavigationTarget::Location;
        return result;
    }
    result.kind = NavigationTarget::NotFound;
    result.usr = clang.isNullCursor(referenced) ? QString() : clang.cursorUSR(referenced);
    return result;
}

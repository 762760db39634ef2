#include "ide/search/gui/ReferenceSearch.h"

#include "core/FilePath.h"
#include "core/PunctuationProvider.h"
#include "ide/language/ClangInterface.h"
#include "ide/search/FindInFilesSearch.h"
#include "project/build/Bookmark.h"

#include <QFile>

ReferenceSearchHost::~ReferenceSearchHost() = default;

ReferenceSearch::ReferenceSearch(ReferenceSearchHost &host)
    : host_(host), punctuation_(&sharedPunctuationProvider())
{
}

QStringList ReferenceSearch::readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

ReferenceSearch::Row ReferenceSearch::rowAt(const QStringList &lines, int line, int column, int spellingLength)
{
    Row row;
    const QString text = line >= 1 && line <= lines.size() ? lines.at(line - 1) : QString();
    qsizetype removed = 0;
    while (removed < text.size() && text.at(removed).isSpace())
        ++removed;
    row.text = text.mid(removed);
    // A place inside the indentation keeps what of the spelling lies past it.
    const int start = column - 1 - static_cast<int>(removed);
    row.length = start < 0 ? spellingLength + start : spellingLength;
    row.start = start >= 0 ? start : (row.length < 0 ? -1 : 0);
    if (row.length <= 0) {
        row.start = -1;
        row.length = 0;
    }
    return row;
}

bool ReferenceSearch::run(ClangInterface *clang, const ClangUnsavedFile *unsaved, int unsavedCount,
                          const QString &usr, const QString &spelling)
{
    if (busy_ || !clang || clang->isBusy())
        return false;
    usr_ = usr;
    spelling_ = spelling;
    host_.setEmptyText(QStringLiteral("Searching..."));
    host_.clearResults();
    matches_ = 0;
    files_ = 0;
    // Paths in plain string order, as the groups are closed.
    QMap<QString, FileEntry> found;
    const QStringList files = host_.filesToSearch();
    interrupted_ = false;
    busy_ = true;
    host_.searchStarted();
    host_.progressChanged(0);
    const int spellingLength = static_cast<int>(spelling.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QStringList arguments = host_.parseArguments(files.at(i));
        if (!arguments.isEmpty()) {
            const uint32_t unit = clang->parseTranslationUnit(0, unsaved, unsavedCount, arguments, true, false);
            if (unit) {
                clang->collectReferences(unit, usr);
                while (const LocationRecord *place = clang->nextLocation()) {
                    const QString path = FilePath(place->fileName).path();
                    const QPair<int, int> position(place->line, place->column);
                    auto entry = found.find(path);
                    if (entry == found.end()) {
                        entry = found.insert(path, FileEntry());
                        entry->group = host_.beginFileGroup(shortenPath(path, 1, 40, punctuation_));
                        entry->lines = readLines(path);
                        ++files_;
                    } else if (entry->positions.contains(position)) {
                        // A header that several sources include reports its places once.
                        continue;
                    }
                    entry->positions.append(position);
                    const Row row = rowAt(entry->lines, place->line, place->column, spellingLength);
                    Bookmark link(path, place->line, place->column, row.text, Bookmark::Find);
                    link.span = row.length;
                    host_.addResult(entry->group, link, row.start, row.length);
                    ++matches_;
                }
                clang->disposeTranslationUnit(unit);
            }
        }
        host_.progressChanged(double(i) / double(files.size()));
        do
            host_.processEvents();
        while (clang->isBusy());
        if (interrupted_)
            break;
    }
    busy_ = false;
    for (const FileEntry &entry : std::as_const(found))
        host_.endFileGroup(entry.group, QStringLiteral("%1 references"));
    host_.setEmptyText(QStringLiteral("No results"));
    host_.addClosingRow(interrupted_ ? QStringLiteral("Find interrupted") : QStringLiteral("Find complete"),
                        interrupted_);
    host_.progressChanged(0);
    host_.searchFinished(statusText());
    return true;
}

QString ReferenceSearch::statusText() const
{
    QString text = interrupted_ ? QStringLiteral("Interrupted") : QStringLiteral("Search complete");
    text += QLatin1Char(' ') + punctuation_->dash() + QLatin1Char(' ');
    if (matches_ > 0) {
        text += QStringLiteral("%1 match").arg(matches_);
        if (matches_ > 1)
            text += QStringLiteral("es");
        text += QStringLiteral(" in %1 file").arg(files_);
        if (files_ > 1)
            text += QLatin1Char('s');
    } else {
        text += QStringLiteral("no matches");
    }
    return text;
}

// Find in files: the search loop over lists and folders, the per-line match with the
// whole-word rule, leading white space taken off the shown line with the highlight shifted to
// suit, and the status wording.
#include "ide/search/FindInFilesSearch.h"

#include "ide/search/LineSource.h"

#include "core/FindParameters.h"
#include "core/PunctuationProvider.h"
#include "core/SearchPattern.h"
#include "core/Wildcard.h"
#include "project/build/Bookmark.h"

#include <QFileInfo>

struct FindInFilesSearch::Matcher {
    SearchRegExp expression;
    FindParameters parameters;
};

FindInFilesHost::~FindInFilesHost() = default;

FindInFilesSearch::FindInFilesSearch(FindInFilesHost &host)
    : host_(host), punctuation_(&sharedPunctuationProvider())
{
}

FindInFilesSearch::~FindInFilesSearch() { delete matcher_; }

QStringList FindInFilesSearch::filePatterns(const QString &filter)
{
    QString text = filter;
    static const QRegularExpression typeEntry(QStringLiteral(".*\\((.*)\\).*"));
    const QRegularExpressionMatch m = typeEntry.match(text);
    if (m.hasMatch())
        text = m.captured(1);
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList patterns = text.split(separators, Qt::SkipEmptyParts);
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return patterns;
}

bool FindInFilesSearch::matchesPatterns(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    for (const QRegularExpression &rx : patterns_)
        if (rx.match(name).hasMatch())
            return true;
    return false;
}

void FindInFilesSearch::setFilteredOut(int rows)
{
    filteredOut_ = rows;
    updateStatus();
}

bool FindInFilesSearch::run(const FindOptions &options)
{
    if (busy_)
        return false;
    host_.setEmptyText(QStringLiteral("Searching..."));
    running_ = options;
    host_.clearResults();
    last_ = options;
    delete matcher_;
    matcher_ = new Matcher;
    matcher_->parameters.flags = options.flags &
        (FindParameters::Regexp | FindParameters::WholeWord | FindParameters::MatchCase);
    matcher_->expression = makeSearchRegExp(options.findText, matcher_->parameters);
    patterns_.clear();
    for (const QString &p : filePatterns(options.fileTypes))
        patterns_.push_back(wildcardRegularExpression(p, Qt::CaseInsensitive));

    const bool dependencies = options.flags & FindParameters::Dependencies;
    totalFiles_ = 0;
    doneFiles_ = 0;
    switch (options.context) {
    case 0: {
        beginSearch();
        QString path;
        if (host_.currentDocument(path))
            searchFile(path);
        endSearch();
        break;
    }
    case 1: {
        const QStringList paths = host_.openDocuments();
        beginSearch();
        searchFileList(paths);
        endSearch();
        break;
    }
    case 2:
    case 3: {
        beginSearch();
        QStringList paths;
        const bool ok = options.context == 2 ? host_.projectFiles(dependencies, paths)
                                           : host_.solutionFiles(dependencies, paths);
        if (ok)
            searchFileList(paths);
        endSearch();
        break;
    }
    case 4:
    case 5:
        beginSearch();
        searchFolder(host_.expandFolder(options.folder), options.context == 5);
        endSearch();
        break;
    default:
        // The search of everything walks the IDE's windows, which only the host knows.
        beginSearch();
        if (!options.findText.isEmpty())
            matchCount_ += host_.searchEverything(options.findText);
        endSearch();
        break;
    }

    if (interrupted_) {
        host_.addClosingRow(QStringLiteral("Find interrupted"), true);
    } else if (matchCount_ == 0) {
        host_.setEmptyText(QStringLiteral("No results"));
    } else {
        host_.addClosingRow(QStringLiteral("Find complete"), false);
    }
    return true;
}

void FindInFilesSearch::stop()
{
    if (!busy_)
        return;
    busy_ = false;
    interrupted_ = true;
}

void FindInFilesSearch::beginSearch()
{
    busy_ = true;
    matchedFiles_ = 0;
    matchCount_ = 0;
    filteredOut_ = 0;
    interrupted_ = false;
    updateStatus();
}

void FindInFilesSearch::endSearch()
{
    busy_ = false;
    updateStatus();
}

QString FindInFilesSearch::statusText() const
{
    QString text = busy_ ? QStringLiteral("Searching")
                         : interrupted_ ? QStringLiteral("Interrupted")
                                        : QStringLiteral("Search complete");
    const QString dash = punctuation_->dash();
    text += QLatin1Char(' ') + dash + QLatin1Char(' ');
    if (matchCount_ > 0) {
        text += QStringLiteral("%1 match").arg(matchCount_);
        if (matchCount_ > 1)
            text += QStringLiteral("es");
        // A document search names no file count, nor does the search of everything, whose
        // rows are the windows' links rather than lines of files.
        if (last_.context != 0 && last_.context != 6) {
            text += QStringLiteral(" in %1 file").arg(matchedFiles_);
            if (matchedFiles_ > 1)
                text += QLatin1Char('s');
        }
        if (filteredOut_ > 0)
            text += QLatin1Char(' ') + dash + QStringLiteral(" %1 filtered out").arg(filteredOut_);
    } else {
        text += QStringLiteral("no matches");
    }
    return text;
}

void FindInFilesSearch::updateStatus()
{
    if (!busy_ && !interrupted_)
        host_.progressChanged(0.0);
    host_.statusChanged(statusText());
}

void FindInFilesSearch::searchFileList(const QStringList &paths)
{
    totalFiles_ = static_cast<int>(paths.size());
    doneFiles_ = 0;
    for (const QString &path : paths) {
        if (!busy_)
            break;
        if (matchesPatterns(path))
            searchFile(path);
        else if (totalFiles_ != 0)
            host_.progressChanged(double(++doneFiles_) / totalFiles_);
    }
}

void FindInFilesSearch::searchFolder(const QString &folder, bool recursive)
{
    totalFiles_ = 0;
    doneFiles_ = 0;
    const QDir dir(folder);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    // Without QDir::Hidden dot files and dot folders stay out of the listing.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, order);
    for (const QFileInfo &file : files) {
        if (!matchesPatterns(file.fileName()))
            continue;
        searchFile(file.filePath());
        if (!busy_)
            return;
    }
    if (!recursive)
        return;
    // Symbolic links to folders are not followed, so a link loop cannot trap the walk.
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot | QDir::NoSymLinks, order);
    for (const QFileInfo &sub : folders) {
        searchFolder(sub.filePath(), true);
        if (!busy_)
            return;
    }
}

void FindInFilesSearch::searchFile(const QString &path)
{
    if (!matcher_) {
        matcher_ = new Matcher;
        matcher_->expression = makeSearchRegExp(QString(), matcher_->parameters);
    }
    LineSource source(path, host_.openDocumentLines());
    QString line;
    int lineNumber = 1;
    int matchesInFile = 0;
    QString matched;
    while (source.nextLine(line)) {
        const int p = findSearchMatch(matcher_->expression, line, 0, matcher_->parameters, matched);
        if (p >= 0 && !matched.isEmpty()) {
            int removed = 0;
            while (removed < line.size() && line.at(removed).isSpace())
                ++removed;
            const int length = static_cast<int>(matched.size());
            int start = p - removed;
            int highlight = length;
            if (start < 0) {
                highlight = length + start;
                start = 0;
                if (highlight <= 0) {
                    start = -1;
                    highlight = 0;
                }
            }
            if (matchesInFile == 0) {
                ++matchedFiles_;
                host_.beginFileGroup(shortenPath(path, 1, 40, punctuation_));
            }
            Bookmark bookmark(path, lineNumber, p + 1, line.mid(removed), Bookmark::Find);
            host_.addResult(bookmark, start, highlight);
            ++matchCount_;
            ++matchesInFile;
        }
        ++lineNumber;
    }
    if (matchesInFile > 0)
        host_.endFileGroup(matchesInFile == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(matchesInFile));
    updateStatus();
    if (totalFiles_ != 0)
        host_.progressChanged(double(++doneFiles_) / totalFiles_);
    host_.processEvents();
}

QString shortenPath(const QString &path, int mode, int limit, const PunctuationProvider *punctuation)
{
    // Paths keep their '/' separators here; the head of an absolute path is the root "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString fileName = path.mid(slash + 1);
    const QString directory = slash < 0 ? QString() : path.left(slash);
    if (mode == 1) {
        const PunctuationProvider &p = punctuation ? *punctuation : sharedPunctuationProvider();
        return fileName + QLatin1Char(' ') + p.dash() + QLatin1Char(' ') +
               shortenPath(directory, 0, limit - static_cast<int>(fileName.size()), punctuation);
    }
    if (path.size() <= limit)
        return path;
    if (fileName.size() > limit)
        return fileName;
    QString head;
    QString tail;
    if (path.startsWith(QLatin1String("//"))) {
        const qsizetype end = path.indexOf(QLatin1Char('/'), 2);
        head = end < 0 ? path : path.left(end + 1);
        tail = end < 0 ? QString() : path.mid(end + 1);
    } else if (path.startsWith(QLatin1Char('/'))) {
        head = QStringLiteral("/");
        tail = path.mid(1);
    } else {
        tail = path;
    }
    const QString ellipsis = QStringLiteral(".../");
    if (head.size() + ellipsis.size() + fileName.size() > limit)
        return fileName;
    while (head.size() + ellipsis.size() + tail.size() > limit && tail.contains(QLatin1Char('/')))
        tail = tail.mid(tail.indexOf(QLatin1Char('/')) + 1);
    return head + ellipsis + tail;
}

// Running libclang's own tools and reading c-index-test's completion lines ("Kind:{Chunk text}
// {Chunk text} (priority)") into the forms the service gives: typed text, insertion with "|" for
// placeholders, and the signature pieces with the current parameter.
#pragma once

#include "core/Process.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The standard output of a program, line by line.
inline std::vector<std::string> stdoutLines(const std::vector<std::string> &args,
                                            const std::string &directory = std::string())
{
    class Lines : public Process {
    public:
        std::vector<std::string> lines;

    protected:
        void handleOutputLine(bool fromStdout, const char *line) override
        {
            if (fromStdout)
                lines.push_back(line);
        }
    };
    Lines process;
    process.start(args, true, directory, true, true);
    return process.lines;
}

struct PrintedCompletion {
    std::string kind, typedChunk, typedText, insertText;
    // Every top-level chunk but the result type, and the index of the current parameter.
    QStringList pieces;
    int currentParameter = -1;
    int priority = 0;
    bool unavailable = false;
};

inline bool parsePrinted(const std::string &line, PrintedCompletion &result)
{
    static const QRegularExpression shape(QStringLiteral("^([^:{]+):(\\{.*\\}) \\((\\d+)\\)"));
    const QString text = QString::fromStdString(line);
    const auto match = shape.match(text);
    if (!match.hasMatch())
        return false;
    result.kind = match.captured(1).toStdString();
    result.priority = match.captured(3).toInt();
    result.unavailable = line.find("(unavailable)") != std::string::npos;
    const QString chunks = match.captured(2);
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        if (chunks[i] == QLatin1Char('{') && depth++ == 0)
            start = i + 1;
        else if (chunks[i] == QLatin1Char('}') && --depth == 0) {
            const QString chunk = chunks.mid(start, i - start);
            const qsizetype space = chunk.indexOf(QLatin1Char(' '));
            const QString kind = chunk.left(space);
            const QString value = space < 0 ? QString() : chunk.mid(space + 1);
            const std::string bytes = value.toStdString();
            if (kind == QLatin1String("TypedText"))
                result.typedChunk = bytes;
            if (kind == QLatin1String("TypedText") || kind == QLatin1String("Text") ||
                kind == QLatin1String("LeftParen") || kind == QLatin1String("RightParen") ||
                kind == QLatin1String("HorizontalSpace")) {
                result.typedText += bytes;
                result.insertText += bytes;
            } else if (kind == QLatin1String("Placeholder")) {
                result.insertText += "|";
            }
            if (kind == QLatin1String("CurrentParameter"))
                result.currentParameter = int(result.pieces.size());
            // The binding takes an optional group's own text, which is empty.
            if (kind != QLatin1String("ResultType"))
                result.pieces.append(kind == QLatin1String("Optional") ? QString() : value);
        }
    }
    return true;
}

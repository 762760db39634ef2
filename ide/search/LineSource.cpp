#include "ide/search/LineSource.h"

OpenDocumentLines::~OpenDocumentLines() = default;

LineSource::LineSource(const QString &path, const OpenDocumentLines *documents)
{
    if (documents && documents->documentLines(path, editorLines_)) {
        fromEditor_ = true;
        return;
    }
    file_.setFileName(path);
    if (file_.open(QIODevice::ReadOnly | QIODevice::Text))
        stream_ = std::make_unique<QTextStream>(&file_);
}

bool LineSource::nextLine(QString &line)
{
    line.clear();
    if (fromEditor_) {
        if (lineIndex_ >= editorLines_.size())
            return false;
        line = editorLines_.at(lineIndex_++);
        return true;
    }
    if (!stream_ || stream_->atEnd())
        return false;
    line = stream_->readLine();
    return true;
}

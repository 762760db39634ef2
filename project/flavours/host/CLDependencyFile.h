// The Windows-style flavour's dependency file: the source, then every header the compiler
// reported, one path a line. The up-to-date test reads it back for the object it belongs to.
#pragma once

#include <QString>
#include <QStringList>

// The object's directory (absolute) + "/" + its file name up to the first "." + ".d".
QString clDependencyFilePath(const QString &objectPath);
// Replaces the file as a whole; false (and the old file kept) when it cannot be written.
bool writeCLDependencyFile(const QString &objectPath, const QString &source, const QStringList &includes);
// Every line in order, the source included; empty when there is no such file.
QStringList readCLDependencyFile(const QString &objectPath);

// What the fuzz targets do with their input before the reader under test sees it.
#pragma once

#include "core/ToolDiagnostics.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <sstream>

// Takes the first byte off the input as option bits (0 for an empty input), so one corpus file
// carries both the settings and the text.
inline unsigned takeOptionByte(const uint8_t *&data, size_t &size)
{
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    ++data;
    --size;
    return options;
}

// Writes the input to path for the readers that only take files; false when it cannot be written.
inline bool writeFuzzInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return true;
}

// The tool's diagnostics, made once for the run and emptied for each input: messages go to a
// string nobody reads, and the error count starts again from nothing.
inline ToolDiagnostics &quietDiagnostics(const char *tool)
{
    static std::ostringstream out;
    static ToolDiagnostics diagnostics(tool, out);
    out.str("");
    diagnostics.resetCounts();
    return diagnostics;
}

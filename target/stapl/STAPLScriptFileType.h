// The file type of STAPL scripts (".jam", ".stapl", ".stp"): opening one reads it and plays it
// on the current target, writing to the STAPL log. The window side supplies the target and
// how a file that cannot be read is refused.
#pragma once

#include "project/model/FileType.h"

#include <QStringList>

#include <functional>

class STAPLLog;
class TargetInterface;

class STAPLScriptFileType final : public FileType {
public:
    using TargetSource = std::function<TargetInterface *()>;
    // heading, text: "Can't open file", "<path>\n\nCan't open file for reading."
    using Refusal = std::function<void(const QString &, const QString &)>;

    STAPLScriptFileType(FileTypeHandler *handler, STAPLLog &log, TargetSource target, Refusal refuse);

    static QStringList extensions() { return {QStringLiteral("jam"), QStringLiteral("stapl"), QStringLiteral("stp")}; }
    // True when the file was read and played.
    bool open(const QString &path);
    bool run(const QString &path, int) override { return open(path); }

private:
    STAPLLog &m_log;
    TargetSource m_target;
    Refusal m_refuse;
};

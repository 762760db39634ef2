#include "target/stapl/STAPLScriptFileType.h"

#include "target/stapl/STAPLPlayer.h"

#include <QFile>

STAPLScriptFileType::STAPLScriptFileType(FileTypeHandler *handler, STAPLLog &log, TargetSource target, Refusal refuse)
    : FileType(QStringLiteral("STAPL Script"), false, EditAction | RunAction, RunAction, false, handler), m_log(log),
      m_target(std::move(target)), m_refuse(std::move(refuse))
{
}

bool STAPLScriptFileType::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (m_refuse)
            m_refuse(QStringLiteral("Can't open file"), QStringLiteral("%1\n\nCan't open file for reading.").arg(path));
        return false;
    }
    // Scripts are 8-bit text.
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    STAPLPlayer player(m_log);
    player.play(path, text, m_target ? m_target() : nullptr);
    return true;
}

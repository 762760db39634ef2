// Reading and writing the session file with the stream reader and writer; the document type
// names the file's kind, as solution files do.
#include "project/solution/SessionStore.h"

#include "core/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString rootName = QStringLiteral("session");
const QString documentType = QStringLiteral("Kestrum_Session_File");
const QString valueName = QStringLiteral("value");

} // namespace

void SessionStore::addParticipant(SessionParticipant *participant)
{
    if (participant && !m_participants.contains(participant))
        m_participants.append(participant);
}

void SessionStore::removeParticipant(SessionParticipant *participant)
{
    m_participants.removeAll(participant);
}

QString SessionStore::sessionFilePath(const QString &solutionPath)
{
    const QFileInfo info(solutionPath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(".kxs");
}

bool SessionStore::saveSession(const QString &path) const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeDTD(QLatin1String("<!DOCTYPE ") + documentType + QLatin1Char('>'));
    writer.writeStartElement(rootName);
    for (SessionParticipant *participant : m_participants) {
        QMap<QString, QString> values;
        participant->saveSessionValues(values);
        writer.writeStartElement(participant->sessionKey());
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            writer.writeStartElement(valueName);
            writer.writeAttribute(QStringLiteral("name"), it.key());
            writer.writeCharacters(it.value());
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return writeOutputFile(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size())) == 0;
}

bool SessionStore::loadSession(const QString &path) const
{
    QMap<QString, QMap<QString, QString>> sections;
    bool valid = false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader reader(&file);
        bool typed = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isDTD())
                typed = reader.dtdName() == documentType;
            else if (reader.isStartElement())
                break;
        }
        if (typed && reader.isStartElement() && reader.name() == rootName) {
            while (reader.readNextStartElement()) {
                QMap<QString, QString> &values = sections[reader.name().toString()];
                while (reader.readNextStartElement()) {
                    if (reader.name() == valueName) {
                        const QString name = reader.attributes().value(QStringLiteral("name")).toString();
                        values.insert(name, reader.readElementText());
                    } else {
                        reader.skipCurrentElement();
                    }
                }
            }
            valid = !reader.hasError();
        }
    }
    if (!valid)
        sections.clear();
    for (SessionParticipant *participant : m_participants)
        participant->loadSessionValues(sections.value(participant->sessionKey()));
    return valid;
}

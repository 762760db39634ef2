// One kind of file the new-file dialog offers: its category, name, description, extension and
// icon, and how a file of the kind is made.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class NewFileTemplate : public QObject {
    Q_OBJECT
public:
    NewFileTemplate(QObject *parent, const QString &category, const QString &name, const QString &description,
                    const QString &extension, const QIcon &icon);

    const QString &category() const { return m_category; }
    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    // Without the dot; may be empty.
    const QString &extension() const { return m_extension; }
    const QIcon &icon() const { return m_icon; }
    // The list text: the name, then " (." extension ")" when there is an extension.
    QString displayText() const;
    // The file name for a typed name: used as typed when it has an extension (whichever), else
    // given this template's; a name ending in a dot has none, so it gets the extension too.
    QString fileNameFor(const QString &baseName) const;

    // Makes the new, empty file (and its folder); a file that exists is kept as it is, never
    // replaced. False with the reason in `error` when it cannot be made.
    virtual bool createFile(const QString &path, QString &error) const;

private:
    QString m_category;
    QString m_name;
    QString m_description;
    QString m_extension;
    QIcon m_icon;
};

// An open item of the project window's tree as a session file keeps it: the chain of item names
// from the top, joined by ';'.
#pragma once

#include <QObject>
#include <QString>

class ProjectSessionItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path MEMBER path)
public:
    QString path;
};

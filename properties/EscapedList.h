// The one text form of every list-valued setting and property: elements joined with ';',
// with ';' and '\' inside an element escaped by '\'.
#pragma once

#include <QString>
#include <QStringList>

QString escapeListElement(const QString &element);
QString joinEscapedList(const QStringList &list);
QStringList splitEscapedList(const QString &text, bool keepEmpty);

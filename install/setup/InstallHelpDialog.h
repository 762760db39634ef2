// The wizard's help page: the installer's name and logo, the maker's copyright line and how to
// step through the installer.
#pragma once

#include <QWidget>

class InstallHelpDialog : public QWidget {
    Q_OBJECT
public:
    explicit InstallHelpDialog(QWidget *parent = nullptr);

    QString title() const { return QStringLiteral("Help"); }
    QString subTitle() const { return QString(); }
};

// The about box: the product picture with the product, release, platform and notice lines
// written over its right half, and one OK button.
#pragma once

#include <QDialog>

class QTextBrowser;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *mainWindow);

    // The rich text of the version view.
    static QString versionInfoText();
    // "Linux x86_64": the system this build runs on.
    static QString platformText();
};

// The product picture of the splash window and the about box.
QPixmap productPicture();

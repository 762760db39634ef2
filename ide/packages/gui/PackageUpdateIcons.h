// The status bar's two update icons, shown only when there is something to update: a newer
// version of an installed package, or a newer release of the IDE; and the link-style button
// the dashboard uses for its package lines.
#pragma once

#include <QLabel>
#include <QToolButton>

class DownloadList;
class PackageSystem;
class ReleaseUpdateCheck;

class KestUpdateIcon : public QLabel {
    Q_OBJECT
public:
    explicit KestUpdateIcon(QWidget *statusBar);

    // The icon's picture: an arrow on a green disc, 16 x 16.
    static QPixmap image();

public slots:
    virtual void refresh() = 0;
    virtual void activate() = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class PackageUpdateIcon : public KestUpdateIcon {
    Q_OBJECT
public:
    PackageUpdateIcon(QWidget *statusBar, PackageSystem *packages);

public slots:
    void refresh() override;
    // Asks for the package manager on the updates (the main window's updatePackages()).
    void activate() override;

signals:
    void updatePackagesRequested();

private:
    PackageSystem *m_packages;
};

class ReleaseUpdateIcon : public KestUpdateIcon {
    Q_OBJECT
public:
    ReleaseUpdateIcon(QWidget *statusBar, DownloadList *downloads);

    ReleaseUpdateCheck *check() const { return m_check; }

public slots:
    void refresh() override;
    void activate() override;

signals:
    // The offered release's address, for the main window to open.
    void linkClicked(const QString &address);
    // For the dashboard: null version and empty address when none is offered.
    void releaseOffered(const QString &version, const QString &address);

private:
    void showOffer();

    ReleaseUpdateCheck *m_check;
};

class PackageUpdateButton : public QToolButton {
    Q_OBJECT
public:
    PackageUpdateButton(const QPixmap &image, QWidget *parent, const QString &label, const QString &link);

    QString link() const { return m_link; }
    QString label() const { return m_label; }
    void setHoverHighlight(bool on) { m_hoverHighlight = on; }
    bool hoverHighlight() const { return m_hoverHighlight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_link;
    QString m_label;
    QPixmap m_image;
    bool m_hoverHighlight = true;
};

// The history menu over a small fixed history, a forward/back box, and the installation
// chooser over two installations.
#include "LauncherPage.h"

#include "core/Installations.h"
#include "kit/ForwardBackBox.h"
#include "kit/HistoryMenu.h"
#include "kit/KestChooserDialog.h"
#include "kit/KestLineEdit.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

class GalleryHistory : public HistorySource {
public:
    GalleryHistory()
    {
        const char *rows[][2] = {{"examples/blink/main.c", "Today"},      {"examples/blink/board.h", "Today"},
                                 {"examples/uart/uart.c", "Yesterday"},   {"examples/uart/ring.c", "Yesterday"},
                                 {"examples/timer/timer_a.c", "Last Week"}};
        for (const auto &row : rows) {
            Bookmark link(QString::fromLatin1(row[0]), 1, 1, QString::fromLatin1(row[0]).section('/', -1), Bookmark::None);
            link.category = QString::fromLatin1(row[1]);
            m_links.append(link);
        }
    }
    QList<Bookmark> query(const HistoryQuery &, int maximum) const override { return m_links.mid(0, maximum); }

private:
    QList<Bookmark> m_links;
};

class GalleryPresenter : public BookmarkPresenter {
public:
    QString groupText(const Bookmark &link) const override { return link.category; }
    QString itemText(const Bookmark &link) const override { return link.text + QLatin1Char('\t') + link.location; }
    QString tipText(const Bookmark &link) const override { return link.location; }
};

QToolButton *opener(QWidget *page, const char *name, const QString &text)
{
    auto *button = new QToolButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    return button;
}

} // namespace

QWidget *launcherPage(QWidget *window)
{
    static const HistoryQuery query{7, 20, 0};
    static const std::unique_ptr<Installation> installations[] = {
        std::make_unique<Installation>(QStringLiteral("Tarvex for MSP430"), PackageVersion::parse("3.1.2"),
                                       QStringLiteral("/opt/tarvex-3.1/bin/kestrum")),
        std::make_unique<Installation>(QStringLiteral("Tarvex for MSP430"), PackageVersion::parse("3.0.5"),
                                       QStringLiteral("/opt/tarvex-3.0/bin/kestrum")),
    };

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Recent files, and the forward/back box of the trace window:")));
    auto *manage = new QAction(QStringLiteral("&Recent Files..."), window);
    // The history and its presenter live as long as the menu that reads them.
    auto *history = new GalleryHistory;
    auto *presenter = new GalleryPresenter;
    auto *menu = new HistoryMenu(history, &query, presenter, window, QStringLiteral("gallery-history-menu"), 20,
                                 manage);
    QObject::connect(menu, &QObject::destroyed, [history, presenter] {
        delete history;
        delete presenter;
    });
    auto *openMenu = opener(page, "open-history-menu", QStringLiteral("Recent Files"));
    QObject::connect(openMenu, &QToolButton::clicked, menu, [menu, openMenu] {
        menu->popup(openMenu->mapToGlobal(QPoint(0, openMenu->height())));
    });
    layout->addWidget(openMenu);
    auto *box = new ForwardBackBox(page, QStringLiteral("gallery-forward-back"));
    box->lineEdit()->setText(QStringLiteral("TA0CCR0"));
    box->setMaximumWidth(260);
    layout->addWidget(box);

    auto *openChooser = opener(page, "open-chooser", QStringLiteral("Installation chooser"));
    QObject::connect(openChooser, &QToolButton::clicked, page, [window] {
        auto *dialog = new KestChooserDialog({installations[0].get(), installations[1].get()}, 9, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    layout->addWidget(openChooser);
    layout->addStretch(1);
    return page;
}

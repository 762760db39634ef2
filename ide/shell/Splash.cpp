#include "ide/shell/Splash.h"

#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

int splashSetting()
{
    EnvironmentSettings *settings = environmentSettings();
    EnvironmentPropertyValue *value = settings ? settings->setting(EnvironmentSettings::SplashScreen) : nullptr;
    if (!value)
        return 1;
    const QString text = value->value();
    bool numeric = false;
    const int number = text.toInt(&numeric);
    if (numeric)
        return number;
    static const QStringList names = {QStringLiteral("Never"), QStringLiteral("Always"), QStringLiteral("Debug")};
    return names.indexOf(text);
}

Splash::Splash(QWidget *parent, const QPixmap &picture, int delayMs, const QString &message, bool /*flag*/)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_message = message.isEmpty() ? QStringLiteral("Initializing...") : message;
    // Value 1 fades the window in as the dock windows are built (needs a compositor to show).
    if (splashSetting() == 1)
        setWindowOpacity(0.0);
    setUp(picture, delayMs);
}

Splash::~Splash() = default;

Splash *Splash::current()
{
    // A window of its own (start-up shows at most one), so the top-level windows hold it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *splash = dynamic_cast<Splash *>(window))
            return splash;
    return nullptr;
}

void Splash::setUp(const QPixmap &picture, int delayMs)
{
    setPixmap(picture);
    setFont(QFont(QStringLiteral("Verdana"), 7));
    resize(picture.size());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    if (delayMs != 0) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("splash-screen-timer"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &Splash::timeout);
        timer->start(delayMs);
    }
    show();
    repaint();
}

void Splash::showMessage(const QString &text)
{
    m_message = text;
    repaint();
}

void Splash::fadeStep()
{
    if (splashSetting() == 1)
        setWindowOpacity(qMin(1.0, windowOpacity() + 0.04));
}

void Splash::timeout()
{
    hide();
}

void Splash::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    drawContents(&painter);
}

void Splash::drawContents(QPainter *painter)
{
    QPixmap canvas = pixmap().isNull() ? QPixmap(size()) : pixmap();
    if (pixmap().isNull())
        canvas.fill(Qt::white);
    {
        QPainter offscreen(&canvas);
        offscreen.setFont(font());
        offscreen.setPen(QColor(64, 64, 64));
        int y = messageBaseline(height());
        offscreen.drawText(310, y, m_message);
        const int spacing = offscreen.fontMetrics().lineSpacing();
        y += spacing * 3 / 2;
        for (const QString &line : m_notices) {
            offscreen.drawText(310, y, QChar(0x00A9) + QLatin1Char(' ') + line);
            y += spacing;
        }
    }
    painter->drawPixmap(1, 1, canvas.width(), canvas.height(), canvas);
}

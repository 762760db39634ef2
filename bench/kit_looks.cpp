// Polishing 500 widgets under the "Office 2007" look with a colour scheme installed, so every
// widget goes through the customizer (target under 50 ms); run by hand, offscreen.
#include "kit/KestLineEdit.h"
#include "kit/KestOffice2007Style.h"
#include "kit/KitColorScheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char *const scheme = R"(<kest><colorscheme name="Office 2007">
  <color name="caption" value="#15428b"/>
  <class name="QLabel" foreground="caption" fontbold="1"/>
  <class name="QPushButton" buttontext="#000000" button="#dde8f6"/>
  <class name="QToolButton" active="0=#fff7d6/1=#ffe59f" pressed="0=#cc9666/1=#ffc450"/>
  <class name="QComboBox" base="#ffffff" text="caption"/>
  <class name="QFrame" background="#dfe8f6"/>
  <element name="panel-7" gradient="0=#e3efff/1=#c4dbf7/b=#8db2e3"/>
  <element name="caption-3" foreground="#008000" fontsize="11"/>
</colorscheme></kest>)";

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DomColorScheme colours;
    QDomDocument document;
    document.setContent(QByteArray(scheme));
    colours.read(document);
    setKitColorScheme(&colours);
    KestOffice2007Style style;

    std::vector<double> runs;
    for (int run = 0; run < 21; ++run) {
        QWidget parent;
        std::vector<QWidget *> widgets;
        for (int i = 0; i < 500; ++i) {
            QWidget *w = nullptr;
            switch (i % 6) {
            case 0: w = new QLabel(QStringLiteral("Label"), &parent); break;
            case 1: w = new QPushButton(QStringLiteral("Button"), &parent); break;
            case 2: w = new QToolButton(&parent); break;
            case 3: w = new KestComboBox(&parent, QStringLiteral("combo:flat")); break;
            case 4: w = new QCheckBox(QStringLiteral("Check"), &parent); break;
            default: w = new QFrame(&parent); break;
            }
            w->setObjectName(w->objectName().isEmpty() ? QStringLiteral("%1-%2").arg(i % 2 ? "panel" : "caption").arg(i % 10)
                                                       : w->objectName());
            widgets.push_back(w);
        }
        const auto start = std::chrono::steady_clock::now();
        for (QWidget *w : widgets)
            style.polish(w);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        runs.push_back(elapsed.count());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("polish 500 widgets under the customizer: median %.2f ms, best %.2f ms (target < 50)\n",
                runs[runs.size() / 2], runs.front());
    setKitColorScheme(nullptr);
    return 0;
}

// The main window's tool bars, whose visibility is remembered per perspective.
#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <memory>
#include <vector>

class EnvironmentPropertyValue;
class PropertyClass;
class QMainWindow;

class KestToolBar : public QToolBar {
    Q_OBJECT
public:
    KestToolBar(QMainWindow *mainWindow, const QString &name);
    ~KestToolBar() override;

    // "Environment/<caption> Toolbar/Perspectives/<perspective>/Show", made on first use with
    // the given default.
    EnvironmentPropertyValue *perspectiveVisibilityProperty(const QString &perspective, bool defaultValue);
    // The perspectives (a comma list) in which the tool bar shows unless the user hid it there;
    // each gets its visibility setting, shown by default.
    void setPerspectives(const QString &perspectives);
    // The 3-pixel end piece after the built content.
    void addDecoration();
    QStringList perspectives() const { return m_perspectives; }
    bool shownInPerspective(const QString &perspective);

public slots:
    void toolbarVisibilityChanged(bool visible);

protected:
    // The handle the bar is dragged by shows the size-all cursor.
    bool event(QEvent *event) override;

private:
    QMap<QString, QPointer<EnvironmentPropertyValue>> m_visibility;
    QStringList m_perspectives;
    // Classes and values made while no settings object exists to keep them.
    std::vector<std::unique_ptr<PropertyClass>> m_ownClasses;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_ownValues;
};

// The end piece of a tool bar.
class ToolBarDecoration : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarDecoration(QWidget *parent = nullptr);
};

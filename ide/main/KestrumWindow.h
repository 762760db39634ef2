// The first kestrum window: a menu bar of kit popup menus, a tool bar of kit tool buttons,
// a ribbon and a find field. The real start-up replaces its contents.
#pragma once

#include <QMainWindow>

class KestrumWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KestrumWindow(QWidget *parent = nullptr);
};

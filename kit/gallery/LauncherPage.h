// Gallery page of the history menu, the forward/back box and the installation chooser.
#pragma once

class QWidget;

QWidget *launcherPage(QWidget *window);

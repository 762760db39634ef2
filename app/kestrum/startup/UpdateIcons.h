// The status bar's update icons, made with the package system: the release icon, then the
// package icon, each hidden until there is something to update.
#pragma once

class DownloadList;
class KestWindow;
class PackageSystem;

void createUpdateIcons(KestWindow &window, PackageSystem *packages, DownloadList *downloads);

// The MSP430 devices an installation knows: one memory map a device in targets/msp430,
// named after the device in its canonical spelling. Device names are matched without regard
// to case wherever a user writes one, and then used in that spelling.
#pragma once

#include <QString>
#include <QStringList>

// The device a program is built for and run on when nothing names one: the one a new
// project's memory map describes.
inline constexpr const char *kDefaultDeviceName = "MSP430F449";

// The installation's directory of device maps ("<root>/targets/msp430").
QString deviceMapsDirectory(const QString &installationRoot);
// The canonical names of the devices whose maps are in the directory, sorted.
QStringList knownDeviceNames(const QString &mapsDirectory);
// The canonical spelling of name among the known devices; empty when none matches.
QString canonicalDeviceName(const QString &mapsDirectory, const QString &name);

// The version banner every console tool of the suite starts its usage or version output
// with, so all of them identify the product and release the same way.
#pragma once

#include <cstdio>
#include <string>

// "major.minor.revision.stamp.number", the release the banners name.
std::string releaseText();
// "Tarvex for MSP430 <title> - Release <release>", the copyright lines, then a flush.
void writeBanner(std::FILE *file, const char *title);
void printBanner(const char *title);  // on standard error

// The build's date ("Dec  6 2026", the day padded with a blank) and time ("21:40:05", UTC).
std::string buildDateText();
std::string buildTimeText();
// "Release build on <date> at <time>", which the tools print with their version.
void writeBuildLine(std::FILE *file);

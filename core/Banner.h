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

# Sourced by the solution scripts: the set-up every step-file script shares (see
# testing/step-runs.sh), always offscreen. A script that takes no source directory is found
# three levels under it.
QT_QPA_PLATFORM=offscreen
. "${source:-$(cd "$(dirname "$0")/../../.." && pwd)}/testing/step-runs.sh"

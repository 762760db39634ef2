// The archiver mcarch: lists, creates and edits object archives, always rewriting an archive
// through a temporary file beside it so that a failed run leaves the old one intact.
#pragma once

int mcarchMain(int argc, char **argv);

// A sleep that ends on its deadline rather than up to a scheduler tick later: builders poll
// their tools every millisecond and scripts time target signals with it.
#pragma once

// Sleeps ms milliseconds on the calling thread; no events are processed meanwhile.
void preciseSleep(int ms);

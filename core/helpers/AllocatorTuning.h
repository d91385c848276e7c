// How the program's heap treats the large, short-lived blocks of rendering: frames, strips and
// slices of a few hundred kilobytes to a few megabytes are made and dropped by the thousand.
#pragma once

// Keeps freed frame-sized blocks in the heap for the next frame instead of handing them back
// to the system at once (each hand-back and its page faults cost more than drawing the frame).
// Call once at start-up, before the first frame is drawn.
void TuneAllocatorForFrames();

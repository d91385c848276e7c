// Everything the program registers before anything can ask for it: the kinds made by name
// (transports, entry effects, dynamic effects, matrix kinds), the region kinds and the font
// aliases of the face names projects store. main() calls it first, and so do the mains of the
// test, benchmark and helper programs.
#pragma once

// Safe to call more than once: the registrations are made once per process.
void RegisterProgramKinds();

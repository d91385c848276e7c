// Everything the program registers before anything can ask for it: the kinds made by name
// (transports, entry effects, dynamic effects, matrix kinds) and the font aliases of the face
// names projects store. main() calls it first; tests that start like the program call it too.
#pragma once

// Safe to call more than once: the registrations are made once per process.
void RegisterProgramKinds();

// What keeps an office run apart from the program that starts it, besides the network guard:
// the run gets none of the program's descriptors, and no process can reach into the program
// for the sockets and files it holds.
#pragma once

namespace OfficeRunIsolation {

// In the run's child between fork and exec: every descriptor but standard input, output and
// error is marked close-on-exec, so the office starts without any socket or file the program
// (or a library in it) left inheritable. Marked rather than closed: the process starter's own
// pipe must stay open until exec to report a failed start. No allocation, no lock. False when
// the descriptors could not be walked.
bool CloseInheritedDescriptors();

// Makes the program not dumpable: a process of the same user can then neither trace it, nor
// read its memory (`process_vm_readv`, /proc/<pid>/mem), nor copy its descriptors
// (`pidfd_getfd`). Called before a run starts and kept for the rest of the program's life: a
// process of a run can leave its process group and outlive the run. False when refused.
bool MakeProgramUndumpable();

} // namespace OfficeRunIsolation

// Keeps a process and everything it starts off the network where no network namespace can be
// made: a system-call filter lets it open local (Unix) sockets only, so an office that follows
// a link in a document gets "permission denied" instead of a connection. Nor may it reach into
// another process for a socket that process holds: tracing, reading or writing another
// process's memory and taking its descriptors are refused ("operation not permitted").
#pragma once

namespace NoNetworkFilter {

// Whether the filter can be applied on this kind of machine (a processor the filter knows).
bool Supported();

// Applies the filter to the calling process and, through fork and exec, to every process it
// starts; it cannot be lifted. Safe in a forked child before exec: no allocation, no lock.
// False when the system refused it.
bool Apply();

} // namespace NoNetworkFilter

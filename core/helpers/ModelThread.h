// The thread rule of model objects: an object whose change handler is attached belongs to the
// UI, so its setters may only run on the application's thread. Worker threads work on copies,
// which carry no handlers. A change on another thread is counted and logged, so tests can
// insist that no worker ever touched the UI's objects.
#pragma once

namespace ModelThread {

// Called by a model object's change event before its handler runs; `what` names the object.
void Check(const char* what);
// Changes of handled model objects made on another thread since the program started.
int Violations();

} // namespace ModelThread

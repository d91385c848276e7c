// The change event of a screen's settings objects: called with the object that changed, after
// the new value is stored. The screen hands every settings object the project's modified callback.
#pragma once

#include <functional>

using TChangeHandler = std::function<void(const void* sender)>;

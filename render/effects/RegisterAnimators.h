// Registration of the 53 entry-effect kinds under their class names, called once at start-up
// (and by tests) before any effect is made by name.
#pragma once

void RegisterAnimators();

#pragma once

// Registers the compiled-in resource tree (the myImages and myFiles roots).
// Resources in a static library must be registered once before first use:
// call this from main() and from every test that loads a resource.
void initRurResources();

// The executable that builds the tests' shared precompiled header (see VelmoraTargets.cmake);
// GoogleTest's main is linked in, so it has nothing of its own to do.

// The shared libraries are made of their static archives; this unit only gives CMake a source.

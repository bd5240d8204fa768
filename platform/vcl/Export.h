#pragma once
// Marks a function that leaves a shared library; everything else is hidden.
#define QV_EXPORT extern "C" __attribute__((visibility("default")))

// Keeps a function out of its callers. For the slow or rare part of a small
// inline function: inlined at every call, it was code the compiler had to
// optimise again at each, most of it on cleanup paths that seldom run.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define VIREO_OUT_OF_LINE __declspec(noinline)
#else
#define VIREO_OUT_OF_LINE __attribute__((noinline))
#endif

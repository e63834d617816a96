// Keeps a function out of its callers. For the slow or rare part of a small
// inline function: inlined at every call, it was code the compiler had to
// optimise again at each, most of it on cleanup paths that seldom run.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define VIREO_OUT_OF_LINE __declspec(noinline)
#else
#define VIREO_OUT_OF_LINE __attribute__((noinline))
#endif

// For the makers of errors: out of line, and marked cold where the compiler
// knows the mark, as errors are rare, so the paths to them are optimised for
// size.
#if defined(__GNUC__) || defined(__clang__)
#define VIREO_ERROR_PATH __attribute__((cold, noinline))
#else
#define VIREO_ERROR_PATH VIREO_OUT_OF_LINE
#endif

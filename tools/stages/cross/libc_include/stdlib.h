// Stand-in for the libc++ checks of the cross stage (README.md).
#pragma once
#include <stddef.h>
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
// 2147483647, the largest value of a 32-bit int, so it fits what rand returns.
#define RAND_MAX 0x7fffffff
// A constant here, so it does not follow the locale as a C library's own may.
#define MB_CUR_MAX 1
#ifdef __cplusplus
extern "C" {
#endif
// Quotient and remainder come back together, truncated toward zero: div(-7, 2) gives quot -3 and
// rem -1.
typedef struct { int quot, rem; } div_t;
typedef struct { long quot, rem; } ldiv_t;
typedef struct { long long quot, rem; } lldiv_t;
// Declarations only: they let including code compile, while a call that is linked needs a
// definition from a C library. C linkage keeps the names unmangled under C++.
double atof(const char*);
int atoi(const char*);
long atol(const char*);
long long atoll(const char*);
double strtod(const char*, char**);
float strtof(const char*, char**);
long double strtold(const char*, char**);
long strtol(const char*, char**, int);
long long strtoll(const char*, char**, int);
unsigned long strtoul(const char*, char**, int);
unsigned long long strtoull(const char*, char**, int);
int rand(void);
void srand(unsigned);
void* calloc(size_t, size_t);
void free(void*);
void* malloc(size_t);
void* realloc(void*, size_t);
void* aligned_alloc(size_t, size_t);
int posix_memalign(void**, size_t, size_t);
void abort(void);
int atexit(void (*)(void));
int at_quick_exit(void (*)(void));
void exit(int);
void _Exit(int);
void quick_exit(int);
char* getenv(const char*);
int system(const char*);
void* bsearch(const void*, const void*, size_t, size_t, int (*)(const void*, const void*));
void qsort(void*, size_t, size_t, int (*)(const void*, const void*));
int abs(int);
long labs(long);
long long llabs(long long);
div_t div(int, int);
ldiv_t ldiv(long, long);
lldiv_t lldiv(long long, long long);
int mblen(const char*, size_t);
// wchar_t is built into C++, but in C it comes from stddef.h, as size_t does in both.
int mbtowc(wchar_t*, const char*, size_t);
int wctomb(char*, wchar_t);
size_t mbstowcs(wchar_t*, const char*, size_t);
size_t wcstombs(char*, const wchar_t*, size_t);
#ifdef __cplusplus
}
#endif

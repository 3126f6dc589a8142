// Preloaded into a GL program (LD_PRELOAD), counts its glXSwapBuffers calls and writes
// "<seconds since the first swap> <swaps so far>" as a line to the file named by
// SWAP_COUNTER_FILE at most every quarter second and when the program exits, so a reader can
// take the rate over any span whenever the program is stopped. Programs that load GL themselves
// (SDL does) look the swap up through dlsym or glXGetProcAddress, so those are wrapped too.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFunction)(void*, unsigned long);
typedef void* (*LookupFunction)(const unsigned char*);
typedef void* (*DlsymFunction)(void*, const char*);

static pthread_mutex_t g_Lock = PTHREAD_MUTEX_INITIALIZER;
static SwapFunction g_RealSwap;
static LookupFunction g_RealGetProcAddress;
static LookupFunction g_RealGetProcAddressArb;
static unsigned long long g_Swaps;
static double g_First = -1.0;
static double g_LastWritten = -1.0;

static DlsymFunction RealDlsym(void) {
    static DlsymFunction real;
    if (real == NULL) {
        // dlsym itself moved into libc's newer version; the older one is there too.
        real = (DlsymFunction)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (real == NULL) real = (DlsymFunction)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    }
    return real;
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// With the lock held.
static void WriteLine(double now) {
    g_LastWritten = now;
    const char* path = getenv("SWAP_COUNTER_FILE");
    FILE* file = path != NULL ? fopen(path, "a") : NULL;
    if (file != NULL) {
        fprintf(file, "%.6f %llu\n", now - g_First, g_Swaps);
        fclose(file);
    }
}

static void Count(void) {
    const double now = Now();
    pthread_mutex_lock(&g_Lock);
    if (g_First < 0.0) g_First = now;
    ++g_Swaps;
    if (g_LastWritten < 0.0 || now - g_LastWritten >= 0.25) WriteLine(now);
    pthread_mutex_unlock(&g_Lock);
}

__attribute__((destructor)) static void WriteLast(void) {
    pthread_mutex_lock(&g_Lock);
    if (g_Swaps > 0) WriteLine(Now());
    pthread_mutex_unlock(&g_Lock);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    if (g_RealSwap == NULL) g_RealSwap = (SwapFunction)RealDlsym()(RTLD_NEXT, "glXSwapBuffers");
    Count();
    if (g_RealSwap != NULL) g_RealSwap(display, drawable);
}

static void* Lookup(LookupFunction real, const unsigned char* name) {
    void* found = real != NULL ? real(name) : NULL;
    if (found != NULL && strcmp((const char*)name, "glXSwapBuffers") == 0) {
        g_RealSwap = (SwapFunction)found;
        return (void*)glXSwapBuffers;
    }
    return found;
}

void* glXGetProcAddress(const unsigned char* name) {
    if (g_RealGetProcAddress == NULL)
        g_RealGetProcAddress = (LookupFunction)RealDlsym()(RTLD_NEXT, "glXGetProcAddress");
    return Lookup(g_RealGetProcAddress, name);
}

void* glXGetProcAddressARB(const unsigned char* name) {
    if (g_RealGetProcAddressArb == NULL)
        g_RealGetProcAddressArb = (LookupFunction)RealDlsym()(RTLD_NEXT, "glXGetProcAddressARB");
    return Lookup(g_RealGetProcAddressArb, name);
}

void* dlsym(void* handle, const char* name) {
    void* found = RealDlsym()(handle, name);
    if (found == NULL || name == NULL) return found;
    if (strcmp(name, "glXSwapBuffers") == 0) {
        g_RealSwap = (SwapFunction)found;
        return (void*)glXSwapBuffers;
    }
    if (strcmp(name, "glXGetProcAddress") == 0) {
        g_RealGetProcAddress = (LookupFunction)found;
        return (void*)glXGetProcAddress;
    }
    if (strcmp(name, "glXGetProcAddressARB") == 0) {
        g_RealGetProcAddressArb = (LookupFunction)found;
        return (void*)glXGetProcAddressARB;
    }
    return found;
}

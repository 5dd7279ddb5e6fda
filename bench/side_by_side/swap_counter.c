// Preloaded into a game under test: counts the frames it shows by wrapping the buffer swap, so two
// games built on different toolkits are timed by one yardstick. Writes, to $SWAPCOUNT_OUT:
//   first_ms  milliseconds from $SWAPCOUNT_T0_NS (CLOCK_REALTIME at exec) to the end of the first swap
//   frames    swaps after the first $SWAPCOUNT_SKIP_S seconds of frames
//   seconds   how long those frames took
// The file is rewritten about twice a second, so a game ended by a signal still leaves its figures.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double first_ms = -1, first_s = 0, window_start = -1, last_write = 0;
static long frames = 0;

static void record(void) {
    const double t = now_s();
    const int first = first_ms < 0;
    if (first) {
        const char* t0 = getenv("SWAPCOUNT_T0_NS");
        first_ms = t0 ? (t - (double)atoll(t0) * 1e-9) * 1000.0 : 0.0;
        first_s = t;
    }
    const char* skip = getenv("SWAPCOUNT_SKIP_S");
    if (window_start < 0) {
        if (t - first_s >= (skip ? atof(skip) : 2.0)) window_start = t;
    } else {
        ++frames;
    }
    if (!first && t - last_write < 0.5) return;
    last_write = t;
    const char* path = getenv("SWAPCOUNT_OUT");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "first_ms %.1f\nframes %ld\nseconds %.3f\n", first_ms, frames, window_start < 0 ? 0.0 : t - window_start);
    fclose(f);
}

// SDL 2 games.
void SDL_GL_SwapWindow(void* window) {
    static void (*next)(void*) = 0;
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    record();
}

// SDL 1.2 games.
void SDL_GL_SwapBuffers(void) {
    static void (*next)(void) = 0;
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    next();
    record();
}

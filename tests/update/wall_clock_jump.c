/* Preloaded into the launcher by its tests: the wall clock jumps by QUILLOMAT_WALL_CLOCK_JUMP
 * seconds right after the process first reads it, as when NTP sets the clock of a kiosk without
 * a hardware clock. The monotonic clock is left alone. Processes the launcher starts do not
 * inherit it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static long long jump;
static int reads;

__attribute__((constructor)) static void setUp(void)
{
    const char *text = getenv("QUILLOMAT_WALL_CLOCK_JUMP");
    jump = text ? atoll(text) : 0;
    unsetenv("QUILLOMAT_WALL_CLOCK_JUMP");
    unsetenv("LD_PRELOAD");
}

static long long offset(void) { return reads++ == 0 ? 0 : jump; }

time_t time(time_t *out)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}

int clock_gettime(clockid_t clock, struct timespec *out)
{
    static int (*real)(clockid_t, struct timespec *);
    if (!real)
        real = (int (*)(clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
    const int result = real(clock, out);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        out->tv_sec += offset();
    return result;
}

int gettimeofday(struct timeval *restrict out, void *restrict zone)
{
    struct timespec now;
    const int result = clock_gettime(CLOCK_REALTIME, &now);
    if (result == 0 && out) {
        out->tv_sec = now.tv_sec;
        out->tv_usec = now.tv_nsec / 1000;
    }
    (void)zone;
    return result;
}

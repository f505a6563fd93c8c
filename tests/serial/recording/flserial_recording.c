/* A stand-in of the native serial library that records every call as one line of text and
 * answers what the test scripted. Loaded by the wrapper through the same path mechanism. */
#include "flserial.h"

#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#define LOG_SIZE 16384

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char log_text[LOG_SIZE];
static int open_handle = 7;
static int open_status = FL_STATUS_OK;
static int drain_result = 0;
static fl_callback callback;

static void record(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void record(const char *format, ...)
{
    pthread_mutex_lock(&lock);
    const size_t used = strlen(log_text);
    va_list args;
    va_start(args, format);
    vsnprintf(log_text + used, LOG_SIZE - used, format, args);
    va_end(args);
    pthread_mutex_unlock(&lock);
}

/* Test controls. */
FL_API void rec_reset(int handle, int status)
{
    pthread_mutex_lock(&lock);
    log_text[0] = '\0';
    open_handle = handle;
    open_status = status;
    drain_result = 0;
    callback = NULL;
    pthread_mutex_unlock(&lock);
}

/* What FL_CTRL_DRAIN answers until the next reset: -1 plays a line whose bytes never left. */
FL_API void rec_set_drain(int result)
{
    pthread_mutex_lock(&lock);
    drain_result = result;
    pthread_mutex_unlock(&lock);
}

FL_API void rec_log(char *out, int size)
{
    pthread_mutex_lock(&lock);
    snprintf(out, (size_t)size, "%s", log_text);
    pthread_mutex_unlock(&lock);
}

struct fire_args {
    unsigned int first, second;
};

static void *fire(void *raw)
{
    const struct fire_args *args = raw;
    if (callback)
        callback(args->first, args->second);
    return NULL;
}

/* Calls the registered callback from a thread of the library's own, as a reader would. */
FL_API void rec_fire(unsigned int first, unsigned int second)
{
    struct fire_args args = {first, second};
    pthread_t thread;
    pthread_create(&thread, NULL, fire, &args);
    pthread_join(thread, NULL);
}

int fl_init(int revision)
{
    record("fl_init %d\n", revision);
    return 0;
}

int fl_open(int handle, const char *port, int baud)
{
    record("fl_open %d %s %d\n", handle, port, baud);
    return open_handle;
}

int fl_ctrl(int handle, int32_t code, int value)
{
    record("fl_ctrl %d %d %d\n", handle, code, value);
    pthread_mutex_lock(&lock);
    const int status = open_status;
    const int drained = drain_result;
    pthread_mutex_unlock(&lock);
    switch (code) {
    case FL_CTRL_STATUS:
        return status;
    case FL_CTRL_IS_OPEN:
        return 1;
    case FL_CTRL_DRAIN:
        return drained;
    default:
        return 0;
    }
}

int fl_write(int handle, int length, const char *data)
{
    record("fl_write %d %d", handle, length);
    for (int i = 0; i < length; ++i)
        record(" %02x", (unsigned char)data[i]);
    record("\n");
    return length;
}

int fl_close(int handle)
{
    record("fl_close %d\n", handle);
    return 0;
}

int fl_set_callback(int handle, fl_callback function)
{
    record("fl_set_callback %d\n", handle);
    callback = function;
    return 0;
}

/* Preloaded into Velmo by the environment test: every change of the environment made while the process
   runs more threads than it did when it was loaded (WebKit's allocator starts one as its library loads,
   before main) is written, with the pid, to the file VELMO_ENVIRONMENT_WATCH_LOG names. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static char log_path[4096];
static int threads_at_load;

static int thread_count(void) {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    for (struct dirent* entry; (entry = readdir(tasks));)
        if (entry->d_name[0] != '.') count++;
    closedir(tasks);
    return count;
}

__attribute__((constructor)) static void remember_the_start(void) {
    const char* path = getenv("VELMO_ENVIRONMENT_WATCH_LOG");
    if (path) snprintf(log_path, sizeof log_path, "%s", path);
    threads_at_load = thread_count();
}

static void note(const char* call, const char* name) {
    const int threads = thread_count();
    if (threads <= threads_at_load || !log_path[0]) return;
    FILE* log = fopen(log_path, "a");
    if (!log) return;
    fprintf(log, "%d %s %s with %d threads\n", (int)getpid(), call, name ? name : "", threads);
    fclose(log);
}

int setenv(const char* name, const char* value, int overwrite) {
    note("setenv", name);
    int (*real)(const char*, const char*, int) = (int (*)(const char*, const char*, int))dlsym(RTLD_NEXT, "setenv");
    return real(name, value, overwrite);
}

/* Removing a variable that is not set changes nothing (GDK does so as it opens the display). */
int unsetenv(const char* name) {
    if (getenv(name)) note("unsetenv", name);
    int (*real)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unsetenv");
    return real(name);
}

int putenv(char* assignment) {
    note("putenv", assignment);
    int (*real)(char*) = (int (*)(char*))dlsym(RTLD_NEXT, "putenv");
    return real(assignment);
}
